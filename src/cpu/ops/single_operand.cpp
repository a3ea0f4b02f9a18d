// CLR, NEG, NOT, TST, TAS, SWAP and EXT.

#include "cpu/ops/alu.h"
#include "cpu/ops/timing.h"

namespace korvo::m68k {
namespace {

/// The 68000 reads what it is about to clear, and a device register notices.
template <class T, Mode M> void opClr(Opcode opcode) {
    modifyOperand<T, M>(opcode.y(), [](T) { return setLogicFlags<T>(0); });
    finish<modifyCycles<T, M>(IS_LONG<T> ? 8 : 4)>();
}

template <class T, Mode M> void opNeg(Opcode opcode) {
    // NEG is a subtraction from 0, so calculate sets the flags as for any other Sub.
    modifyOperand<T, M>(opcode.y(), [](T value) { return calculate<Alu::Sub, T>(0, value); });
    finish<modifyCycles<T, M>(IS_LONG<T> ? 6 : 4)>();
}

template <class T, Mode M> void opNot(Opcode opcode) {
    modifyOperand<T, M>(opcode.y(), [](T value) { return setLogicFlags(static_cast<T>(~value)); });
    finish<modifyCycles<T, M>(IS_LONG<T> ? 6 : 4)>();
}

/// Staged like the source of a MOVE.
template <class T, Mode M> void opTst(Opcode opcode) {
    constexpr Cycles RAW = 4 + EA_CYCLES<T, M>;
    // Uses the word time even for a long, whose second word is charged after the read. TST.L (An)
    // has a raw count of 12: 4 before the read and 8 after it.
    constexpr Cycles BEFORE_READ = roundToGrid(EA_CYCLES<u16, M>);
    charge(BEFORE_READ);
    setLogicFlags(readOperand<T, M>(opcode.y()));
    charge(roundToGrid(RAW) - BEFORE_READ);
    endInstruction(RAW, keptIfOffGrid(RAW));
}

template <Mode M> void opTas(Opcode opcode) {
    // The flags describe the byte as it was before bit 7 is set, so Z tells the program whether it
    // was 0.
    modifyOperand<u8, M>(opcode.y(), [](u8 value) { return lowByte(setLogicFlags(value) | 0x80); });
    finish<M == DataRegister ? 4 : 14 + EA_CYCLES<u8, M>>();
}

void opSwap(Opcode opcode) {
    cpu.D[opcode.y()] = setLogicFlags(std::rotl(cpu.D[opcode.y()], 16));
    finish<4>();
}

template <class From, class To> void opExt(Opcode opcode) {
    // `To` sets both the width that the flags look at and the part of the register that changes.
    // From u8 to u16, $80 becomes $FF80 and the upper word stays.
    setDataRegister(opcode.y(), setLogicFlags(static_cast<To>(signExtend(dataRegister<From>(opcode.y())))));
    finish<4>();
}

} // namespace

void assignSingleOperands() {
    assignSizesAndModes<DATA_ALTERABLE>("0100 0010 ss mmm yyy", []<class T, Mode M> { return &opClr<T, M>; });
    assignSizesAndModes<DATA_ALTERABLE>("0100 0100 ss mmm yyy", []<class T, Mode M> { return &opNeg<T, M>; });
    assignSizesAndModes<DATA_ALTERABLE>("0100 0110 ss mmm yyy", []<class T, Mode M> { return &opNot<T, M>; });
    assignSizesAndModes<DATA_ALTERABLE>("0100 1010 ss mmm yyy", []<class T, Mode M> { return &opTst<T, M>; });
    assignModes<DATA_ALTERABLE>("0100 1010 11 mmm yyy", []<Mode M> { return &opTas<M>; });
    // Mode 000 is a data register, which PEA and MOVEM do not accept, so SWAP and EXT can use it
    // within their patterns without a clash.
    assign("0100 1000 01 000 yyy", opSwap);
    assign("0100 1000 10 000 yyy", opExt<u8, u16>);
    assign("0100 1000 11 000 yyy", opExt<u16, u32>);
}

} // namespace korvo::m68k
