/*
 * Drives the blitter through its register page, as a program on the ST would, and checks RAM and
 * the registers afterwards. blit() loads both areas, the counts and the operation, and its last
 * write starts a copy that has ended by the time the write returns. The blitter and the ST's
 * memory are globals, so the fixture sets both up afresh before a test.
 */
#include "chips/blitter/blitter.h"

#include "chips/st_memory.h"
#include "support/chunks.h"
#include "support/registers.h"

#include <gtest/gtest.h>

namespace korvo {
namespace {

constexpr Registers page{blitterRegisterTable};

struct Area {
    u32 address;
    i16 xInc = 2;
    i16 yInc = 2;
};

void blit(Area source, Area destination, u16 xCount, u16 yCount, u8 op) {
    for (const auto& [area, steps, address] : {std::tuple{source, 0x20, 0x24}, {destination, 0x2E, 0x32}}) {
        page.writeWord(lowByte(steps), area.xInc);
        page.writeWord(lowByte(steps + 2), area.yInc);
        page.writeWord(lowByte(address), highWord(area.address));
        page.writeWord(lowByte(address + 2), lowWord(area.address));
    }
    page.writeWord(0x36, xCount);
    page.writeWord(0x38, yCount);
    page.writeByte(0x3B, op);
    // Setting the busy bit has to come last, because the copy runs at once with whatever the other
    // registers hold.
    page.writeByte(0x3C, 0x80);
}

u32 destinationAddress() {
    return makeLong(page.readWord(0x32), page.readWord(0x34));
}

struct BlitterTest : testing::Test {
    BlitterTest() {
        blitter = {};
        allocateStMemory();
    }
};

TEST_F(BlitterTest, TheSixteenOperations) {
    // The top digits, 1100 and 1010, already pair the bits in their four combinations, so a wrong
    // operation shows. Operation 1 must give 0x8811.
    constexpr u32 S = 0xCC33, D = 0xAA55;
    constexpr u32 expected[16] = {0,       S & D,  S & ~D, S,      ~S & D, D,      S ^ D,   S | D,
                                  ~S & ~D, ~S ^ D, ~D,     S | ~D, ~S,     ~S | D, ~S | ~D, 0xFFFF};
    for (u8 op = 0; op < 16; ++op) {
        ramWord(0x1000) = S;
        ramWord(0x2000) = D;
        blit({0x1000}, {0x2000}, 1, 1, op);
        EXPECT_EQ(ramWord(0x2000), lowWord(expected[op])) << "operation " << int{op};
    }
}

TEST_F(BlitterTest, WalksBothRectanglesAndLeavesTheAddressesBehindThem) {
    copyToRam(0x1000, Bytes{0, 1, 0, 2, 0, 3, 0, 4});
    // The odd source address counts as 0x1006, and the words 4, 3, 2, 1 go to 0x2000, 0x2002,
    // 0x2006 and 0x2008. The line step follows the last line too, which leaves 0x0FFE and 0x200C.
    blit({0x1007, -2, -2}, {0x2000, 2, 4}, 2, 2, 3);

    EXPECT_EQ(copyFromRam(0x2000, 12), Bytes({0, 4, 0, 3, 0, 0, 0, 2, 0, 1, 0, 0}));
    EXPECT_EQ(page.readWord(0x26), 0x0FFE);
    EXPECT_EQ(destinationAddress(), 0x200Cu);
    EXPECT_EQ(page.readWord(0x36), 2);
    EXPECT_EQ(page.readWord(0x38), 0);
    EXPECT_EQ(page.readByte(0x3C), 0);
}

TEST_F(BlitterTest, WithNoLinesLeftTheBusyBitStartsNothing) {
    blit({0x1000}, {0x2000}, 4, 2, 15);
    for (const u8 write : {u8{0x80}, u8{0xC0}}) {
        page.writeByte(0x3C, write);
        EXPECT_EQ(page.readByte(0x3C), write & ~0x80);
        EXPECT_EQ(destinationAddress(), 0x2010u);
        EXPECT_EQ(ramWord(0x2010), 0);
    }
}

TEST_F(BlitterTest, TheLargestBlitIsCutShortAndStaysInRam) {
    // An x count of 0 means 0x1'0000 words a line, so the y count drops by one for each 0x1'0000
    // words done before the limit.
    blit({0}, {0x30'0000}, 0, 0xFFFF, 15);

    EXPECT_EQ(destinationAddress(), 0x30'0000 + 2 * MAX_BLIT_WORDS);
    EXPECT_EQ(page.readWord(0x38), 0xFFFF - MAX_BLIT_WORDS / 0x1'0000);
    EXPECT_EQ(ramWord(RAM_SPACE - 2), 0xFFFF);
    EXPECT_EQ(ramWord(0), 0);
    EXPECT_EQ(stMemory.romBase[0], 0);
}

TEST_F(BlitterTest, ASnapshotRestoresThePageButNeverABusyBlitter) {
    Bytes chunk = saveChunk(blitterSaveChunk);
    std::fill(chunk.begin() + 4, chunk.end(), 0xC1);
    loadChunk(blitterLoadChunk, chunk);
    // The filler 0xC1 has the busy bit set, and loading must clear just that bit, which leaves
    // 0x41.
    chunk[4 + 0x3C] = 0x41;
    EXPECT_EQ(saveChunk(blitterSaveChunk), chunk);
}

} // namespace
} // namespace korvo
