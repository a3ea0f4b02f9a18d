/*
 * Boots the default ROM, with or without a disk, on a whole machine and judges it by the picture
 * and the sound. A Welcome boots the ROM and runs until the picture is there. The tests then feed
 * in keys, mouse moves or a disk, let frames run so that the program can react and redraw, and
 * count colours in fixed areas. Settings, CPU, RAM and drive are global, so they belong to the
 * machine made last.
 */
#include "base/file.h"
#include "chips/video/shifter.h"
#include "platform/keys.h"
#include "support/temp_folder.h"
#include "support/test_machine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korvo {
namespace {

constexpr const char* DEFAULT_ROM = KORVO_BUILD_FOLDER "/KorvoDefault.ROM";
constexpr const char* DEFAULT_DISK = KORVO_BUILD_FOLDER "/KorvoDefault.ST";

// Converted to the host's format once, so that pixels compare directly.
constexpr u16 BACKGROUND = stColourToHost(0x012);
constexpr u16 WHITE = stColourToHost(0x777);
constexpr u16 AMBER = stColourToHost(0x751);

/// Within half a second the picture is there, and within three the drive has done.
constexpr int FRAMES_TO_PICTURE = 25;
constexpr int FRAMES_TO_BOOT = 150;

/// In the pixels of the ST's 320 by 200.
struct Area {
    // The size defaults to one pixel, so {x, y} alone names a single point, as HORIZON does.
    i32 x, y, width = 1, height = 1;
};

constexpr Area WHOLE_SCREEN = {0, 0, 320, 200};
constexpr Area LAST_KEY = {23, 172, 70, 8};
// Lies inside JOYSTICK, so equal counts in both areas mean that no other direction is lit.
constexpr Area JOYSTICK_UP = {139, 172, 7, 7};
constexpr Area JOYSTICK = {127, 172, 70, 7};
constexpr Area DRIVE_TEXT = {231, 172, 70, 8};
// A negative x is in the left border, which pixels() can reach as far as -40.
constexpr Area BORDER_BESIDE_LOGO = {-20, 0, 1, 75};
constexpr Area HORIZON = {-20, 199};

struct Welcome : TestMachine {
    explicit Welcome(const Settings& chosen = {}, const std::string& rom = DEFAULT_ROM)
        : TestMachine(chosen) {
        bootFile(rom);
        runFrames(FRAMES_TO_PICTURE);
    }

    std::vector<u16> pixels(Area area) const {
        std::vector<u16> all;
        // A frame has two pixels for each one of the ST's across, with 40 ST pixels of border to
        // the left and 42 lines above. HORIZON at (-20, 199) is therefore read at (40, 241).
        for (i32 y = area.y; y < area.y + area.height; ++y)
            for (i32 x = area.x; x < area.x + area.width; ++x)
                all.push_back(pixel(2 * (40 + x), 42 + y));
        return all;
    }

    std::ptrdiff_t count(Area area, u16 colour) const { return std::ranges::count(pixels(area), colour); }
    // The pointer is black at its tip and white one pixel further down and right. Both are
    // checked, so a stray black pixel does not pass for it.
    bool pointerAt(i32 x, i32 y) const { return count({x, y}, 0) && count({x + 1, y + 1}, WHITE); }

    void key(u8 code, bool down) {
        host.input.events.key(code, down);
        runFrames(10);
    }

    void move(i32 dx, i32 dy) {
        host.input.events.move(dx, dy);
        runFrames(5);
    }

    void bootDisk(const std::string& path) {
        // The disk goes in before the reset, because the ROM looks for one while it starts. A
        // failed assertion leaves only this method, and the test goes on.
        ASSERT_TRUE(insertDisk(driveA, path));
        resetMachine(false);
        runFrames(FRAMES_TO_BOOT);
    }
};

Bytes defaultDisk() {
    return *readFile(DEFAULT_DISK, 1 << 20);
}

TEST(DefaultRom, ComesUpAlikeOnEveryMachineAndAfterAWarmReset) {
    const std::vector<u16> expected = Welcome().pixels(WHOLE_SCREEN);
    for (const i32 machineType : {0, 1}) {
        for (const i32 ramSize : {0, 1, 2}) {
            Settings chosen;
            chosen.Machine = machineType;
            chosen.RAMSize = ramSize;
            Welcome st(chosen);
            EXPECT_TRUE(st.pixels(WHOLE_SCREEN) == expected);

            // Fills the RAM above the vectors with junk. A warm reset does not clear it, so the
            // ROM must not rely on finding zeros.
            copyToRam(RESET_VECTORS_SIZE, Bytes(stMemory.ramSizeBytes, 0xA5));
            resetMachine(false);
            st.runFrames(FRAMES_TO_PICTURE);
            EXPECT_TRUE(st.pixels(WHOLE_SCREEN) == expected);
        }
    }
}

TEST(DefaultRom, BootsTheDefaultDiskWhenPaddedToTheWholeRomArea) {
    const TempFolder folder;
    Bytes padded = *readFile(DEFAULT_ROM, ROM_SPACE);
    // Adds zeros up to the full ROM area, which must change neither the picture nor the boot.
    padded.resize(ROM_SPACE);
    ASSERT_TRUE(replaceFile("padded.rom", padded));
    const std::vector<u16> expected = Welcome().pixels(WHOLE_SCREEN);

    Welcome st({}, "padded.rom");
    EXPECT_TRUE(st.pixels(WHOLE_SCREEN) == expected);
    st.bootDisk(DEFAULT_DISK);
    // An amber pixel out in the border comes from the disk's program, so it shows that the boot
    // sector ran.
    EXPECT_EQ(st.count(HORIZON, AMBER), 1);
}

TEST(DefaultRom, IsATosToTheRomList) {
    const TestMachine machine;
    const Result<i32> id = romListAdd(DEFAULT_ROM);
    ASSERT_TRUE(id);
    EXPECT_EQ(romListFind(*id)->kind, RomKind::Tos);
}

TEST(DefaultRom, ThePointerFollowsTheMouseAndLeavesNoTrace) {
    Welcome st;
    const std::vector<u16> before = st.picture();
    // The pointer starts here, and the moves add up from this point: 288 - 201 = 87 and 80 + 45 =
    // 125.
    EXPECT_TRUE(st.pointerAt(288, 80));
    st.move(-201, 45);
    EXPECT_TRUE(st.pointerAt(87, 125));
    // Moves past an edge stop at it, so the next one counts from (0, 0).
    st.move(-500, -500);
    EXPECT_TRUE(st.pointerAt(0, 0));
    st.move(317, 500);
    EXPECT_EQ(st.count({317, 199}, 0), 1);
    // At the right edge the pointer is cut off. All 16 * 10 pixels at the left must be background,
    // so nothing has wrapped round.
    EXPECT_EQ(st.count({0, 190, 16, 10}, BACKGROUND), 160);
    // Leads back to (288, 80), where the picture must match the first one in every pixel.
    st.move(-29, -119);
    EXPECT_TRUE(st.picture() == before);
}

TEST(DefaultRom, ShowsTheLastKeyAndClicks) {
    Welcome st;
    int loudest = 0;
    soundTap = [&](std::span<const i16> samples) {
        loudest = std::max<int>(loudest, std::ranges::max(samples));
    };
    // Without this the noise of the drive could be taken for a key click.
    settings.DiskSound = 0;
    st.runFrames(5);
    EXPECT_EQ(st.count(LAST_KEY, AMBER), 0);
    // Forgets the sounds of the start, so that only the key press is measured.
    loudest = 0;

    constexpr u8 KEY_T = 0x14;
    st.key(KEY_T, true);
    EXPECT_GT(loudest, 1000);
    loudest = 0;
    st.key(KEY_T, false);
    EXPECT_EQ(loudest, 0);
    // The T has a bar of five pixels and a stem of seven that share one, so 5 + 7 - 1 = 11. It
    // stays on show after the key is let go.
    EXPECT_EQ(st.count(LAST_KEY, AMBER), 11);
    EXPECT_EQ(st.count({LAST_KEY.x, LAST_KEY.y, 5, 1}, AMBER), 5);
    EXPECT_EQ(st.count({LAST_KEY.x + 2, LAST_KEY.y, 1, 7}, AMBER), 7);
    // The tap refers to the local `loudest`, so it must be gone before the test returns.
    soundTap = {};
}

TEST(DefaultRom, ShowsTheJoystick) {
    Welcome st;
    // With the default settings the arrow keys act as the joystick.
    st.key(KEY_UP, true);
    EXPECT_GT(st.count(JOYSTICK_UP, AMBER), 0);
    EXPECT_EQ(st.count(JOYSTICK, AMBER), st.count(JOYSTICK_UP, AMBER));
    st.key(KEY_UP, false);
    EXPECT_EQ(st.count(JOYSTICK, AMBER), 0);
}

TEST(DefaultRom, TheDefaultDiskSwingsRasterBars) {
    Welcome st;
    st.bootDisk(DEFAULT_DISK);
    EXPECT_EQ(st.count(HORIZON, AMBER), 1);
    const std::vector<u16> bars = st.pixels(BORDER_BESIDE_LOGO);
    // The five frames that this runs are enough for the bars to move, and the pointer must still
    // follow the mouse from 288 to 280.
    st.move(-8, 0);
    EXPECT_NE(st.pixels(BORDER_BESIDE_LOGO), bars);
    EXPECT_TRUE(st.pointerAt(280, 80));
}

TEST(DefaultRom, TellsOtherDisksApartAndLivesOnWithoutBars) {
    const TempFolder folder;
    Welcome st;
    st.runFrames(FRAMES_TO_BOOT);
    // Starts with the text shown for an empty drive, which the disks below must not repeat.
    std::vector<std::vector<u16>> texts = {st.pixels(DRIVE_TEXT)};

    Bytes notExecutable = defaultDisk();
    // One changed bit shifts the sum over the boot sector, so the ROM no longer takes it for
    // executable.
    notExecutable[511] ^= 1;
    // The branch becomes TRAP #1, and the word after it keeps the sum.
    Bytes callsTheTos = defaultDisk();
    ByteReader words(callsTheTos);
    // The sum wraps at 16 bits. If the first two words were 0x601C and 0, the second would become
    // 0x11DB, as 0x4E41 + 0x11DB is 0x601C again.
    const u16 rest = lowWord(words.be16() + words.be16() - 0x4E41);
    std::ranges::copy(Bytes{0x4E, 0x41, highByte(rest), lowByte(rest)}, callsTheTos.begin());

    for (const Bytes& disk : {notExecutable, callsTheTos}) {
        ASSERT_TRUE(replaceFile("other.st", disk));
        st.bootDisk("other.st");
        EXPECT_EQ(st.count({-20, 0, 1, 200}, BACKGROUND), 200);
        // The text must differ from all those before it, so no disk, a disk that can't be run and
        // one that calls the TOS are told apart.
        EXPECT_EQ(std::ranges::count(texts, st.pixels(DRIVE_TEXT)), 0);
        texts.push_back(st.pixels(DRIVE_TEXT));
        st.move(-8, 0);
        EXPECT_TRUE(st.pointerAt(280, 80));
    }
}

TEST(DefaultDisk, ItsBootSectorReturnsAtOnceToAnyoneElse) {
    TestMachine machine;
    machine.bootFile(DEFAULT_ROM);
    constexpr u32 STACK = 0x3000, BUFFER = 0x4000, CALLER = 0x5000;
    copyToRam(BUFFER, ByteSpan(defaultDisk()).first(512));
    // The return address 0x5000 as a big-endian long. The last byte can be a plain 0 because
    // CALLER ends in one.
    copyToRam(STACK, Bytes{0, 0, highByte(CALLER), 0});
    // A branch to itself, which holds the CPU here for the rest of the run once the boot sector
    // has returned.
    copyToRam(CALLER, Bytes{0x60, 0xFE});
    cpu.PC = BUFFER;
    cpu.A[7] = STACK;
    // Taken after the set-up, so any later difference would be a write by the boot sector.
    const Bytes before = machine.ram();
    cpuExecute(100);
    EXPECT_EQ(cpu.PC, CALLER);
    EXPECT_TRUE(machine.ram() == before);
}

} // namespace
} // namespace korvo
