// Costs, pairing, the stamps that devices see, and how a slice ends.

#include "cpu/exec_state.h"
#include "cpu_fixture.h"

namespace korvo {
namespace {

using TimingTest = CpuTest;
using m68k::exec;

// Each row runs twice, with a credit of 0 and of 4 waiting, because one alone would leave two
// outcomes alike: from 0, keeping and clearing both end at 0; from 4, keeping and offering both
// end at 4.
TEST_F(TimingTest, CostsAndWhatTheyLeaveForPairing) {
    // KEEPS leaves the waiting credit as it was, CLEARS drops it to 0, OFFERS sets it to 4 for the
    // next instruction, and TAKES lowers its own charge by the credit and then leaves 0.
    enum Credit { KEEPS, CLEARS, OFFERS, TAKES };
    // A mark put in lastInstructionCycles before the step, equal to no count that a row records.
    // Finding it afterwards, as for sub.w d0,-(a0), shows that the instruction did not change the
    // field.
    constexpr int NOTHING = 200;
    const struct {
        const char* name;
        Words code;
        Cycles charged;
        // What is left in lastInstructionCycles, often the count before rounding: divu d1,d0
        // records 133 and is charged 136. It can also be a part of the cost, such as 8 for the
        // movem.l that is charged 128.
        int recorded;
        Credit credit;
    } cases[] = {
        {"nop", {NOP}, 4, 4, CLEARS},
        {"move.w (a0),d0", {0x3010}, 8, 8, CLEARS},
        {"move.b -(a0),d0", {0x1020}, 12, 10, TAKES},
        {"move.l d0,-(a0)", {0x2100}, 12, 12, CLEARS},
        {"move.w d0,0(a0,d0)", {0x3180, 0}, 16, 14, CLEARS},
        {"move.l 0(a0,d0),0(a0,d0)", {0x21B0, 0, 0}, 36, 32, TAKES},
        {"movea.l -(a0),a1", {0x2260}, 16, 14, KEEPS},
        {"andi.l #,d0", {0x0280, 0, 0}, 16, 14, KEEPS},
        {"ori.l #,d0", {0x0080, 0, 0}, 16, 16, CLEARS},
        {"cmpi.l #,-(a0)", {0x0CA0, 0, 0}, 24, 22, KEEPS},
        {"ori #,ccr", {0x003C, 0}, 20, 20, CLEARS},
        {"ori #,sr", {0x007C, 0}, 20, 20, KEEPS},
        {"move d0,sr", {0x46C0}, 12, 12, KEEPS},
        {"btst d0,d0", {0x0100}, 8, 6, KEEPS},
        {"btst d0,#", {0x013C, 0}, 8, 8, CLEARS},
        {"bclr #31,d0", {0x0880, 31}, 12, 12, CLEARS},
        {"clr.l d0", {0x4280}, 8, 8, CLEARS},
        {"neg.l d0", {0x4480}, 8, 6, KEEPS},
        {"tst.l -(a0)", {0x4AA0}, 16, 14, KEEPS},
        {"tas (a0)", {0x4AD0}, 20, 18, KEEPS},
        {"tas -(a0)", {0x4AE0}, 20, 20, CLEARS},
        {"lea 0(a0,d0),a1", {0x43F0, 0}, 16, 16, CLEARS},
        {"lea 0(pc,d0),a1", {0x43FB, 0}, 12, 12, CLEARS},
        {"jsr 0(a0)", {0x4EA8, 0}, 20, 18, KEEPS},
        {"movem.l d0-a6,-(a7)", {0x48E7, 0xFFFE}, 128, 8, CLEARS},
        {"movem.w 0(a0,d0),d2", {0x4CB0, 4, 0}, 24, 18, KEEPS},
        {"rte", {RTE}, 20, 20, KEEPS},
        {"stop", {0x4E72, 0x2700}, 4, 4, KEEPS},
        {"trapv, V set", {0x4E76}, 40, 38, KEEPS},
        {"chk d0,d1 traps", {0x4380}, 40, 40, CLEARS},
        {"illegal", {0x4AFC}, 36, 34, KEEPS},
        {"addq.w #1,a0", {0x5248}, 8, 8, CLEARS},
        {"addq.l #1,0(a0,d0)", {0x52B0, 0}, 28, 26, KEEPS},
        {"st d0", {0x50C0}, 8, 6, KEEPS},
        {"sne d0, true", {0x56C0}, 8, 4, CLEARS},
        {"seq d0, false", {0x57C0}, 4, 4, CLEARS},
        {"dbf d1, taken", {0x51C9, 8}, 12, 10, TAKES},
        {"dbf d0, run out", {0x51C8, 8}, 16, 14, KEEPS},
        {"dbne d0, true", {0x56C8, 8}, 12, 12, CLEARS},
        {"bra.s", {0x6008}, 12, 10, KEEPS},
        {"bne.s, taken", {0x6608}, 12, 10, KEEPS},
        {"beq.s, not taken", {0x6708}, 8, 8, CLEARS},
        {"bne.w, taken", {0x6600, 8}, 12, 10, TAKES},
        {"beq.w, not taken", {0x6700, 8}, 12, 12, CLEARS},
        {"bsr.s", {0x6108}, 20, 18, KEEPS},
        {"add.w d0,d0", {0xD040}, 4, 4, KEEPS},
        {"or.l -(a0),d0", {0x80A0}, 20, 16, KEEPS},
        {"sub.w d0,-(a0)", {0x9160}, 16, NOTHING, KEEPS},
        {"eor.l d0,d0", {0xB180}, 8, NOTHING, KEEPS},
        {"adda.l 0(a0,d0),a1", {0xD3F0, 0}, 24, 22, KEEPS},
        {"adda.l 0(pc,d0),a1", {0xD3FB, 0}, 20, 20, CLEARS},
        {"addx.l -(a0),-(a0)", {0xD188}, 32, 30, KEEPS},
        {"abcd d0,d0", {0xC100}, 8, 6, KEEPS},
        {"cmp.w -(a0),d0", {0xB060}, 12, 10, OFFERS},
        {"cmp.l #,d0", {0xB0BC, 0, 0}, 16, 14, OFFERS},
        {"cmp.l -(a0),d0", {0xB0A0}, 20, 16, KEEPS},
        {"cmpa.w d0,a0", {0xB0C0}, 8, 6, OFFERS},
        {"cmpa.w -(a0),a1", {0xB2E0}, 12, 12, CLEARS},
        {"exg d0,d1", {0xC141}, 8, 6, OFFERS},
        {"mulu #$FFFF,d0", {0xC0FC, 0xFFFF}, 76, 0, CLEARS},
        {"muls #$AAAA,d0", {0xC1FC, 0xAAAA}, 72, 0, CLEARS},
        {"divu d1,d0", {0x80C1}, 136, 133, KEEPS},
        {"divs #1,d0", {0x81FC, 1}, 156, 154, KEEPS},
        {"divu by zero", {0x80C0}, 40, 38, KEEPS},
        {"lsl.w #2,d0", {0xE548}, 12, 10, OFFERS},
        {"lsl.l #2,d0", {0xE588}, 12, 12, CLEARS},
        {"lsl.w d1,d0, by 3", {0xE368}, 12, 6, OFFERS},
        {"lsl.l d1,d0, by 3", {0xE3A8}, 16, 8, CLEARS},
        {"lsl.w d0,d0, by 0", {0xE168}, 8, 6, KEEPS},
        {"lsr.w -(a0)", {0xE2E0}, 16, 14, KEEPS},
    };
    for (const auto& c : cases) {
        for (const u16 credit : {u16{0}, u16{4}}) {
            start(c.code);
            // A count for the shifts and for the dbf that is taken, a divisor for divu, and a
            // value above the bound in D0 for chk.
            cpu.D[1] = 3;
            cpu.SR |= V;
            exec.lastInstructionCycles = NOTHING;
            exec.pairingCredit = credit;
            EXPECT_EQ(step(), c.charged - (c.credit == TAKES ? credit : 0)) << c.name;
            EXPECT_EQ(exec.lastInstructionCycles, c.recorded) << c.name;
            EXPECT_EQ(exec.pairingCredit, c.credit == OFFERS ? 4 : c.credit == KEEPS ? credit : 0) << c.name;
        }
    }
}

// Two separate savings show here. move.w -(a0),d1 uses the credit that cmp.w offers and drops from
// 12 to 8, unless a nop clears it in between. beq.s takes no credit and goes by
// lastInstructionCycles: after eor.w d0,d0 it is a taken branch, yet costs 8 and not 12, as eor
// leaves the count of cmp.l in place. The 137 of divu earns no saving, nor does bra.s after the
// same cmp.l.
TEST_F(TimingTest, NeighboursShareAStepOfTheGrid) {
    const struct {
        const char* name;
        Words code;
        std::vector<Cycles> costs;
    } cases[] = {
        {"cmp.w -(a0),d0; move.w -(a0),d1", {0xB060, 0x3220}, {12, 8}},
        {"cmp.w -(a0),d0; nop; move.w -(a0),d1", {0xB060, NOP, 0x3220}, {12, 4, 12}},
        {"cmp.l d0,d1; beq.s", {0xB280, 0x6708}, {8, 8}},
        {"cmp.l d0,d1; bra.s", {0xB280, 0x6008}, {8, 12}},
        {"cmp.l d0,d1; eor.w d0,d0; beq.s", {0xB280, 0xB140, 0x6708}, {8, 4, 8}},
        {"divu #1,d0 (137); beq.s", {0x80FC, 1, 0x6708}, {140, 12}},
    };
    for (const auto& c : cases) {
        start(c.code);
        for (const Cycles cost : c.costs)
            EXPECT_EQ(step(), cost) << c.name;
    }
}

// The two words of a long are stamped 4 cycles apart, as in move.l (a0),d0 at 4 and 8. Where a row
// has 0 for both the read and the write, as for clr.w 2(a0), the stamp does not move within the
// instruction.
TEST_F(TimingTest, StampsThatADeviceSees) {
    constexpr Cycles START = 1000;
    const struct {
        const char* name;
        Words code;
        DeviceLog accesses; ///< Relative to A0 and to the instruction's start.
    } cases[] = {
        {"move.w (a0),2(a0)", {0x3150, 2}, {{'r', 0, 4}, {'w', 2, 12}}},
        {"move.l (a0),d0", {0x2010}, {{'r', 0, 4}, {'r', 2, 8}}},
        {"move.l d0,(a0)", {0x2080}, {{'w', 0, 4}, {'w', 2, 8}}},
        {"move.b #,0(a0,d0)", {0x11BC, 0, 0}, {{'w', 0, 16}}},
        {"movea.w 2(a0),a1", {0x3268, 2}, {{'r', 2, 0}}},
        {"tst.l 2(a0)", {0x4AA8, 2}, {{'r', 2, 8}, {'r', 4, 12}}},
        {"clr.w 2(a0)", {0x4268, 2}, {{'r', 2, 0}, {'w', 2, 0}}},
        {"st (a0)", {0x50D0}, {{'r', 0, 0}, {'w', 0, 0}}},
        {"move sr,(a0)", {0x40D0}, {{'w', 0, 0}}},
        {"bset #0,(a0)", {0x08D0, 0}, {{'r', 0, 0}, {'w', 0, 0}}},
        {"cmp.l 0(a0,d0),d0", {0xB0B0, 0}, {{'r', 0, 16}, {'r', 2, 20}}},
        {"add.w d0,(a0)", {0xD150}, {{'r', 0, 8}, {'w', 0, 8}}},
        {"adda.w (a0),a1", {0xD2D0}, {{'r', 0, 0}}},
        {"addq.w #1,(a0)", {0x5250}, {{'r', 0, 0}, {'w', 0, 0}}},
        {"abcd -(a0),-(a0)", {0xC108}, {{'r', -1u, 0}, {'r', -2u, 0}, {'w', -2u, 0}}},
        {"cmpm.w (a0)+,(a0)+", {0xB148}, {{'r', 0, 0}, {'r', 2, 0}}},
        {"mulu (a0),d0", {0xC0D0}, {{'r', 0, 0}}},
        {"lsr.w (a0)", {0xE2D0}, {{'r', 0, 0}, {'w', 0, 0}}},
        {"movep.w d0,0(a0)", {0x0188, 0}, {{'w', 0, 0}, {'w', 2, 0}}},
        {"movem.l d0-d1,(a0)", {0x48D0, 3}, {{'w', 0, 0}, {'w', 2, 4}, {'w', 4, 8}, {'w', 6, 12}}},
        {"movem.w d0-d1,-(a0)", {0x48A0, 0xC000}, {{'w', -2u, 4}, {'w', -4u, 8}}},
        {"movem.w (a0),d0-d1", {0x4C90, 3}, {{'r', 0, 0}, {'r', 2, 4}}},
    };
    for (const auto& c : cases) {
        start(c.code);
        // The nop makes the tested instruction the second of its slice, so its stamps are right
        // only if they add the 4 cycles already used to the Odometer's START - 4.
        put(CODE - 2, {NOP});
        cpu.PC = CODE - 2;
        cpu.Odometer = START - 4;
        cpu.A[0] = DEVICE + 0x100;
        run(8);
        // The subtraction is unsigned, so an address 2 below A0 becomes -2u, as the table writes
        // it.
        for (DeviceAccess& access : log)
            access = {access.kind, access.address - DEVICE - 0x100, access.stamp - START};
        EXPECT_EQ(log, c.accesses) << c.name;
    }
}

// The read at 8 adds 100 cycles, which moves the write to 108. With both waits add.w ends at 12 +
// 200 = 212, so tst.l reads at 216, and at 220 although the first half added waits too. Its own 12
// + 200 bring the total to 424.
TEST_F(TimingTest, WaitStatesDelayLaterAccessesAndOnlyTheFirstAccessIsTheFirst) {
    start({0xD150, 0x4A90}); // add.w d0,(a0); tst.l (a0)
    cpu.A[0] = DEVICE;
    std::vector<bool> repeated;
    onAccess = [&] {
        repeated.push_back(cpuIoAccessMade());
        cpuAddWaitStates(100);
    };
    EXPECT_EQ(run(216), 424);
    EXPECT_EQ(log,
              DeviceLog({{'r', DEVICE, 8}, {'w', DEVICE, 108}, {'r', DEVICE, 216}, {'r', DEVICE + 2, 220}}));
    // The answer is false for an instruction's first access and starts afresh with the next
    // instruction.
    EXPECT_THAT(repeated, testing::ElementsAre(false, true, false, true));
}

TEST_F(TimingTest, ASliceRunsAtLeastOneInstructionAndCountsWhatItUsed) {
    // A budget of 0 or less still runs the nop. With 8, there are 4 cycles left after it, so the
    // move starts and overshoots to 4 + 12 = 16; with 16 the same two fit exactly and no third one
    // starts.
    for (const auto& [budget, used] : {std::pair{0, 4}, {-400, 4}, {INT32_MIN, 4}, {8, 16}, {16, 16}}) {
        start({NOP, 0x3020}); // move.w -(a0),d0
        EXPECT_EQ(run(budget), used) << budget;
    }
}

TEST_F(TimingTest, ADeviceEndsTheSliceAfterItsInstruction) {
    start({NOP, 0x30BC, 0}); // move.w #0,(a0)
    cpu.A[0] = DEVICE;
    onAccess = [] {
        cpuEndTimeslice();
        cpuAddWaitStates(25'000'000);
    };
    // The waits come on top of 4 + 12 for the two instructions. The budget is 3 below the largest
    // 32-bit number, so adding these cycles to it would overflow.
    EXPECT_EQ(run(INT32_MAX - 3), 25'000'016);
    EXPECT_EQ(cpu.PC, CODE + 6);
}

TEST_F(TimingTest, ResetRunsItsHandlerOrStopsTheRun) {
    start({NOP, RESET});
    cpu.PC |= 0x1200'0000;
    // With no handler set, the run returns the address of the RESET without its top byte. The PC
    // stays on the RESET, top byte included, and the 4 cycles of the nop are what is counted.
    EXPECT_EQ(cpuExecute(400), CODE + 2);
    EXPECT_EQ(cpu.PC, 0x1200'0000 + CODE + 2);
    EXPECT_EQ(cpu.Odometer, 4);

    cpu.resetHandler = [] {
        EXPECT_EQ(cpuReset(), ResetOutcome::Refused);
        cpuAddWaitStates(8);
    };
    // The PC still stands on the RESET, so this step runs it with the handler in place: 132 cycles
    // and 8 wait states.
    EXPECT_EQ(step(), 140);
}

} // namespace
} // namespace korvo
