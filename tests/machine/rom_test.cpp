/*
 * Checks the list of ROM images and the loading of a TOS or a cartridge into the address space.
 * Each test writes small images into a temporary folder, adds them to the list or loads them
 * directly, and then reads the emulated memory through the debugger's access. The fixture has
 * already booted a machine, so a refused image can be shown to leave the memory as it was.
 */
#include "machine/machine_fixture.h"
#include "support/temp_folder.h"

#include <sys/stat.h>

namespace korvo {
namespace {

struct RomTest : MachineFixture {
    TempFolder folder;

    /// An image of `size` bytes, $11 after its header.
    static std::string image(const std::string& name, u32 magic, u32 base = 0xFC'0000,
                             std::size_t size = 64) {
        ByteWriter header;
        header.be32(magic);
        header.be32(base + 0x30);
        header.be32(base);
        Bytes contents = header.data();
        // Resizing also cuts: a size below the header's 12 bytes leaves a truncated header, and 0
        // an empty file.
        contents.resize(size, 0x11);
        putFile(name, contents);
        return name;
    }

    static std::string activePaths() {
        std::string paths;
        for (const RomEntry& entry : romList.entries)
            paths += entry.active ? entry.path : "";
        return paths;
    }

    static u16 wordAt(u32 address) { return lowWord(cpuDebugReadWord(address)); }
};

constexpr u32 TOS = 0x602E'0104;
constexpr u32 DIAGNOSTIC = 0xFA52'235F;
constexpr u32 APPLICATION = 0xABCD'EF42;

TEST_F(RomTest, TheListRefusesWithAReason) {
    ASSERT_TRUE(romListAdd(image("tos", TOS)));
    ::mkfifo("pipe", 0600);
    // "TOS" clashes with "tos" because case is ignored. The last path leads to the existing file
    // but has 1 + 252 + 3 = 256 characters, one more than is allowed.
    const std::pair<std::string, const char*> cases[] = {
        {image("TOS", TOS), "already"},         {image("text", 0x602F'0000), "neither"},
        {image("empty", TOS, 0, 0), "neither"}, {"missing", "Unable to read"},
        {"pipe", "not a regular file"},         {"." + std::string(252, '/') + "tos", "at most 255"},
    };
    for (const auto& [path, reason] : cases) {
        const Result<i32> added = romListAdd(path);
        ASSERT_FALSE(added) << path;
        EXPECT_NE(added.reason().find(reason), std::string::npos) << added.reason();
    }
    EXPECT_EQ(romList.entries.size(), 1u);
}

TEST_F(RomTest, OneTosAndAtMostOneCartridgeAreActive) {
    const i32 a = *romListAdd(image("a", TOS));
    const i32 b = *romListAdd(image("b", 0x601E'0100));
    const i32 c = *romListAdd(image("c", DIAGNOSTIC));
    const i32 d = *romListAdd(image("d", APPLICATION));
    // Choosing the active TOS again changes nothing, while choosing the active cartridge again
    // switches it off. An id of -1 also leaves the machine without a cartridge.
    const std::pair<i32, const char*> steps[] = {{a, "a"},  {c, "ca"}, {b, "cb"}, {b, "cb"},
                                                 {d, "db"}, {d, "b"},  {c, "cb"}, {-1, "b"}};
    for (const auto& [id, active] : steps) {
        romListSetActive(id);
        EXPECT_EQ(activePaths(), active);
    }
    romListRemove(b);
    EXPECT_EQ(romListFindActive(RomClass::Tos), nullptr);
    // The file gets a new id when it returns, above those handed out before, so an old id cannot
    // come to mean another entry.
    EXPECT_GT(*romListAdd("b"), d);
}

TEST_F(RomTest, ATosIsMappedWhereItsHeaderSaysAndCutToItsArea) {
    ASSERT_TRUE(tosLoad(image("big", TOS, 0xE0'0000, ROM_SPACE + 100)));
    EXPECT_EQ(wordAt(0xE0'0000), 0x602E);
    EXPECT_EQ(wordAt(0xE3'FFFE), 0x1111);
    for (const u32 address : {0xE4'0000, 0xFA'0000, 0xFC'0000})
        EXPECT_EQ(wordAt(address), 0xFFFF);
    // The 68000 takes its first program counter from address 4, so the header's entry point, base
    // + $30, has to appear there.
    EXPECT_EQ(ramLong(4), 0xE0'0030u);
    EXPECT_EQ(tosPath, "big");
}

TEST_F(RomTest, ATosThatFillsItsAreaAtTheUsualPlaceLeavesTheChipsInView) {
    ASSERT_TRUE(tosLoad(image("long", TOS, 0xFC'0000, ROM_SPACE)));
    EXPECT_EQ(wordAt(0xFF'7FFE), 0x1111);
    // Colour 0, and the MFP's vector register.
    const std::pair<u32, u8> registers[] = {{0xFF'8241, 0x23}, {0xFF'FA17, 0x48}};
    for (const auto& [address, value] : registers) {
        // The image reaches over the addresses of the chips, yet a register there must still take
        // a write and give it back.
        cpuDebugWriteByte(address, value);
        EXPECT_EQ(lowByte(wordAt(address - 1)), value) << std::hex << address;
    }
}

TEST_F(RomTest, ARefusedTosOverwritesNothingAndKeepsTheMachineFromRunning) {
    // The 64 bytes end exactly at the top of the 24-bit address space. The image called "high"
    // below starts two bytes later and no longer fits, and the end of "wraps" overflows 32 bits.
    ASSERT_TRUE(tosLoad(image("good", TOS, 0xFF'FFC0)));
    const std::vector<u16> before = stMemory.block;
    for (const std::string& path :
         {image("short", TOS, 0xE0'0000, 11), image("odd", TOS, 0xE0'0001), image("high", TOS, 0xFF'FFC2),
          image("wraps", TOS, 0xFFFF'FFF0), std::string("/dev/zero"), "." + std::string(255, '/') + "good"}) {
        EXPECT_FALSE(tosLoad(path)) << path;
        EXPECT_FALSE(tosLoaded);
    }
    EXPECT_TRUE(stMemory.block == before);
    EXPECT_EQ(tosPath, "good");

    setRunState(RunState::DebugRunning);
    EXPECT_EQ(runState, RunState::Menu);
}

TEST_F(RomTest, ACartridgeIsPaddedWithOnes) {
    romListSetActive(*romListAdd(image("cartridge", APPLICATION, 0, 13)));
    ASSERT_TRUE(cartridgeLoad());
    EXPECT_EQ(wordAt(0xFA'0000), 0xABCD);
    // The image's thirteenth byte is the high half of this word, and the padding supplies the low
    // half.
    EXPECT_EQ(wordAt(0xFA'000C), 0x11FF);
}

} // namespace
} // namespace korvo
