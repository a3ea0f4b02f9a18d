/*
 * Runs the machine a frame at a time under the debugger and checks what ends a run: the frame
 * itself, a breakpoint, a cycle target, a chosen interrupt, a key or a crash. Tests set
 * debuggerState first, then call debugRunFrame(), or run() to allow up to four frames for a stop.
 * D7 counts the vertical blanks served and D0 the turns of the program's loop.
 */
#include "debugger/debugger.h"

#include "chips/timing.h"
#include "debugged_machine.h"

namespace korvo {
namespace {

using enum DebugOutcome;

struct DebugRunTest : DebuggedMachine {
    static void breakOn(SchedEvent source) { debuggerState.breakOnIrq[static_cast<int>(source)] = true; }
};

TEST_F(DebugRunTest, ComesBackOnceAFrame) {
    for (u32 frame = 1; frame <= 3; ++frame) {
        EXPECT_EQ(debugRunFrame(), GoOn);
        EXPECT_EQ(cpu.D[7], frame);
        EXPECT_LT(cpu.Odometer, 40);
    }
}

// The frame is stepped to within 40 cycles of its end and a vertical blank made due at once.
// Taking it passes the end, yet the frame must be presented once and the call must return.
TEST_F(DebugRunTest, ComesBackWhenTakingAnInterruptEndsTheFrame) {
    debugRunFrame();
    while (cpu.Odometer < CYCLES_PER_FRAME - 40)
        debugStep();
    scheduler.vblTime = cpu.Odometer;
    const int presents = machine.host.display.presents;

    EXPECT_EQ(debugRunFrame(), GoOn);
    EXPECT_EQ(cpu.PC, VBL_HANDLER + 2);
    EXPECT_EQ(machine.host.display.presents, presents + 1);
}

TEST_F(DebugRunTest, StopsAtABreakpointAndLeavesItAgain) {
    // The first shares all but its top byte with an address that is passed.
    debuggerState.breakpoints = {LOOP & 0xFFFF, SUBROUTINE};
    for (u32 turn = 1; turn <= 2; ++turn) {
        EXPECT_EQ(run(), Stop);
        EXPECT_EQ(cpu.PC, SUBROUTINE);
        EXPECT_EQ(cpu.D[0], turn);
    }
}

// The run-to address is compared with all 32 bits, so CODE + 2 is passed and the breakpoint at
// CODE + 4 stops the run.
TEST_F(DebugRunTest, ABreakpointIgnoresThePcsTopByteButTheRunToAddressDoesNot) {
    putWords(CODE, {0x4E71, 0x4E71, 0x4E71});
    cpu.PC = 0xAB00'0000 + CODE;
    debuggerState.runToAddress = CODE + 2;
    debuggerState.breakpoints = {CODE + 4};

    EXPECT_EQ(run(), Stop);
    EXPECT_EQ(cpu.PC, 0xAB00'0000 + CODE + 4);
}

TEST_F(DebugRunTest, StopsOnceAtTheNopTarget) {
    debuggerState.nopTargetCycles = 4000;
    EXPECT_EQ(run(), Stop);
    EXPECT_GE(cpu.Odometer, 4000);
    EXPECT_LT(cpu.Odometer, 4020);
    // The target is dropped once reached, or the run would stop here again.
    EXPECT_EQ(run(), GoOn);
}

TEST_F(DebugRunTest, StopsBeforeTheHandlerOfAChosenInterrupt) {
    breakOn(SchedEvent::TimerA);
    EXPECT_EQ(run(), GoOn);

    breakOn(SchedEvent::Vbl);
    const u32 served = cpu.D[7];
    EXPECT_EQ(run(), Stop);
    EXPECT_EQ(cpu.PC, VBL_HANDLER);
    EXPECT_EQ(cpu.D[7], served);
}

TEST_F(DebugRunTest, F11AsksForAResetAndF12WinsOverIt) {
    machine.host.input.events.key(KEY_F11, true);
    EXPECT_EQ(run(), ResetKey);
    machine.host.input.events.key(KEY_F12, true);
    machine.host.window.pump();
    dinputReadKeyboard();
    EXPECT_EQ(run(), Stop);
}

TEST_F(DebugRunTest, ReportsACrash) {
    cpu.PC = 0xA0'0000;
    EXPECT_EQ(debugRunFrame(), Crash);
}

} // namespace
} // namespace korvo
