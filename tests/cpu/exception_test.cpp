// Traps, faults, interrupts, trace, STOP and reset.

#include "cpu_fixture.h"

namespace korvo {
namespace {

using ExceptionTest = CpuTest;

TEST_F(ExceptionTest, TheIllegalOpcodesOfEachLine) {
    std::array<int, 16> illegal{}, lineA{}, lineF{};
    const Words fresh = get(0, 0x200);
    for (int opcode = 0; opcode <= 0xFFFF; ++opcode) {
        // A1 to A6 are zero, so an opcode can write over the vectors and spoil the counts after
        // it. The $200 words saved above are all 256 vectors.
        put(0, fresh);
        start({lowWord(opcode), 0, 0, 0, 0});
        // RTE, RTR and RTS pop these zeros and go to address 0, whatever an earlier opcode wrote
        // here.
        put(STACK, {0, 0, 0});
        cpuExecute(4);
        illegal[opcode >> 12] += cpu.PC == handlerOf(4);
        lineA[opcode >> 12] += cpu.PC == handlerOf(10);
        lineF[opcode >> 12] += cpu.PC == handlerOf(11);
    }
    // Line 4 includes $4AFB and ILLEGAL itself.
    EXPECT_EQ(illegal,
              (std::array{1107, 1046, 558, 558, 2137 + 2, 512, 0, 2048, 840, 328, 0, 328, 648, 328, 688, 0}));
    EXPECT_EQ(lineA[0xA], 4096);
    EXPECT_EQ(lineF[0xF], 4096);
}

// An instruction that is refused stacks its own address. DIVU, CHK, TRAPV and TRAP stack the
// address of the next one. In the CHK rows D0 is -1, below zero, which sets N, while D1 is 0,
// above the bound of -1, which clears it.
TEST_F(ExceptionTest, InstructionsThatTrapFromUserMode) {
    const struct {
        const char* name;
        Words code;
        u32 vector;
        u16 stackedPc;
        u16 stackedCcr = X | V;
    } cases[] = {
        {"illegal", {0x4AFC}, 4, CODE},
        {"divu #0,d0", {0x80FC, 0}, 5, CODE + 4},
        {"chk #5,d0, negative", {0x41BC, 5}, 6, CODE + 4, X | N},
        {"chk #-1,d1, too large", {0x43BC, 0xFFFF}, 6, CODE + 4, X},
        {"trapv", {0x4E76}, 7, CODE + 2},
        {"move #,sr", {0x46FC, 0x2700}, 8, CODE},
        {"andi #,sr", {0x027C, 0}, 8, CODE},
        {"move a0,usp", {0x4E60}, 8, CODE},
        {"move usp,a0", {0x4E68}, 8, CODE},
        {"stop", {0x4E72, 0x2700}, 8, CODE},
        {"reset", {RESET}, 8, CODE},
        {"rte", {RTE}, 8, CODE},
        {"line A", {0xA000}, 10, CODE},
        {"trap #15", {0x4E4F}, 47, CODE + 2},
    };
    for (const auto& c : cases) {
        start(c.code);
        enterUserMode();
        // V must be set for TRAPV to trap.
        cpu.SR = SR_TRACE | X | V; // An instruction that traps is not traced as well.
        cpu.D[0] = 0xFFFF;
        step();
        EXPECT_EQ(cpu.PC, handlerOf(c.vector)) << c.name;
        // The frame is SR, then the high and low word of PC: 6 bytes on the supervisor stack. The
        // handler starts with T clear.
        EXPECT_EQ(stacked(3), Words({lowWord(SR_TRACE | c.stackedCcr), 0, c.stackedPc})) << c.name;
        EXPECT_EQ(cpu.SR, SR_SUPERVISOR | c.stackedCcr) << c.name;
        EXPECT_EQ(std::pair(cpu.A[7], cpu.ASP), std::pair(STACK - 6, USER_STACK)) << c.name;
    }
}

// After the 56 cycles of the exception the MOVE still completes in its usual 8. The failed read
// gives 0, so D0 loses its low word, Z is set and A0 still goes up by 2.
TEST_F(ExceptionTest, AnAddressErrorStacksTheLongFrameAndTheInstructionRunsOn) {
    start({0x3018}); // move.w (a0)+,d0
    enterUserMode();
    cpu.SR = 0x0300 | C;
    cpu.A[0] = 0xAB00'2001;
    cpu.D[0] = 0x1111'1111;
    EXPECT_EQ(step(), 56 + 8);
    EXPECT_EQ(cpu.PC, handlerOf(3));
    // The frame has 14 bytes, with the fault address in words 1 and 2, SR in word 4 and PC in the
    // last two. The address keeps its top byte. C is still set, as the fault comes before the MOVE
    // changes the flags.
    EXPECT_EQ(stacked(7), Words({0, 0xAB00, 0x2001, 0, 0x0300 | C, 0, CODE + 2}));
    EXPECT_EQ(cpu.SR, 0x2300 | Z);
    EXPECT_EQ(cpu.D[0], 0x1111'0000);
    EXPECT_EQ(cpu.A[0], 0xAB00'2003);
}

// The read and the write each fault, which leaves two frames of 14 bytes. The second one stacks
// the handler's address, because the first fault has already moved PC there.
TEST_F(ExceptionTest, AReadModifyWriteFaultsTwice) {
    start({0x5250}); // addq.w #1,(a0)
    cpu.A[0] = DATA + 1;
    EXPECT_EQ(step(), 2 * 56 + 12);
    EXPECT_EQ(cpu.A[7], STACK - 2 * 14);
    EXPECT_EQ(stacked(7).back(), handlerOf(3));
}

// The frame holds the branch target, CODE + 2 + $10, so PC has moved before the push. The fault
// then replaces it, and the branch must not overwrite that. The two words of the push raise one
// exception.
TEST_F(ExceptionTest, ACallWhosePushFaultsGoesToTheHandler) {
    start({0x6110}); // bsr.s
    enterUserMode();
    cpu.A[7] = UNMAPPED;
    EXPECT_EQ(step(), 56 + 20);
    EXPECT_EQ(cpu.PC, handlerOf(2));
    EXPECT_EQ(get(STACK - 4, 2), Words({0, CODE + 0x12}));
}

// ANDI and MOVE write before they set the flags, so the frame shows the old C. CLR sets them first
// and stacks Z. All three end with the same flags once the instruction has run on.
TEST_F(ExceptionTest, TheFlagsThatAFaultingWriteStacks) {
    const struct {
        const char* name;
        Words code;
        u16 stackedCcr;
    } cases[] = {
        {"andi.w #0,(a0)", {0x0250, 0}, C},
        {"move.w d0,(a0)", {0x3080}, C},
        {"clr.w (a0)", {0x4250}, Z},
    };
    for (const auto& c : cases) {
        start(c.code);
        cpu.A[0] = ROM;
        cpu.SR |= C;
        step();
        EXPECT_EQ(stacked(5).back(), 0x2700 | c.stackedCcr) << c.name;
        EXPECT_EQ(cpu.SR, 0x2700 | Z) << c.name;
    }
}

// The read at an odd address faults and PC moves to ROM, so the displacement is the NOP there, not
// the 0 in the code. A1 is chosen to make A1 + $4E71 equal DEVICE.
TEST_F(ExceptionTest, ExtensionWordsAfterAFaultComeFromTheHandler) {
    start({0x3350, 0}); // move.w (a0),0(a1)
    put(4 * 3, {highWord(ROM), 0});
    cpu.A = {DATA + 1, DEVICE - NOP, 0, 0, 0, 0, 0, STACK};
    step();
    EXPECT_EQ(log, DeviceLog({{'w', DEVICE, 4 + 56 + 8}}));
    EXPECT_EQ(cpu.PC, ROM + 2);
}

// The hook asks again on each access, yet a long read ends with one frame of 14 bytes and a zero
// result.
TEST_F(ExceptionTest, ADeviceAsksForOneBusErrorInALongRead) {
    start({0x2010}); // move.l (a0),d0
    cpu.A[0] = DEVICE;
    cpu.D[0] = 1;
    onAccess = cpuRequestBusError;
    EXPECT_EQ(step(), 56 + 12);
    EXPECT_EQ(cpu.PC, handlerOf(2));
    EXPECT_EQ(cpu.A[7], STACK - 14);
    EXPECT_EQ(cpu.D[0], 0);
}

// Stacking the frame faults in turn, which must halt the CPU at once instead of using up the
// budget on nested faults. Level 7 passes the mask of 7 that start() sets.
TEST_F(ExceptionTest, AFaultWithoutAStackHalts) {
    for (const u32 stack : {STACK + 1, UNMAPPED}) {
        for (const u16 opcode : {u16{0x4E40}, u16{0x5250}, NOP}) { // trap #0; addq.w #1,(a0); an interrupt
            start({opcode});
            cpu.A = {DATA + 1, 0, 0, 0, 0, 0, 0, stack};
            if (opcode == NOP)
                cpuRaiseInterrupt(7, AUTOVECTOR);
            EXPECT_EQ(cpuExecute(100'000), CPU_HALTED) << opcode;
            EXPECT_LT(cpu.Odometer, 2000);
            EXPECT_EQ(cpuExecute(4), CPU_HALTED) << opcode;
        }
    }
}

// Levels run from 1 to 7 and vectors up to 255. A second request on a level is turned away and the
// first vector stays: 24 + 4 = 28, not 70.
TEST_F(ExceptionTest, InterruptRequests) {
    for (const auto& [level, vector] : {std::pair{0, -1}, {8, -1}, {4, 256}, {4, -3}})
        EXPECT_EQ(cpuRaiseInterrupt(level, vector), InterruptRequest::Invalid);
    EXPECT_EQ(cpuRaiseInterrupt(4, AUTOVECTOR), InterruptRequest::Recorded);
    EXPECT_EQ(cpuRaiseInterrupt(4, 70), InterruptRequest::AlreadyPending);
    cpuRaiseInterrupt(2, SPURIOUS_VECTOR);
    cpuRaiseInterrupt(6, 70);
    // Bit n stands for level n: 4 + 16 + 64 = $54. The vectors are indexed from level 1, so level
    // 2 is the second entry.
    EXPECT_EQ(cpu.pendingLevels, 0x54);
    EXPECT_THAT(cpu.levelVectors, testing::ElementsAre(0, 24, 0, 28, 0, 70, 0));
}

TEST_F(ExceptionTest, TheMaskAdmitsHigherLevelsAndLevel7) {
    for (int mask = 0; mask <= 7; ++mask) {
        for (int level = 1; level <= 7; ++level) {
            start({});
            cpu.SR = lowWord(SR_SUPERVISOR | mask << 8 | N);
            cpuRaiseInterrupt(level, AUTOVECTOR);
            // No instruction runs here, so the odometer shows the cost of the entry alone.
            cpuServiceInterrupts();
            const bool taken = level > mask || level == 7;
            EXPECT_EQ(cpu.PC, taken ? handlerOf(24 + level) : CODE);
            EXPECT_EQ(cpu.SR, SR_SUPERVISOR | (taken ? level : mask) << 8 | N);
            EXPECT_EQ(cpu.Odometer, taken ? 56 : 0);
        }
    }
}

TEST_F(ExceptionTest, RteEndsTheSliceAndLetsTheNextLevelIn) {
    enterUserMode();
    put(handlerOf(70), {RTE});
    cpuRaiseInterrupt(2, AUTOVECTOR);
    cpuRaiseInterrupt(6, 70);
    // Level 6 enters, its RTE takes 20 cycles, and level 2 enters before any user instruction. The
    // slice ends there, far short of 1000.
    EXPECT_EQ(run(1000), 56 + 20 + 56);
    EXPECT_EQ(cpu.PC, handlerOf(26));
    EXPECT_EQ(stacked(3), Words({0, 0, CODE}));
    EXPECT_EQ(std::pair(cpu.A[7], cpu.ASP), std::pair(STACK - 6, USER_STACK));
}

TEST_F(ExceptionTest, LoweringTheMaskLetsAWaitingInterruptIn) {
    // NOP and ANDI take 24 cycles. With 24 the interrupt still enters after the budget is spent.
    // With 28 one handler NOP follows the entry, although the entry has overspent. With 100 the
    // sum is exact: 24 + 56 + 5 * 4.
    for (const auto& [budget, handlerNops] : {std::pair{24, 0}, {28, 1}, {100, 5}}) {
        start({NOP, 0x027C, 0xF8FF}); // andi #$F8FF,sr
        cpuRaiseInterrupt(4, AUTOVECTOR);
        EXPECT_EQ(run(budget), 24 + 56 + 4 * handlerNops);
        EXPECT_EQ(cpu.PC, handlerOf(28) + 2 * handlerNops);
        EXPECT_EQ(stacked(3), Words({0x2000, 0, CODE + 6}));
    }
}

TEST_F(ExceptionTest, ARequestFromInsideASliceIsTakenAfterTheInstruction) {
    start({0x4A50}); // tst.w (a0)
    cpu.A[0] = DEVICE;
    onAccess = [] { cpuRaiseInterrupt(7, AUTOVECTOR); };
    // TST takes 8 cycles, the entry 56 and four NOPs the other 16.
    EXPECT_EQ(run(80), 80);
    EXPECT_EQ(cpu.PC, handlerOf(31) + 2 * 4);
}

// STOP sets the mask to 3 and then uses up whole slices without moving PC. A request at level 4 is
// taken. One at level 2 is masked but still ends the wait, so the NOP after STOP runs.
TEST_F(ExceptionTest, StopWaitsForAnyRequest) {
    for (const int level : {4, 2}) {
        start({0x4E72, 0x2300});
        EXPECT_EQ(run(400), 400);
        EXPECT_EQ(run(512), 512);
        EXPECT_EQ(cpu.PC, CODE + 4);
        cpuRaiseInterrupt(level, AUTOVECTOR);
        step();
        EXPECT_EQ(cpu.PC, (level == 4 ? handlerOf(28) : CODE + 4) + 2);
    }
}

// The MOVE that sets T is not traced, but MOVEQ is: 16 + 4 + 36 cycles, then two NOPs. The stacked
// $A710 shows that unused SR bits are dropped and that MOVEQ cleared all flags but X.
TEST_F(ExceptionTest, TraceFollowsTheInstructionAfterTheOneThatSetsT) {
    start({0x46FC, 0xFFFF, 0x7001}); // move #$FFFF,sr; moveq #1,d0
    EXPECT_EQ(run(64), 64);
    EXPECT_EQ(cpu.PC, handlerOf(9) + 2 * 2);
    EXPECT_EQ(stacked(3), Words({0xA710, 0, CODE + 6}));
    EXPECT_EQ(cpu.SR, 0x2710);
}

// T was set before STOP, so the trace exception ends the wait. STOP has also lowered the mask to
// 0, so the interrupt enters next and stacks the first address of the trace handler, with T
// already clear.
TEST_F(ExceptionTest, AnInterruptComesOnTopOfTheTraceFrame) {
    start({0x4E72, 0xA000}); // stop #$A000
    cpu.SR |= SR_TRACE;
    cpuRaiseInterrupt(4, AUTOVECTOR);
    EXPECT_EQ(step(), 4 + 36 + 56);
    EXPECT_EQ(cpu.PC, handlerOf(28));
    EXPECT_EQ(stacked(6), Words({0x2000, 0, handlerOf(9), 0xA000, 0, CODE + 4}));
    EXPECT_EQ(cpu.pendingLevels, 0);
}

TEST_F(ExceptionTest, Reset) {
    enterUserMode();
    cpuRaiseInterrupt(4, AUTOVECTOR);
    // The first long is the stack pointer and the second the PC, $FC0020.
    put(0, {0, 0x1000, 0xFC, 0x20});
    EXPECT_EQ(cpuReset(), ResetOutcome::Done);
    EXPECT_THAT(cpu.A, testing::ElementsAre(0, 0, 0, 0, 0, 0, 0, 0x1000));
    EXPECT_EQ(std::tuple(cpu.PC, cpu.SR, cpu.ASP, cpu.pendingLevels), std::tuple(0xFC'0020, 0x2700, 0, 0));

    put(6, {0x21});
    EXPECT_EQ(cpuReset(), ResetOutcome::OddPc);
    EXPECT_EQ(cpuExecute(4), CPU_HALTED);

    // The list now begins at ROM, so the vectors at address 0 cannot be fetched. The CPU stays
    // halted from the failed reset before.
    cpu.supervisor.fetch = &fetch[1];
    EXPECT_EQ(cpuReset(), ResetOutcome::Refused);
    EXPECT_EQ(cpuExecute(4), CPU_HALTED);
    cpuPowerOn();
    EXPECT_EQ(cpuReset(), ResetOutcome::Refused);
}

} // namespace
} // namespace korvo
