// Results and condition codes.

#include "cpu_fixture.h"

namespace korvo {
namespace {

using InstructionTest = CpuTest;

// Each row sets D0, D1 and the flags, runs one instruction and compares D0, SR and PC. Values have
// bits outside the operand size to show that these survive in D0 and are ignored in D1: DIVU by
// $10008 divides by 8, so 7 gives quotient 0 and remainder 7.
TEST_F(InstructionTest, OperationsOnRegisters) {
    const struct {
        const char* name;
        Words code;
        u32 d0, d1;
        u16 ccr;
        u32 expected;
        u16 expectedCcr;
    } cases[] = {
        {"move.b d1,d0", {0x1001}, 0x1111'1111, 0x1280, X | V | C, 0x1111'1180, X | N},
        {"move.b a0,d0", {0x1008}, 0x1111'1111, 0, 0, 0x1111'1100, Z},
        {"move.l #,d0", {0x203C, 0x89AB, 0xCDEF}, 0, 0, Z, 0x89AB'CDEF, N},
        {"moveq #-128,d0", {0x7080}, 0, 0, C, 0xFFFF'FF80, N},
        {"exg d1,d0", {0xC340}, 1, 2, N | Z, 2, N | Z},
        {"add.b d1,d0", {0xD001}, 0x17F, 1, X, 0x180, N | V},
        {"add.w d1,d0", {0xD041}, 0x1'FFFF, 1, 0, 0x1'0000, X | Z | C},
        {"add.l d1,d0", {0xD081}, 0x8000'0000, 0x8000'0000, 0, 0, X | Z | V | C},
        {"sub.b d1,d0", {0x9001}, 0x100, 1, 0, 0x1FF, X | N | C},
        {"sub.w d1,d0", {0x9041}, 0x8000, 1, X, 0x7FFF, V},
        {"cmp.l d1,d0", {0xB081}, 1, 2, 0, 1, N | C},
        {"cmpa.w d1,a0", {0xB0C1}, 0, 0x1'0000 | DATA, X, 0, X | Z},
        {"and.w d1,d0", {0xC041}, 0xF'00FF, 0xFF00, V, 0xF'0000, Z},
        {"or.b d1,d0", {0x8001}, 0x11, 0xF90, 0, 0x91, N},
        {"eor.l d1,d0", {0xB380}, 0xFF00, 0x0FF0, X | C, 0xF0F0, X},
        {"ori.b #$12,d0", {0x0000, 0xFF12}, 0x100, 0, 0, 0x112, 0},
        {"subi.l #1,d0", {0x0480, 0, 1}, 0, 0, 0, 0xFFFF'FFFF, X | N | C},
        {"cmpi.w #5,d0", {0x0C40, 5}, 0x7'0005, 0, X, 0x7'0005, X | Z},
        {"addq.b #8,d0", {0x5000}, 0xF8, 0, 0, 0, X | Z | C},
        {"subq.w #1,d0", {0x5340}, 0x1'0000, 0, 0, 0x1'FFFF, X | N | C},
        {"addx.b keeps Z", {0xD101}, 0xFF, 0, X | Z, 0, X | Z | C},
        {"addx.b never sets Z", {0xD101}, 0, 0, 0, 0, 0},
        {"addx.l overflows by X", {0xD181}, 0x7FFF'FFFF, 0, X | Z, 0x8000'0000, N | V},
        {"subx.w d1,d0", {0x9141}, 0, 0xFFFF, X, 0, X | C},
        {"negx.b d0", {0x4000}, 0, 0, X | Z, 0xFF, X | N | C},
        {"neg.w d0", {0x4440}, 0x8000, 0, 0, 0x8000, X | N | V | C},
        {"not.b d0", {0x4600}, 0x1200, 0, V, 0x12FF, N},
        {"clr.w d0", {0x4240}, 0x1234'5678, 0, X | N, 0x1234'0000, X | Z},
        {"tst.w d0", {0x4A40}, 0x1'0000, 0, C, 0x1'0000, Z},
        {"tas d0", {0x4AC0}, 0, 0, 0, 0x80, Z},
        {"swap d0", {0x4840}, 0xFFFF, 0, 0, 0xFFFF'0000, N},
        {"ext.w d0", {0x4880}, 0x1234'0080, 0, 0, 0x1234'FF80, N},
        {"ext.l d0", {0x48C0}, 0x1234'0000, 0, 0, 0, Z},
        {"nbcd d0", {0x4800}, 0x125, 0, Z | V, 0x175, X | C},
        {"nbcd of a digit above 9", {0x4800}, 0x0A, 0, 0, 0x90, X | N | C},
        {"sbcd of a digit above 9", {0x8101}, 0x0F, 0x01, 0, 0x08, 0},
        {"sbcd whose correction borrows", {0x8101}, 0x10, 0x0D, 0, 0xFD, X | N | C},
        {"mulu d1,d0", {0xC0C1}, 0x7'FFFF, 0x7'FFFF, V, 0xFFFE'0001, N},
        {"muls d1,d0", {0xC1C1}, 2, 0xFFFF, 0, 0xFFFF'FFFE, N},
        {"divu d1,d0", {0x80C1}, 7, 0x1'0008, C, 0x7'0000, Z},
        {"divu overflows", {0x80C1}, 0x1'0000, 1, X | N | Z | C, 0x1'0000, X | V},
        {"divs d1,d0", {0x81C1}, 0xFFFF'FFF9, 0xFFFE, 0, 0xFFFF'0003, 0},
        {"divs just fits", {0x81C1}, 0x8000, 0xFFFF, 0, 0x8000, N},
        {"divs $80000000 by -1", {0x81C1}, 0x8000'0000, 0xFFFF, N, 0x8000'0000, V},
        {"btst d1,d0", {0x0300}, 2, 33, N | Z | C, 2, N | C},
        {"btst #15,#$80", {0x083C, 15, 0x80}, 0, 0, Z, 0, 0},
        {"bchg d1,d0", {0x0340}, 0, 31, N, 0x8000'0000, N | Z},
        {"bclr #4,d0", {0x0880, 4}, 0x1F, 0, Z, 0x0F, 0},
        {"bset #4,d0", {0x08C0, 4}, 0x1F, 0, Z, 0x1F, 0},
        {"chk d1,d0 in bounds", {0x4181}, 0xFFFF'0064, 100, 0x1F, 0xFFFF'0064, X},
        {"move sr,d0", {0x40C0}, 0x1'0000, 0, N | Z, 0x1'270C, N | Z},
        {"move d1,ccr", {0x44C1}, 0, 0xFFF5, N, 0, X | Z | C},
        {"eori #,ccr", {0x0A3C, 0xFFE3}, 0, 0, N | V, 0, N | C},
    };
    for (const auto& c : cases) {
        start(c.code);
        cpu.D = {c.d0, c.d1};
        // The flags start out wrong where an instruction must change them, and set where it must
        // leave them. ADDX, for instance, may clear Z but not set it, so a zero result shows Z
        // just when it was set before.
        cpu.SR |= c.ccr;
        step();
        EXPECT_EQ(cpu.D[0], c.expected) << c.name;
        // Comparing all of SR also catches a change to the mode or the mask.
        EXPECT_EQ(cpu.SR, 0x2700 | c.expectedCcr) << c.name;
        // PC must be past every extension word. A trap would leave it in a handler.
        EXPECT_EQ(cpu.PC, CODE + 2 * c.code.size()) << c.name;
    }
}

// Every operand lies in the device, so the first log entry tells the effective address. A byte
// access through A7 moves it by 2 to keep the stack even, while through A0 it moves by 1.
TEST_F(InstructionTest, AddressingModes) {
    const struct {
        const char* name;
        Words code;
        u32 address;
        // A row names these just when the instruction changes the register.
        u32 a0 = DEVICE + 0x100, a7 = DEVICE + 0x200;
    } cases[] = {
        {"move.l (a0)+,d0", {0x2018}, 0x100, DEVICE + 0x104},
        {"move.b -(a0),d0", {0x1020}, 0x0FF, DEVICE + 0x0FF},
        {"move.b (a7)+,d0", {0x101F}, 0x200, DEVICE + 0x100, DEVICE + 0x202},
        {"move.b d0,-(a7)", {0x1F00}, 0x1FE, DEVICE + 0x100, DEVICE + 0x1FE},
        {"move.b (a0)+,(a0)+", {0x10D8}, 0x100, DEVICE + 0x102},
        {"subx.l -(a0),-(a0)", {0x9188}, 0x0FC, DEVICE + 0x0F8},
        {"cmpm.w (a7)+,(a0)+", {0xB14F}, 0x200, DEVICE + 0x102, DEVICE + 0x202},
        {"movea.w (a0)+,a0", {0x3058}, 0x100, DEVICE_VALUE},
        {"suba.w (a0)+,a0", {0x90D8}, 0x100, DEVICE + 0x102 - DEVICE_VALUE},
        {"tst.w -2(a0)", {0x4A68, 0xFFFE}, 0x0FE},
        {"tst.b -2(a0,d1.w)", {0x4A30, 0x10FE}, 0x0FD},
        {"tst.b 4(a0,a1.l)", {0x4A30, 0x9804}, 0x106},
        {"tst.w $8010.w", {0x4A78, 0x8010}, 0x010},
        {"tst.w $12FF8020", {0x4A79, 0x12FF, 0x8020}, 0x020},
        {"move.b -$7002(pc),d0", {0x103A, 0x8FFE}, 0x2000},
        {"move.b 2(pc,a0.l),d0", {0x103B, 0x8802}, 0x1104},
    };
    for (const auto& c : cases) {
        start(c.code);
        // The low word is -1, so a word index ignores the upper half: $100 - 2 - 1 = $0FD.
        cpu.D[1] = 0x1'FFFF;
        cpu.A = {DEVICE + 0x100, 2, 0, 0, 0, 0, 0, DEVICE + 0x200};
        step();
        // Without an access there is no first entry to look at, so the test must stop here.
        ASSERT_FALSE(log.empty()) << c.name;
        EXPECT_EQ(log[0].address, DEVICE + c.address) << c.name;
        EXPECT_EQ(cpu.A[0], c.a0) << c.name;
        EXPECT_EQ(cpu.A[7], c.a7) << c.name;
    }
}

/// A shift or rotate as the manual draws it, a bit at a time.
std::pair<u32, u16> shiftStepwise(int type, bool left, int bits, u32 value, u32 count, bool x) {
    // The order is that of bits 3 and 4 of the opcode.
    enum { ARITHMETIC, LOGICAL, THROUGH_X, ROTATE };
    // For 32 bits a plain 1 << bits would be undefined, so the mask is built from the top bit. The
    // bits above the operand are put back at the end.
    const u32 top = 1u << (bits - 1), mask = top | (top - 1), rest = value & ~mask;
    // A count of zero skips the loop: C is then a copy of X for a rotate through X and clear for
    // the others.
    bool c = type == THROUGH_X && x, v = false;
    for (value &= mask; count > 0; --count) {
        const bool sign = value & top;
        c = left ? sign : value & 1;
        // A rotate takes in the bit that just left, a rotate through X the previous X, and an
        // arithmetic right shift repeats the sign. The rest take in 0.
        const bool in = type == ROTATE ? c : type == THROUGH_X ? x : type == ARITHMETIC && !left && sign;
        value = left ? (value << 1 & mask) | in : value >> 1 | (in ? top : 0);
        // V stays set once the sign has changed at any step, even if it changes back. ASL.B of $40
        // by 2 goes to $80, which sets V, then to 0 with C and X set: the flags are $17.
        v |= type == ARITHMETIC && sign != ((value & top) != 0);
        // X follows C, except in a plain rotate, which leaves it alone.
        x = type == ROTATE ? x : c;
    }
    return {rest | value, x << 4 | (value >= top) << 3 | (value == 0) << 2 | v << 1 | c};
}

TEST_F(InstructionTest, EveryShiftByEveryCount) {
    const auto check = [&](int opcode, u32 count) {
        for (const u32 value : {0u, 0x8000'8081u, 0x6A5C'3F42u, 0xFFFF'FFFFu}) {
            // X is set for the last two values and clear for the first two, so both cases occur
            // with zero and nonzero operands or results.
            const bool x = value & 2;
            start({lowWord(opcode)});
            // Bit 8 lies outside the six bits that a register count uses, so it must make no
            // difference.
            cpu.D = {value, 0x100 | count};
            // The stale V or C shows whether the instruction really clears it.
            cpu.SR |= x ? X | V : C;
            step();
            ASSERT_EQ(std::pair(cpu.D[0], lowWord(cpu.SR & 0xFF)),
                      shiftStepwise(opcode >> 3 & 3, opcode & 0x100, 8 << (opcode >> 6 & 3), value, count, x))
                << std::hex << opcode << " on " << value << " by " << count;
        }
    };
    // Two directions, four types and three sizes make 24 forms. Form 13 is odd, so left; 13 / 8 =
    // 1 is a word; 13 / 2 % 4 = 2 is the rotate through X: $E150.
    for (int form = 0; form < 24; ++form) {
        const int opcode = 0xE000 | form % 2 << 8 | form / 8 << 6 | form / 2 % 4 << 3;
        // $0220 takes the count from D1. Counts go beyond the operand size, up to the maximum of
        // 63.
        for (int count = 0; count < 64; ++count)
            check(opcode | 0x0220, count);
        // An immediate count of 8 is encoded as 0.
        for (int count = 1; count <= 8; ++count)
            check(opcode | count % 8 << 9, count);
    }
}

TEST_F(InstructionTest, DecimalArithmeticOnAllValidOperands) {
    // Packs two digits into a byte, so 47 becomes $47.
    const auto packed = [](int number) { return static_cast<u32>(number / 10 * 16 + number % 10); };
    for (const auto& [opcode, sign] : {std::pair<u16, int>{0xC101, 1}, {0x8101, -1}}) {
        // One number encodes both operands and X: 12'345 is destination 45, source 23 and X set.
        for (int all = 0; all < 20'000; ++all) {
            const int destination = all % 100, source = all / 100 % 100, x = all / 10'000;
            // Adding 100 keeps the remainder from being negative. 10 - 20 gives -10 and so 90, and
            // the difference between the two means a borrow.
            const int exact = destination + sign * (source + x), result = (exact + 100) % 100;
            start({opcode});
            cpu.D = {packed(destination), packed(source)};
            // Z is set beforehand because these instructions can clear it but not set it. V is set
            // to show that it gets cleared.
            cpu.SR |= lowWord(x * X | Z | V);
            step();
            ASSERT_EQ(cpu.D[0], packed(result)) << all;
            ASSERT_EQ(cpu.SR & (X | Z | V | C), (exact != result ? X | C : 0) | (result == 0 ? Z : 0)) << all;
        }
    }
}

// Tries every condition with every setting of the four flags through Scc, DBcc and both lengths of
// Bcc. HI is condition 2: it holds when C and Z are clear, so for 0, 2, 8 and 10, which are the
// bits of $0505.
TEST_F(InstructionTest, TheSixteenConditions) {
    // Bit n says whether the condition holds when NZVC is n. Each odd condition is its neighbour's opposite.
    constexpr u16 truth[] = {0xFFFF, 0x0505, 0x5555, 0x0F0F, 0x3333, 0x00FF, 0xCC33, 0x0C03};
    for (int all = 0; all < 256; ++all) {
        const int condition = all / 16, flags = all % 16;
        const bool holds = (truth[condition / 2] >> flags & 1) != condition % 2;
        // The word after the opcode is the displacement of DBcc and Bcc.W. It counts from CODE +
        // 2, so a taken branch ends at $22. Scc leaves it unread.
        const auto pcAfter = [&](int opcode) {
            start({lowWord(opcode | condition << 8), 0x0020});
            cpu.SR |= lowWord(flags);
            // DBcc counts in the low word, so the upper half must stay 1.
            cpu.D[1] = 0x1'0005;
            step();
            return cpu.PC - CODE;
        };
        pcAfter(0x50C0);
        EXPECT_EQ(cpu.D[0], holds ? 0xFF : 0) << "Scc " << all;
        // A condition that holds ends the loop without counting. Otherwise D1 goes down by 1 and,
        // as it is not yet -1, the branch is taken.
        EXPECT_EQ(pcAfter(0x50C9), holds ? 4 : 0x22) << "DBcc " << all;
        EXPECT_EQ(cpu.D[1], holds ? 0x1'0005 : 0x1'0004) << "DBcc " << all;
        // In the Bcc encoding condition 1 is BSR.
        if (condition != 1) {
            EXPECT_EQ(pcAfter(0x6000), holds ? 0x22 : 4) << "Bcc.W " << all;
            EXPECT_EQ(pcAfter(0x6010), holds ? 0x12 : 2) << "Bcc.S " << all;
        }
    }
}

// With predecrement the register mask is reversed: bit 15 is D0 and bit 0 is A7. The lowest
// register still ends at the lowest address.
TEST_F(InstructionTest, MovemSavesAndRestores) {
    start({0x48E7, 0x4081, 0x4C9F, 0x8201}); // movem.l d1/a0/a7,-(a7); movem.w (a7)+,d0/a1/a7
    cpu.D[1] = 0x8001'0002;
    step();
    // The stored A7 is its value from before the instruction.
    EXPECT_EQ(stacked(6), Words({0x8001, 2, 0, DATA, 0, STACK}));
    step();
    // Words are sign-extended to the whole register, for data registers too.
    EXPECT_EQ(cpu.D[0], 0xFFFF'8001);
    EXPECT_EQ(cpu.A[1], 2);
    // The 0 loaded into A7 is lost, as the final address replaces it: STACK - 12 + 6.
    EXPECT_EQ(cpu.A[7], STACK - 6);
}

// The long goes to the odd addresses DATA + 1 to DATA + 7, high byte first, and the even bytes
// stay 0. The word read from DATA + 3 and DATA + 5 leaves the upper half of D1 alone.
TEST_F(InstructionTest, MovepUsesEveryOtherByte) {
    start({0x01C8, 1, 0x0308, 3}); // movep.l d0,1(a0); movep.w 3(a0),d1
    cpu.D = {0x1234'5678, 0xAAAA'AAAA};
    run(40);
    EXPECT_EQ(get(DATA, 4), Words({0x12, 0x34, 0x56, 0x78}));
    EXPECT_EQ(cpu.D[1], 0xAAAA'3456);
}

TEST_F(InstructionTest, ASubroutineWithAStackFrame) {
    start({0x4850, 0x4E90}); // pea (a0); jsr (a0)
    put(DATA, {0x4E56, 0xFFF8, 0x6104, 0x4E5E, 0x4E75, 0x3F3C, 0xFF15, 0x4E77});
    // link a6,#-8; bsr.s inner; unlk a6; rts; inner: move.w #$FF15,-(a7); rtr
    cpu.A[6] = 0x1234'5678;
    run(12 + 16 + 16);
    // From the top of the stack: 8 bytes of locals, the old A6, the return address of JSR, and the
    // address that PEA pushed.
    EXPECT_EQ(stacked(10), Words({0, 0, 0, 0, 0x1234, 0x5678, 0, CODE + 4, 0, DATA}));
    run(20 + 12 + 20 + 12 + 16);
    EXPECT_EQ(cpu.PC, CODE + 4);
    // RTR takes just the low five bits of the popped $FF15, so the supervisor bit and the mask
    // survive.
    EXPECT_EQ(cpu.SR, 0x2715);
    EXPECT_EQ(cpu.A[6], 0x1234'5678);
    // RTS leaves the word pair of PEA on the stack for the caller to remove.
    EXPECT_EQ(cpu.A[7], STACK - 4);
}

} // namespace
} // namespace korvo
