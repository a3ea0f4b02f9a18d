// BTST, BCHG, BCLR and BSET: on all of a data register, or on one byte of anything else.

#include "cpu/ops/operands.h"
#include "cpu/ops/timing.h"

namespace korvo::m68k {
namespace {

enum class BitOp { Test, Change, Clear, Set };

template <BitOp OP, class T> T testAndAlter(T value, unsigned number) {
    const u32 bit = 1u << number % BITS<T>;
    liveFlags.setNZ(liveFlags.n(), (value & bit) == 0);
    return static_cast<T>(OP == BitOp::Change  ? value ^ bit
                          : OP == BitOp::Clear ? value & ~bit
                                               : value | bit);
}

/// The bit's number comes from a data register or from immediate data.
template <BitOp OP, Mode NUMBER, Mode M> void opBit(Opcode opcode) {
    using T = std::conditional_t<M == DataRegister, u32, u8>;
    const u8 number = readOperand<u8, NUMBER>(opcode.x());
    if constexpr (OP == BitOp::Test) {
        testAndAlter<OP>(readOperand<T, M>(opcode.y()), number);
        finish<EA_CYCLES<u8, NUMBER> + (M == DataRegister ? 6 : 4 + EA_CYCLES<T, M>)>();
    } else {
        modifyOperand<T, M>(opcode.y(), [number](T value) { return testAndAlter<OP>(value, number); });
        finish<EA_CYCLES<u8, NUMBER> + modifyCycles<T, M>(8)>(); // BCLR too, and whatever the bit.
    }
}

template <Mode NUMBER> void assignBitOps(const Encoding& encoding) {
    forEachIndex<4>([&]<unsigned OP> {
        assignModes<BitOp{OP} == BitOp::Test ? DATA_MODES : DATA_ALTERABLE>(
            encoding.with('o', OP), []<Mode M> { return &opBit<BitOp{OP}, NUMBER, M>; });
    });
}

} // namespace

void assignBitInstructions() {
    assignBitOps<DataRegister>("0000 xxx1 oo mmm yyy");
    assignBitOps<Immediate>("0000 1000 oo mmm yyy");
}

} // namespace korvo::m68k
