#include "cpu/opcode_table.h"

#include "cpu/cpu.h"

#include <algorithm>
#include <string_view>

namespace korvo {
namespace m68k {

Encoding::Encoding(const char* pattern) {
    std::ranges::remove_copy(std::string_view(pattern), bits_.rbegin(), ' ');
}

Encoding Encoding::with(char letter, unsigned value) const {
    Encoding narrowed = *this;
    for (char& bit : narrowed.bits_) {
        if (bit == letter) {
            bit = value & 1 ? '1' : '0';
            value >>= 1;
        }
    }
    return narrowed;
}

Encoding Encoding::with(char letter, char registerLetter, Mode mode) const {
    // The modes without a register share mode number 7, and the register field tells them apart.
    constexpr auto SHARED = static_cast<unsigned>(Mode::AbsoluteShort);
    const auto number = static_cast<unsigned>(mode);
    return number < SHARED ? with(letter, number)
                           : with(letter, SHARED).with(registerLetter, number - SHARED);
}

void Encoding::assign(OpcodeHandler handler) const {
    unsigned ones = 0, free = 0;
    for (unsigned bit = 0; bit < bits_.size(); ++bit) {
        if (bits_[bit] != '0')
            (bits_[bit] == '1' ? ones : free) |= 1u << bit;
    }
    unsigned subset = 0;
    do {
        opcodeHandlerTable[ones | subset] = handler;
        subset = (subset - free) & free; // Counts in the free bits alone.
    } while (subset != 0);
}

} // namespace m68k

void cpuBuildOpcodeTable() {
    using namespace m68k;
    if (opcodeHandlerTable.front())
        return;             // It never changes.
    assignIllegalOpcodes(); // All of them, until a family claims its own.
    assignArithmetic();
    assignBitInstructions();
    assignBranches();
    assignExtendedArithmetic();
    assignImmediates();
    assignJumps();
    assignMoves();
    assignMultipleMoves();
    assignMultiplyAndDivide();
    assignShifts();
    assignSingleOperands();
    assignSystemControl();
    assignTraps();
}

} // namespace korvo
