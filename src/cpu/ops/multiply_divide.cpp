// MULU, MULS, DIVU and DIVS. `Word` is u16 for the unsigned ones and i16 for the signed.

#include "cpu/exceptions.h"
#include "cpu/ops/operands.h"
#include "cpu/ops/timing.h"

namespace korvo::m68k {
namespace {

constexpr Cycles MUL_BASE_CYCLES = 38;
constexpr Cycles DIVU_BASE_CYCLES = 133;
constexpr Cycles DIVS_BASE_CYCLES = 150;
constexpr Cycles ZERO_DIVIDE_CYCLES = 38;

/// MULU adds once for each 1 in the source, MULS wherever a bit differs from the one below it.
template <class Word> int additions(u16 source) {
    return std::popcount(std::is_signed_v<Word> ? lowWord(source ^ source << 1) : source);
}

template <class Word, Mode M> void opMultiply(Opcode opcode) {
    const u16 source = readOperand<u16, M>(opcode.y());
    const i64 product = i64{dataRegister<Word>(opcode.x())} * static_cast<Word>(source);
    cpu.D[opcode.x()] = setLogicFlags(static_cast<u32>(product));
    chargeRounded(MUL_BASE_CYCLES + 2 * additions<Word>(source) + EA_CYCLES<u16, M>);
    endInstruction(0, Credit::Clear);
}

/// In 64 bits, where $80000000 / -1 is one more quotient that does not fit.
template <class Word> void divide(u32& destination, Word divisor) {
    const i64 dividend = std::is_signed_v<Word> ? i64{signExtend(destination)} : i64{destination};
    const i64 quotient = dividend / divisor;
    if (std::in_range<Word>(quotient)) {
        destination =
            makeLong(static_cast<u16>(dividend % divisor), setLogicFlags(static_cast<u16>(quotient)));
    } else {
        liveFlags.setNZ(false, false);
        liveFlags.v = true;
        liveFlags.c = false;
    }
}

template <class Word, Mode M> void opDivide(Opcode opcode) {
    const auto divisor = static_cast<Word>(readOperand<u16, M>(opcode.y()));
    if (divisor == 0) {
        cpuException(ZERO_DIVIDE);
        return finish<ZERO_DIVIDE_CYCLES + EA_CYCLES<u16, M>>();
    }
    divide(cpu.D[opcode.x()], divisor);
    finish<(std::is_signed_v<Word> ? DIVS_BASE_CYCLES : DIVU_BASE_CYCLES) + EA_CYCLES<u16, M>>();
}

} // namespace

void assignMultiplyAndDivide() {
    assignModes<DATA_MODES>("1000 xxx 011 mmm yyy", []<Mode M> { return &opDivide<u16, M>; });
    assignModes<DATA_MODES>("1000 xxx 111 mmm yyy", []<Mode M> { return &opDivide<i16, M>; });
    assignModes<DATA_MODES>("1100 xxx 011 mmm yyy", []<Mode M> { return &opMultiply<u16, M>; });
    assignModes<DATA_MODES>("1100 xxx 111 mmm yyy", []<Mode M> { return &opMultiply<i16, M>; });
}

} // namespace korvo::m68k
