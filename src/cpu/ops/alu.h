// The six two-operand operations and their condition codes.

#pragma once

#include "cpu/ops/operands.h"

namespace korvo::m68k {

enum class Alu { Or, And, Eor, Add, Sub, Cmp };

/// The bare result, without flags.
template <Alu OP, class T> T combine(T destination, T source) {
    switch (OP) {
    case Alu::Or: return destination | source;
    case Alu::And: return destination & source;
    case Alu::Eor: return destination ^ source;
    case Alu::Add: return static_cast<T>(destination + source);
    default: return static_cast<T>(destination - source);
    }
}

/// Whether the sum or the difference does not fit in T: the carry if T is unsigned, else the overflow.
template <Alu OP, class T> bool overflows(T destination, T source) {
    T result;
    return OP == Alu::Add ? __builtin_add_overflow(destination, source, &result)
                          : __builtin_sub_overflow(destination, source, &result);
}

/// The result, with the flags set from it.
template <Alu OP, class T> T calculate(T destination, T source) {
    using Signed = std::make_signed_t<T>;
    const T result = combine<OP>(destination, source);
    if constexpr (OP == Alu::Or || OP == Alu::And || OP == Alu::Eor)
        return setLogicFlags(result);
    liveFlags.result = signExtend(result);
    liveFlags.v = overflows<OP>(static_cast<Signed>(destination), static_cast<Signed>(source));
    liveFlags.c = overflows<OP>(destination, source);
    if constexpr (OP != Alu::Cmp)
        liveFlags.x = liveFlags.c;
    return result;
}

/// Applies the operation to a destination operand. A comparison only reads it.
template <Alu OP, class T, Mode M> void operateOn(unsigned reg, T source) {
    if constexpr (OP == Alu::Cmp)
        calculate<OP>(readOperand<T, M>(reg), source);
    else
        modifyOperand<T, M>(reg, [source](T destination) { return calculate<OP>(destination, source); });
}

} // namespace korvo::m68k
