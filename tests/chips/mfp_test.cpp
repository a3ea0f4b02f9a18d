/*
 * Checks the MFP through its memory-mapped registers and the shared global `mfp`: interrupt bits,
 * timer periods, counts and expiries, and the saved chunk. The tests write through `page`, with a
 * cycle stamp where time matters, because a timer's count and expiry follow from the cycle at
 * which it was started. Since `mfp` outlives a test, the fixture clears and resets it before each
 * one.
 */
#include "chips/mfp/mfp.h"

#include "support/chunks.h"
#include "support/registers.h"

#include <gtest/gtest.h>

namespace korvo {
namespace {

constexpr Registers page{mfpRegisterTable};

struct MfpTest : testing::Test {
    MfpTest() {
        mfp = {};
        mfpReset();
    }
};

TEST_F(MfpTest, RegistersLieOnTheLowerHalfOfTheBus) {
    EXPECT_EQ(page.readWord(0x00), 0xFF80);
    page.writeWord(0x26, 0x1255);
    // The even byte holds no register, so 0x33 is lost, and the 0x55 of the word write stays in
    // the odd byte.
    page.writeByte(0x26, 0x33);
    page.writeWord(0x30, 0);
    EXPECT_EQ(page.readWord(0x26), 0xFF55);
    EXPECT_EQ(page.readByte(0x26), 0xFF);
    EXPECT_EQ(page.readWord(0x30), 0xFFFF);
}

TEST_F(MfpTest, PendingAndInServiceBitsCanOnlyBeCleared) {
    mfp[IPRA] = mfp[ISRA] = 0x21;
    mfp[IPRB] = mfp[ISRB] = 0x30;
    page.writeByte(ISRA, 0xDF);
    page.writeByte(VR, 0x48);
    // Writing 0xDF cleared bit 5 of 0x21 and set nothing, which leaves 0x01. VR keeps the
    // in-service bits at 0x48 and wipes them at 0x40.
    EXPECT_EQ(makeWord(mfp[ISRA], mfp[ISRB]), 0x0130);
    page.writeByte(VR, 0x40);
    EXPECT_EQ(makeWord(mfp[ISRA], mfp[ISRB]), 0);

    // Disabling a channel drops what Timers A and B have pending, but not C and D.
    page.writeByte(IERA, 0x01);
    page.writeByte(IERB, 0x00);
    EXPECT_EQ(makeWord(mfp[IPRA], mfp[IPRB]), 0x0130);
}

TEST_F(MfpTest, PeriodsAndCounts) {
    const struct {
        MfpTimer& timer;
        u8 controlRegister, control, dataRegister, data;
        Cycles period;
        Cycles readAfter;
        // The whole steps left before the expiry: 130 - 100 = 30 cycles hold two steps of 13. Data
        // 0 stands for 256 steps. Once timer C's expiry has passed, it counts from the top again,
        // so 4 cycles late reads 191.
        u8 count;
    } cases[] = {
        {mfp.timerA, TACR, 0x07, TADR, 1, 652, 10, 1}, // A and B never show 0.
        {mfp.timerA, TACR, 0x01, TADR, 10, 130, 100, 2},
        {mfp.timerA, TACR, 0x01, TADR, 0, 3342, 100, 249},
        {mfp.timerA, TACR, 0x20, TADR, 100, 326, 26, 100},
        {mfp.timerA, TACR, 0x08, TADR, 7, 0, 100, 7}, // Nothing is wired to its event input.
        {mfp.timerB, TBCR, 0x05, TBDR, 192, 40'106, 40'000, 1},
        {mfp.timerB, TBCR, 0x08, TBDR, 7, 0, 100, 7},
        {mfp.timerC, TCDCR, 0x50, TCDR, 192, 39'936, 39'900, 0},
        {mfp.timerC, TCDCR, 0x50, TCDR, 192, 39'936, 39'940, 191}, // The underflow is overdue.
        {mfp.timerD, TCDCR, 0x01, TDDR, 0, 3328, 13, 255},
        {mfp.timerD, TCDCR, 0x50, TDDR, 9, 0, 100, 9},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        mfp = {};
        mfpReset();
        page.writeByte(test.dataRegister, test.data);
        page.writeByte(test.controlRegister, test.control, 1000);
        EXPECT_EQ(test.timer.period, test.period);
        EXPECT_EQ(page.readByte(test.dataRegister, 1000 + test.readAfter), test.count);
    }
}

TEST_F(MfpTest, WhatAWriteDoesToRunningTimers) {
    const struct {
        u8 offset, value;
        // Without the write at cycle 1000, A and B expire at 2088, C and D at 2080. Writing the
        // same value again restarts A through its data register and B through its control
        // register, giving 1000 + 2088. D's new step of 13 cycles gives 1000 + 10 * 13.
        std::array<Cycles, 4> expiries;
    } cases[] = {
        {TACR, 5, {2088, 2088, 2080, 2080}},     {TADR, 10, {3088, 2088, 2080, 2080}},
        {TBCR, 5, {2088, 3088, 2080, 2080}},     {TBDR, 20, {2088, 2088, 2080, 2080}},
        {TCDCR, 0x51, {2088, 2088, 2080, 1130}}, {TCDR, 20, {2088, 2088, 1000 + 4160 - 40, 2080}},
        {IERB, 0x10, {2088, 2088, 0, 2080}},     {TACR, 0x15, {0, 2088, 2080, 2080}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        mfpReset();
        for (const u8 offset : {TADR, TBDR, TCDR, TDDR})
            page.writeByte(offset, 10);
        page.writeByte(TACR, 5);
        page.writeByte(TBCR, 5);
        page.writeByte(TCDCR, 0x55);

        page.writeByte(test.offset, test.value, 1000);
        EXPECT_EQ((std::array{mfp.timerA.expiry, mfp.timerB.expiry, mfp.timerC.expiry, mfp.timerD.expiry}),
                  test.expiries);
    }
}

TEST_F(MfpTest, ChunkLayout) {
    page.writeByte(TBDR, 77);
    page.writeByte(TBCR, 8);
    page.writeByte(TCDCR, 0x07, 5);
    const Bytes saved = saveChunk(mfpSaveChunk);

    ByteReader in(saved);
    EXPECT_EQ(saved.size(), 312u);
    EXPECT_EQ(in.seek(4 + TBCR).byte(), 8);
    EXPECT_EQ(in.seek(284).le32(), 77u);
    // Timer D started at cycle 5 with data 0, so it runs for 256 steps of 652 cycles.
    EXPECT_EQ(in.seek(300).le32(), 5u + 652 * 256);

    mfp = {};
    loadChunk(mfpLoadChunk, saved);
    EXPECT_EQ(saveChunk(mfpSaveChunk), saved);
}

} // namespace
} // namespace korvo
