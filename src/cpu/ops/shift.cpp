// The shifts and rotates. They are worked out in 64 bits, where every count up to 63 is a plain shift.

#include "cpu/ops/operands.h"
#include "cpu/ops/timing.h"

namespace korvo::m68k {
namespace {

/// The opcode's two type bits, then its direction bit.
enum class Shift : unsigned { Asr, Asl, Lsr, Lsl, Roxr, Roxl, Ror, Rol };

// Must equal the number of entries in Shift, since assignShifts turns each index below it into
// one.
constexpr unsigned SHIFT_KINDS = 8;

template <class T> struct Shifted {
    T value;
    bool carry; ///< The last bit to leave.
};

// Bit BITS<T> of the wide result is the last one pushed out of the top. The byte $81 shifted left
// by 1 gives $102: value $02, carry set.
template <class T> Shifted<T> splitAboveTop(u64 wide) {
    return {static_cast<T>(wide), (wide >> BITS<T> & 1) != 0};
}

// The count must be at least 1, since the carry is the bit at count - 1. A sign-extended argument
// brings in copies of its sign at the top, an unsigned one brings in zeros.
template <class T> Shifted<T> shiftRight(i64 wide, unsigned count) {
    return {static_cast<T>(wide >> count), (wide >> (count - 1) & 1) != 0};
}

/// X is one more bit of the ring, above the top one.
template <class T> Shifted<T> rotateThroughX(T value, unsigned count, bool left) {
    constexpr unsigned RING = BITS<T> + 1;
    // Right by n is left by RING - n: in a byte's ring of 9 bits, 1 right is 8 left. A count of 9
    // gives 0 or 9 steps, and both leave the ring as it was, so the carry is then X itself.
    const unsigned steps = left ? count % RING : RING - count % RING;
    const u64 ring = u64{liveFlags.x} << BITS<T> | value;
    return splitAboveTop<T>(ring << steps | ring >> (RING - steps));
}

template <class T> Shifted<T> rotate(T value, unsigned count, bool left) {
    const T result =
        left ? std::rotl(value, static_cast<int>(count)) : std::rotr(value, static_cast<int>(count));
    // The last bit to move has come round to the other end, so the result still holds it, even
    // after a whole turn such as 8 on a byte.
    return {result, left ? (result & 1) != 0 : signExtend(result) < 0};
}

template <Shift OP, class T> Shifted<T> shifted(T value, unsigned count) {
    if constexpr (OP == Shift::Asl || OP == Shift::Lsl)
        return splitAboveTop<T>(u64{value} << count);
    else if constexpr (OP == Shift::Asr)
        return shiftRight<T>(signExtend(value), count);
    else if constexpr (OP == Shift::Lsr)
        return shiftRight<T>(value, count);
    else if constexpr (OP == Shift::Roxl || OP == Shift::Roxr)
        return rotateThroughX(value, count, OP == Shift::Roxl);
    else
        return rotate(value, count, OP == Shift::Rol);
}

/// For a count of 1 to 63.
template <Shift OP, class T> T shift(T value, unsigned count) {
    const auto [result, carry] = shifted<OP>(value, count);
    setLogicFlags(result);
    liveFlags.c = carry;
    // The plain rotates leave X alone.
    if constexpr (OP != Shift::Rol && OP != Shift::Ror)
        liveFlags.x = carry;
    // The byte $40 shifted left by 1 is $80, and -128 >> 1 gives -64 rather than 64, so V is set.
    if constexpr (OP == Shift::Asl) // The sign changed on the way if shifting back does not undo it.
        liveFlags.v = i64{signExtend(result)} >> count != signExtend(value);
    return result;
}

template <class T> constexpr Cycles BASE_CYCLES = IS_LONG<T> ? 8 : 6;

/// #COUNT,Dy
template <Shift OP, class T, unsigned COUNT> void opShiftReg(Opcode opcode) {
    // A word shifted by 2 has a raw count of 10, so it is charged 12 and leaves a pairing credit.
    constexpr Cycles RAW = BASE_CYCLES<T> + 2 * COUNT;
    setDataRegister(opcode.y(), shift<OP>(dataRegister<T>(opcode.y()), COUNT));
    finish<RAW, offeredIfOffGrid(RAW)>();
}

/// Dx,Dy. It pairs by its base count alone.
template <Shift OP, class T> void opShiftReg(Opcode opcode) {
    const unsigned count = cpu.D[opcode.x()] % 64;
    const T value = dataRegister<T>(opcode.y());
    // shift() cannot take a count of 0. The register and X stay as they are, and C is cleared,
    // except that the rotates through X copy X into it.
    if (count == 0) {
        setLogicFlags(value);
        liveFlags.c = (OP == Shift::Roxl || OP == Shift::Roxr) && liveFlags.x;
        return finish<BASE_CYCLES<T>>();
    }
    setDataRegister(opcode.y(), shift<OP>(value, count));
    chargeRounded(BASE_CYCLES<T> + 2 * static_cast<Cycles>(count));
    endInstruction(BASE_CYCLES<T>, offeredIfOffGrid(BASE_CYCLES<T>));
}

template <Shift OP, Mode M> void opShiftMem(Opcode opcode) {
    modifyOperand<u16, M>(opcode.y(), [](u16 value) { return shift<OP>(value, 1); });
    finish<8 + EA_CYCLES<u16, M>>();
}

template <Shift OP> void assignShift() {
    const auto encoding = [](const Encoding& any) {
        // Roxl is 5, for example, which gives type 2 and direction 1.
        return any.with('t', static_cast<unsigned>(OP) / 2).with('d', static_cast<unsigned>(OP) % 2);
    };
    forEachSize(encoding("1110 xxx d ss r tt yyy"), []<class T>(const Encoding& sized) {
        assign(sized.with('r', 1), opShiftReg<OP, T>);
        // A count field of 0 stands for 8.
        forEachIndex<8>([&]<unsigned FIELD> {
            constexpr unsigned COUNT = FIELD == 0 ? 8 : FIELD;
            assign(sized.with('r', 0).with('x', FIELD), opShiftReg<OP, T, COUNT>);
        });
    });
    assignModes<MEMORY_ALTERABLE>(encoding("1110 0tt d 11 mmm yyy"),
                                  []<Mode M> { return &opShiftMem<OP, M>; });
}

} // namespace

void assignShifts() {
    forEachIndex<SHIFT_KINDS>([]<unsigned OP> { assignShift<Shift{OP}>(); });
}

} // namespace korvo::m68k
