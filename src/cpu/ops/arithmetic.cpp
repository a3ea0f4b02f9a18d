// OR, AND, EOR, ADD, SUB and CMP between a register and an operand, with ADDA, SUBA, CMPA and CMPM.

#include "cpu/ops/alu.h"
#include "cpu/ops/timing.h"

namespace korvo::m68k {
namespace {

/// The manual's count for a long operation into a register.
template <Alu OP, Mode M>
constexpr Cycles LONG_CYCLES = (OP == Alu::Cmp || contains(MEMORY_MODES, M) ? 6 : 8) + EA_CYCLES<u32, M>;

/// <ea>,Dn
template <Alu OP, class T, Mode M> void opIntoRegister(Opcode opcode) {
    constexpr Cycles RAW = IS_LONG<T> ? LONG_CYCLES<OP, M> : 4 + EA_CYCLES<T, M>;
    // The address time is charged before the operand is read, so that currentCycle() already
    // includes it at the access. The transfer is charged afterwards.
    charge(roundToGrid(EA_CYCLES<T, M>));
    operateOn<OP, T, DataRegister>(opcode.x(), readOperand<T, M>(opcode.y()));
    charge(TRANSFER_CYCLES<T>);
    endInstruction(RAW, OP == Alu::Cmp && !isOnGrid(RAW) ? Credit::Offer : Credit::Keep);
}

/// Dn,<ea>
template <Alu OP, class T, Mode M> void opFromRegister(Opcode opcode) {
    // Here y is the destination and x the source, the reverse of opIntoRegister(). Only a memory
    // destination has address and read time to charge before it is touched.
    if constexpr (M != DataRegister)
        charge(BUS_CYCLE + roundToGrid(EA_CYCLES<T, M>));
    operateOn<OP, T, M>(opcode.y(), dataRegister<T>(opcode.x()));
    charge(TRANSFER_CYCLES<T>);
    endInstruction();
}

/// ADDA and SUBA
template <Alu OP, class T, Mode M> void opIntoAddress(Opcode opcode) {
    // A word is widened with its sign: 0x8000 becomes 0xFFFF8000. The read comes first, so
    // (A0)+,A0 starts from A0 as the read left it. combine() then keeps the condition codes
    // untouched.
    const u32 source = signExtend(readOperand<T, M>(opcode.y()));
    cpu.A[opcode.x()] = combine<OP>(cpu.A[opcode.x()], source);
    // Korvo's count for a long from d8(An,Xn) is 2 more than the manual's.
    finish<IS_LONG<T> ? LONG_CYCLES<OP, M> + (M == Indexed ? 2 : 0) : 8 + EA_CYCLES<T, M>>();
}

// Compares all 32 bits even for a word: a source of 0xFFFF becomes 0xFFFFFFFF and differs from
// 0x0000FFFF in the register. X survives, as addOrSubtract() does not store it for Cmp.
template <class T, Mode M> void opCmpa(Opcode opcode) {
    constexpr Cycles RAW = 6 + EA_CYCLES<T, M>;
    operateOn<Alu::Cmp, u32, AddressRegister>(opcode.x(), signExtend(readOperand<T, M>(opcode.y())));
    finish<RAW, offeredIfOffGrid(RAW)>();
}

// The source is an argument, so it is read before operateOn() reads the destination. If x and y
// are both A0, at 0x1000, a word compare takes its source from 0x1000 and its destination from
// 0x1002.
template <class T> void opCmpm(Opcode opcode) {
    operateOn<Alu::Cmp, T, PostIncrement>(opcode.x(), readOperand<T, PostIncrement>(opcode.y()));
    finish<4 + 2 * TRANSFER_CYCLES<T>>();
}

template <Alu OP, ModeSet MODES> void assignIntoRegister(const Encoding& encoding) {
    assignSizesAndModes<MODES>(encoding, []<class T, Mode M> { return &opIntoRegister<OP, T, M>; });
}

template <Alu OP, ModeSet MODES> void assignFromRegister(const Encoding& encoding) {
    assignSizesAndModes<MODES>(encoding, []<class T, Mode M> { return &opFromRegister<OP, T, M>; });
}

template <Alu OP, class T> void assignIntoAddress(const Encoding& encoding) {
    assignModes<ALL_MODES>(encoding, []<Mode M> {
        if constexpr (OP == Alu::Cmp)
            return &opCmpa<T, M>;
        else
            return &opIntoAddress<OP, T, M>;
    });
}

} // namespace

// forEachSize() hands out size codes 0 to 2, which leaves 011 and 111 free for the address
// register forms. MEMORY_ALTERABLE leaves the register modes of the 1ss rows to other families,
// such as assignExtendedArithmetic().
void assignArithmetic() {
    assignIntoRegister<Alu::Or, DATA_MODES>("1000 xxx 0ss mmm yyy");
    assignFromRegister<Alu::Or, MEMORY_ALTERABLE>("1000 xxx 1ss mmm yyy");

    assignIntoRegister<Alu::Sub, ALL_MODES>("1001 xxx 0ss mmm yyy");
    assignFromRegister<Alu::Sub, MEMORY_ALTERABLE>("1001 xxx 1ss mmm yyy");
    assignIntoAddress<Alu::Sub, u16>("1001 xxx 011 mmm yyy");
    assignIntoAddress<Alu::Sub, u32>("1001 xxx 111 mmm yyy");

    assignIntoRegister<Alu::Cmp, ALL_MODES>("1011 xxx 0ss mmm yyy");
    assignFromRegister<Alu::Eor, DATA_ALTERABLE>("1011 xxx 1ss mmm yyy");
    assignIntoAddress<Alu::Cmp, u16>("1011 xxx 011 mmm yyy");
    assignIntoAddress<Alu::Cmp, u32>("1011 xxx 111 mmm yyy");
    // EOR has no address register form, so mode 1 is free for CMPM: 0xB308 is CMPM.B (A0)+,(A1)+.
    forEachSize("1011 xxx 1ss 001 yyy", []<class T>(const Encoding& sized) { assign(sized, opCmpm<T>); });

    assignIntoRegister<Alu::And, DATA_MODES>("1100 xxx 0ss mmm yyy");
    assignFromRegister<Alu::And, MEMORY_ALTERABLE>("1100 xxx 1ss mmm yyy");

    assignIntoRegister<Alu::Add, ALL_MODES>("1101 xxx 0ss mmm yyy");
    assignFromRegister<Alu::Add, MEMORY_ALTERABLE>("1101 xxx 1ss mmm yyy");
    assignIntoAddress<Alu::Add, u16>("1101 xxx 011 mmm yyy");
    assignIntoAddress<Alu::Add, u32>("1101 xxx 111 mmm yyy");
}

} // namespace korvo::m68k
