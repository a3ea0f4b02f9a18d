// Arithmetic with the X flag, for numbers longer than a register: ADDX, SUBX and NEGX in binary, and ABCD,
// SBCD and NBCD in decimal.

#include "cpu/ops/alu.h"
#include "cpu/ops/timing.h"

namespace korvo::m68k {
namespace {

/// Z is only ever cleared, so that after a chain of these it speaks for the whole number.
template <class T> T setExtendedFlags(T result, bool carry, bool overflow) {
    // The old Z is read before setNZ() overwrites it. A result of 0 keeps it, so a chain must
    // start with Z set.
    liveFlags.setNZ(signExtend(result) < 0, liveFlags.z() && result == 0);
    liveFlags.v = overflow;
    liveFlags.c = liveFlags.x = carry;
    return result;
}

// Works in 64 bits, where even 0xFF + X does not wrap, once on the unsigned and once on the signed
// values. If the truncated result differs from the exact one, that is a carry or an overflow. As
// bytes, 0x7F + 0 + 1 gives 0x80: 128 fits unsigned, but not signed, so V is set and C is clear.
template <Alu OP, class T> T binaryExtended(T destination, T source) {
    const auto exact = [](i64 a, i64 b) { return combine<OP>(a, b + liveFlags.x); };
    const i64 asUnsigned = exact(destination, source);
    const i64 asSigned = exact(signExtend(destination), signExtend(source));
    const auto result = static_cast<T>(asUnsigned);
    return setExtendedFlags(result, asUnsigned != result, asSigned != signExtend(result));
}

// The decimal operations work in binary, then correct each digit that carried or went past 9.

constexpr int LOW_CORRECTION = 0x06, HIGH_CORRECTION = 0x60, LARGEST_DECIMAL = 0x99;

int lowDigit(int value) {
    return value & 0x0F;
}

u8 addDecimal(u8 destination, u8 source) {
    const int sum = destination + source + liveFlags.x;
    // The digits are added again because the sum can hide their carry: 0x49 + 0x49 is 0x92, whose
    // low digit 2 looks valid, yet it needs the 6 to become 0x98.
    const bool correctLow = lowDigit(destination) + lowDigit(source) + liveFlags.x > 9;
    const bool carry = sum > LARGEST_DECIMAL;
    return setExtendedFlags(lowByte(sum + correctLow * LOW_CORRECTION + carry * HIGH_CORRECTION), carry,
                            false);
}

u8 subtractDecimal(u8 destination, u8 source) {
    const int difference = destination - source - liveFlags.x;
    // Borrowing from the high digit takes 16 where decimal wants 10: 0x42 - 0x17 is 0x2B, less 6
    // is 0x25.
    const bool correctLow =
        lowDigit(destination) < lowDigit(source) + liveFlags.x || lowDigit(difference) > 9;
    const bool correctHigh = difference < 0 || difference > LARGEST_DECIMAL;
    const int result = difference - correctLow * LOW_CORRECTION - correctHigh * HIGH_CORRECTION;
    // With decimal digits, correctHigh alone decides the borrow. The test of result matters for
    // digits above 9: 0x10 - 0x0F is 1, and the low correction takes it to -5.
    return setExtendedFlags(lowByte(result), correctHigh || result < 0, false);
}

template <class T> using ExtendedOperation = T (*)(T destination, T source);

/// Dy,Dx or -(Ay),-(Ax)
template <class T, ExtendedOperation<T> OPERATION, Mode M, Cycles RAW> void opExtended(Opcode opcode) {
    // The source is read first. If both registers are A0, at 0x1004, a word operation takes its
    // source from 0x1002 and its destination from 0x1000.
    const T source = readOperand<T, M>(opcode.y());
    modifyOperand<T, M>(opcode.x(), [source](T destination) { return OPERATION(destination, source); });
    finish<RAW>();
}

template <class T, Mode M> void opNegx(Opcode opcode) {
    modifyOperand<T, M>(opcode.y(), [](T value) { return binaryExtended<Alu::Sub, T>(0, value); });
    finish<modifyCycles<T, M>(IS_LONG<T> ? 6 : 4)>();
}

// The ten's complement: with X clear, 0x25 becomes 0x75 with a borrow, while 0 stays 0 without
// one.
template <Mode M> void opNbcd(Opcode opcode) {
    modifyOperand<u8, M>(opcode.y(), [](u8 value) { return subtractDecimal(0, value); });
    finish<modifyCycles<u8, M>(6)>();
}

template <class T, ExtendedOperation<T> OPERATION, Cycles ON_REGISTERS>
void assignPair(const Encoding& encoding) {
    // The m bit is no mode number: 1 means -(An) here. Its three transfers are two reads and a
    // write.
    assign(encoding.with('m', 0), opExtended<T, OPERATION, DataRegister, ON_REGISTERS>);
    assign(encoding.with('m', 1), opExtended<T, OPERATION, PreDecrement, 6 + 3 * TRANSFER_CYCLES<T>>);
}

template <Alu OP> void assignBinary(const Encoding& encoding) {
    forEachSize(encoding, []<class T>(const Encoding& sized) {
        assignPair<T, binaryExtended<OP, T>, IS_LONG<T> ? 8 : 4>(sized);
    });
}

} // namespace

void assignExtendedArithmetic() {
    assignBinary<Alu::Sub>("1001 xxx 1ss 00m yyy");
    assignBinary<Alu::Add>("1101 xxx 1ss 00m yyy");
    assignPair<u8, subtractDecimal, 6>("1000 xxx 100 00m yyy");
    assignPair<u8, addDecimal, 6>("1100 xxx 100 00m yyy");
    assignSizesAndModes<DATA_ALTERABLE>("0100 0000 ss mmm yyy",
                                        []<class T, Mode M> { return &opNegx<T, M>; });
    assignModes<DATA_ALTERABLE>("0100 1000 00 mmm yyy", []<Mode M> { return &opNbcd<M>; });
}

} // namespace korvo::m68k
