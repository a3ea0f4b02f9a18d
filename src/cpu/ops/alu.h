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

template <Alu OP, class T> T addOrSubtract(T destination, T source) {
    using Signed = std::make_signed_t<T>;
    const auto a = static_cast<Signed>(destination), b = static_cast<Signed>(source);
    Signed result;
    liveFlags.v =
        OP == Alu::Add ? __builtin_add_overflow(a, b, &result) : __builtin_sub_overflow(a, b, &result);
    liveFlags.c = (OP == Alu::Add ? static_cast<T>(result) : destination) < source;
    liveFlags.result = result;
    if constexpr (OP != Alu::Cmp)
        liveFlags.x = liveFlags.c;
    return static_cast<T>(result);
}

/// The result, with the flags set from it.
template <Alu OP, class T> T calculate(T destination, T source) {
    if constexpr (OP == Alu::Or || OP == Alu::And || OP == Alu::Eor)
        return setLogicFlags(combine<OP>(destination, source));
    else
        return addOrSubtract<OP>(destination, source);
}

/// Applies the operation to a destination operand. A comparison only reads it.
template <Alu OP, class T, Mode M> void operateOn(unsigned reg, T source) {
    if constexpr (OP == Alu::Cmp)
        calculate<OP>(readOperand<T, M>(reg), source);
    else
        modifyOperand<T, M>(reg, [source](T destination) { return calculate<OP>(destination, source); });
}

} // namespace korvo::m68k
