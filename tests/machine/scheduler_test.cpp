/*
 * Checks when the scheduler delivers interrupts and how far its events may fall behind the CPU.
 * Some tests run whole frames and read the tallies that the booted program keeps; others set the
 * CPU's cycle counter themselves and call serviceEvents, so that no instruction blurs the timing.
 * Event times and the cycle counter share one time scale, which moves back by a frame's length
 * whenever a frame completes, so an overdue event can have a negative time.
 */
#include "chips/fdc/fdc.h"
#include "chips/ikbd/ikbd.h"
#include "chips/mfp/timers.h"
#include "chips/timing.h"
#include "machine/machine_fixture.h"
#include "support/chunks.h"

namespace korvo {
namespace {

struct SchedulerTest : MachineFixture {
    u32 count(SchedEvent source) const { return result(static_cast<u32>(source)); }

    static void startTimer(const TimerWiring& wiring, u8 control, u8 data) {
        // The data goes first, because a stopped MFP timer loads its counter from it. Timers C and
        // D share a control register, so the new bits are merged with what is there; bits already
        // set stay set.
        mfpPage.writeByte(wiring.dataRegister, data, cpu.Odometer);
        mfpPage.writeByte(wiring.controlRegister,
                          lowByte(mfp[wiring.controlRegister] | control << wiring.controlShift),
                          cpu.Odometer);
    }

    /// Services all that is due at `time` without running the CPU, and gives the next budget.
    static Cycles settleAt(Cycles time) {
        cpu.Odometer = time;
        Cycles budget = serviceEvents();
        // A budget of zero or less means that there is more to service before the CPU may run.
        while (budget <= 0)
            budget = serviceEvents();
        return budget;
    }

    static bool mfpRequested() { return cpu.pendingLevels & 1 << MFP_LEVEL; }

    static Cycles furthestBehind() {
        return std::min({scheduler.aciaPollTime, scheduler.hblTime, mfp.timerA.expiry, mfp.timerB.expiry,
                         mfp.timerC.expiry, mfp.timerD.expiry});
    }
};

TEST_F(SchedulerTest, EverySourceKeepsItsRate) {
    constexpr u32 FRAMES = 250;
    runFrames();
    // Clears the tallies of the frame before, so that they cover just the frames that follow.
    std::fill_n(&ramWord(RESULTS), 16, 0);
    startTimer(TIMER_A, 5, 192);
    startTimer(TIMER_B, 7, 10);
    startTimer(TIMER_C, 5, 192);
    startTimer(TIMER_D, 3, 0);
    runFrames(FRAMES);

    EXPECT_EQ(count(SchedEvent::Vbl), FRAMES);
    EXPECT_EQ(count(SchedEvent::Hbl), FRAMES * LINES_PER_FRAME);
    // Timer A divides by 64 and counts 192, which makes 12,288 ticks in 40,106 cycles. Timer C
    // makes as many at exactly 3.25 cycles a tick, hence 39,936. Timer D's data of 0 stands for
    // 256, which gives 16 * 256 * 3.25 = 13,312.
    EXPECT_EQ(count(SchedEvent::TimerA), FRAMES * CYCLES_PER_FRAME / 40'106);
    EXPECT_EQ(count(SchedEvent::TimerB), FRAMES * CYCLES_PER_FRAME / 6527);
    EXPECT_EQ(count(SchedEvent::TimerC), FRAMES * CYCLES_PER_FRAME / 39'936);
    EXPECT_EQ(count(SchedEvent::TimerD), FRAMES * CYCLES_PER_FRAME / 13'312);
}

TEST_F(SchedulerTest, TimerBCountsTheTwoHundredLinesOfEachFrame) {
    runFrames();
    // With data 1 every displayed line interrupts. Data 0 counts 256 lines, and 32 frames have
    // 6400 of them, which is exactly 25 interrupts with no remainder.
    for (const auto& [data, interrupts] : {std::pair{1, 32 * 200u}, {0, 32 * 200u / 256}}) {
        const u32 before = count(SchedEvent::TimerB);
        startTimer(TIMER_B, TIMER_EVENT_COUNT, lowByte(data));
        runFrames(32);
        EXPECT_EQ(count(SchedEvent::TimerB) - before, interrupts);
    }
}

TEST_F(SchedulerTest, TimerBCountsOnAfterASnapshotFromMidFrame) {
    // The snapshots fall on both sides of the first and the last counted line. Wherever they fall,
    // 200 lines must bring the counter from 250 down to 50.
    for (const i32 lines : {63, 64, 262, 263}) {
        startTimer(TIMER_B, TIMER_EVENT_COUNT, 250);
        for (i32 line = 1; line <= lines; ++line)
            settleAt(line * CYCLES_PER_LINE);
        resumeAfterSnapshot();
        runFrames();
        EXPECT_EQ(mfpPage.readByte(TBDR), 50) << lines;
    }
}

TEST_F(SchedulerTest, AChannelInServiceHoldsOffOnlyThoseBelowIt) {
    // Vector register $48 selects software end of interrupt: channel C stays in service until its
    // handler is done, so D has to wait, though the higher A may break in. With $40 nothing stays
    // in service, and D gets in before C has finished.
    for (const auto& [vector, order] : {std::pair{0x48, "CAcD"}, {0x40, "CDAc"}}) {
        boot("priorities");
        mfpPage.writeByte(VR, lowByte(vector));
        runFrames(2);
        const Bytes letters = copyFromRam(RESULTS, 8);
        EXPECT_STREQ(reinterpret_cast<const char*>(letters.data()), order);
    }
}

TEST_F(SchedulerTest, EachTimerHasItsOwnWayWithAnUnderflowThatTheCpuMasks) {
    for (const auto& [wiring, requested] :
         {std::pair{&TIMER_A, false}, {&TIMER_B, true}, {&TIMER_C, false}, {&TIMER_D, false}}) {
        // Each timer starts from a reset machine, so a request left by the one before cannot be
        // mistaken for its own.
        resetMachine(false);
        mfp[IMRA] = mfp[IMRB] = 0xFF;
        settleAt(cpu.Odometer);
        startTimer(*wiring, 4, 1);
        settleAt(wiring->timer.expiry);
        serviceEvents();
        EXPECT_EQ(mfpRequested(), requested);
        EXPECT_FALSE(mfpIs(MfpFlag::Pending, wiring->channel));
    }
}

TEST_F(SchedulerTest, TheFloppyAndTheKeyboardWaitTheirTurn) {
    mfp[GPIP] = 0xFF;
    mfp[VR] = 0x40;
    ikbd.ikbdOutputQueue.push({0x39});
    fdc.phase = FdcPhase::Completion;
    fdc.completionTime = ACIA_POLL_CYCLES;
    settleAt(ACIA_POLL_CYCLES);
    // Both devices pull their lines low, bits 4 and 5 of the port, even while the interrupts are
    // masked.
    EXPECT_EQ(mfp[GPIP], 0xCF);
    EXPECT_FALSE(mfpRequested());

    mfp[IMRB] = 0xFF;
    // The floppy is channel 7 and the keyboard channel 6, so the floppy goes first. The vectors
    // are the base $40 plus the channel.
    for (const auto& [source, vector] : {std::pair{SchedEvent::Fdc, 0x47}, {SchedEvent::Acia, 0x46}}) {
        EXPECT_EQ(serviceEvents(), SERVICE_AGAIN);
        EXPECT_EQ(scheduler.currentEvent, source);
        EXPECT_GT(serviceEvents(), 0);
        EXPECT_EQ(cpu.levelVectors[MFP_LEVEL - 1], vector);
        // Takes the request away as the CPU would on accepting it, which makes room for the next
        // one.
        cpu.pendingLevels ^= 1 << MFP_LEVEL;
    }
    EXPECT_EQ(mfp[IPRB], 0);
}

TEST_F(SchedulerTest, LineEventsJitter) {
    cpu.Odometer = CYCLES_PER_FRAME + 6;
    // The cycle counter was moved on by a frame, so these events move too; otherwise they would be
    // overdue.
    scheduler.hblTime += CYCLES_PER_FRAME;
    scheduler.aciaPollTime += CYCLES_PER_FRAME;
    ASSERT_EQ(serviceEvents(), FRAME_COMPLETE);
    EXPECT_EQ(serviceEvents(), 12) << "10 cycles to the HBL";
    // Lines are 512 cycles apart, starting at 432, but the third and the fifth event come 4 cycles
    // late: at 1460 instead of 1456, and at 2484 instead of 2480.
    for (const Cycles due : {432, 944, 1460, 1968, 2484}) {
        const i32 lines = scheduler.lineCount;
        EXPECT_EQ(settleAt(due - 4), 4);
        settleAt(due);
        EXPECT_EQ(scheduler.lineCount, lines + 1);
    }
}

TEST_F(SchedulerTest, TimersFasterThanTheCpuFallOnlySoFarBehind) {
    runFrames();
    mfp[IMRA] = mfp[IMRB] = 0;
    execute({0xC1C0, 0x60FC}); // muls d0,d0, for ever
    startTimer(TIMER_A, 0x20, 1);
    startTimer(TIMER_B, TIMER_EVENT_COUNT, 1);
    startTimer(TIMER_C, 1, 1);
    // Both timers start one frame short of the limit, so a few frames are enough to reach it.
    // Timer C underflows every 4 * 3.25 = 13 cycles, faster than the multiplication can finish.
    const Cycles start = mfp.timerA.expiry = mfp.timerC.expiry = EARLIEST_TIME + CYCLES_PER_FRAME;
    runFrames(13);
    EXPECT_GE(furthestBehind(), EARLIEST_TIME);
    EXPECT_LT(mfp.timerC.expiry, start);
    // Underflows may be dropped only in whole periods, so the distance from the start stays a
    // multiple of 13.
    EXPECT_EQ((mfp.timerC.expiry - start) % 13, 0) << "the phase is lost";
}

TEST_F(SchedulerTest, ABlitOfManyFramesLeavesEveryUnderflowToBeWorkedOff) {
    constexpr int FRAMES = 150;
    startTimer(TIMER_C, 5, 192);
    cpu.Odometer = FRAMES * CYCLES_PER_FRAME;
    runFrames(FRAMES);
    // The first underflow is still the next one due. Its time has merely moved back with the 150
    // frames, to 39,936 - 24,038,400.
    EXPECT_EQ(mfp.timerC.expiry, 39'936 - FRAMES * CYCLES_PER_FRAME);
}

TEST_F(SchedulerTest, TheLongestBlitsInARowLeaveOnlySoMuchToCatchUpOn) {
    settings.Machine = 1;
    boot("blit_storm");
    startTimer(TIMER_D, 1, 1);
    Cycles furthestAhead = 0;
    for (int frame = 0; frame < 400; ++frame) {
        runFrames();
        ASSERT_GE(furthestBehind(), EARLIEST_TIME);
        furthestAhead = std::max(furthestAhead, cpu.Odometer);
    }
    EXPECT_GT(furthestAhead, 25'000'000);
    EXPECT_EQ(result(), 3u);
}

TEST_F(SchedulerTest, TimeDoesNotRunBackToAnOverdueEventWhileTheCpuIsStopped) {
    struct Watcher : HeadlessInput {
        Cycles earliestScan = LATEST_TIME;
        MouseState readMouse() override {
            earliestScan = std::min(earliestScan, cpu.Odometer);
            return {};
        }
    } watcher;
    settleAt(100'000);
    execute({0x4E72, 0x2700}); // stop #$2700
    // This poll is now 100,004 cycles overdue. A stopped CPU skips ahead to the next event, and
    // adopting this one's time would turn the clock back to 0.
    scheduler.aciaPollTime = 0;
    platform.input = &watcher;
    runFrames();
    EXPECT_EQ(watcher.earliestScan, 100'004);
}

TEST_F(SchedulerTest, ChunkLayout) {
    runFrames(2);
    const Bytes saved = saveChunk(schedulerSaveChunk);
    ByteReader in(saved);
    // The chunk is nine little-endian words of 32 bits, and the check for the end catches a field
    // that is added.
    for (const u32 expected : {1, 8, 0, 80, 0, 0, 16, 432, 332})
        EXPECT_EQ(in.le32(), expected);
    EXPECT_TRUE(in.ok() && in.atEnd());
}

TEST_F(SchedulerTest, WildChunksAreMadeSafe) {
    for (const u32 wild : {0u, 0x7FFF'FFFFu, 0x8000'0000u, 0xFFFF'FFFFu}) {
        ByteWriter junk;
        for (int field = 0; field < 78; ++field)
            junk.le32(wild);
        Bytes chunk = junk.data();
        // Enables the interrupts and sets timers A, C and D going, so that the wild counters and
        // times are really used.
        for (const auto& [offset, value] : {std::pair{IERA, 0xFF}, {IERB, 0xFF}, {TACR, 1}, {TCDCR, 0x11}})
            chunk[4 + offset] = lowByte(value);
        boot("count_interrupts");
        loadChunk(mfpLoadChunk, chunk);
        loadChunk(schedulerLoadChunk, ByteSpan(junk.data()).first(36));
        // Access to a timer's data register makes the MFP work with the loaded state before a
        // frame has run.
        mfpPage.readByte(TADR);
        mfpPage.writeByte(TCDR, 1);
        runFrames(2);
        EXPECT_GE(furthestBehind(), EARLIEST_TIME);
    }
}

} // namespace
} // namespace korvo
