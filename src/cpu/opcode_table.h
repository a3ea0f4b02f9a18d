// One handler for each of the 65,536 opcodes. A family of instructions is a template over operation, size
// and addressing mode, and says here which bit patterns its instances serve.

#pragma once

#include "base/bits.h"
#include "cpu/modes.h"

#include <array>
#include <utility>

namespace korvo::m68k {

struct Opcode {
    u32 currentOpcodeWords; ///< As they lie in host memory: the opcode is the low half.

    u16 word() const { return lowWord(currentOpcodeWords); }
    /// The word after the opcode, as it was when the two were prefetched.
    u16 nextWord() const { return highWord(currentOpcodeWords); }
    /// Bits 2-0: the register of the effective address.
    unsigned y() const { return currentOpcodeWords & 7; }
    /// Bits 11-9: the other register.
    unsigned x() const { return currentOpcodeWords >> 9 & 7; }
};

using OpcodeHandler = void (*)(Opcode);

inline std::array<OpcodeHandler, 0x1'0000> opcodeHandlerTable;

/// A set of opcodes, written as in the manual: "0100 0110 ss eeeeee". A letter is a bit that may be anything.
class Encoding {
public:
    Encoding(const char* pattern);

    /// The part of the set in which the bits marked `letter` hold `value`.
    Encoding with(char letter, unsigned value) const;
    /// The part in which the bits marked `letter` name a mode, and those marked `registerLetter` suit it.
    Encoding with(char letter, char registerLetter, Mode mode) const;

    void assign(OpcodeHandler handler) const;

private:
    std::array<char, 16> bits_{}; ///< Bit 0 first.
};

/// Calls `visit.operator()<I>()` for each I below COUNT.
template <unsigned COUNT> void forEachIndex(auto visit) {
    [&]<unsigned... I>(std::integer_sequence<unsigned, I...>) {
        (visit.template operator()<I>(), ...);
    }
    (std::make_integer_sequence<unsigned, COUNT>());
}

template <ModeSet MODES> void forEachMode(auto visit) {
    forEachIndex<MODE_COUNT>([&]<unsigned I> {
        if constexpr (contains(MODES, Mode{I}))
            visit.template operator()<Mode{I}>();
    });
}

/// Calls `visit.operator()<T>(encoding)` for each size, with its code in the bits marked s.
void forEachSize(const Encoding& encoding, auto visit) {
    visit.template operator()<u8>(encoding.with('s', 0));
    visit.template operator()<u16>(encoding.with('s', 1));
    visit.template operator()<u32>(encoding.with('s', 2));
}

inline void assign(const Encoding& encoding, OpcodeHandler handler) {
    encoding.assign(handler);
}

/// Assigns `handlerFor.operator()<M>()` for each mode, whose place is marked "mmm yyy".
template <ModeSet MODES> void assignModes(const Encoding& encoding, auto handlerFor) {
    forEachMode<MODES>(
        [&]<Mode M> { assign(encoding.with('m', 'y', M), handlerFor.template operator()<M>()); });
}

/// Assigns `handlerFor.operator()<T, M>()` for each size and mode. An address register has no bytes.
template <ModeSet MODES> void assignSizesAndModes(const Encoding& encoding, auto handlerFor) {
    forEachSize(encoding, [&]<class T>(const Encoding& sized) {
        assignModes<sizeof(T) == 1 ? MODES & DATA_MODES : MODES>(
            sized, [&]<Mode M> { return handlerFor.template operator()<T, M>(); });
    });
}

// The families, each in its file in ops/.

void assignIllegalOpcodes();
void assignArithmetic();
void assignBitInstructions();
void assignBranches();
void assignExtendedArithmetic();
void assignImmediates();
void assignJumps();
void assignMoves();
void assignMultipleMoves();
void assignMultiplyAndDivide();
void assignShifts();
void assignSingleOperands();
void assignSystemControl();
void assignTraps();

} // namespace korvo::m68k
