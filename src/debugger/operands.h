// The operands that the disassembler's table puts together into instructions.

#pragma once

#include "base/types.h"

#include <string>

namespace korvo::disasm {

enum class Size { Byte, Word, Long };

/// An instruction on its way through the disassembler.
struct Instruction {
    u32 address; ///< Of the next word to read.
    u16 opcode = 0;
    Size size = Size::Long;

    u16 nextWord();
    u32 nextLong();

    /// `count` bits of the opcode, the lowest of them being bit `low`.
    unsigned field(int low, int count) const { return opcode >> low & ((1u << count) - 1); }
};

/// X is the register that bits 11-9 of the opcode name, and Y that of bits 2-0.
enum class Operand {
    None,
    Empty, ///< A comma with nothing after it.

    Ea,
    EaByte, ///< These two are for mnemonics that don't show their size.
    EaWord,
    MoveDestination,
    MovepAddress,

    Dx,
    Ax,
    AxPostincrement,
    AxPredecrement,
    Dy,
    Ay,
    AyPostincrement,
    AyPredecrement,
    Ccr,
    Sr,
    Usp,
    RegisterList,
    ReversedRegisterList,

    // Numbers in the opcode.
    Opcode,
    QuickCount,
    QuickValue,
    ShiftCount,
    TrapNumber,
    ShortTarget,

    // Numbers in extension words.
    Immediate,
    BitNumber,
    StackOffset,
    StopValue,
    Target,

    // Two operands at once, whose texts are not simply in the order of their words.
    EaAndRegisterList,
    FromControlRegister,
    ToControlRegister,
};

/// Consumes the operand's extension words.
std::string operandText(Operand operand, Instruction& in);

} // namespace korvo::disasm
