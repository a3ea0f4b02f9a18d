// MOVE, MOVEA, MOVEQ and EXG.

#include "cpu/ops/operands.h"
#include "cpu/ops/timing.h"

namespace korvo::m68k {
namespace {

/// These sources begin with 2 idle cycles, which can overlap those that ended the previous instruction.
constexpr ModeSet PAIRING_SOURCES = modeSet(PreDecrement, Indexed, PcIndexed);

/// Charged in stages, since this is how programs write to the video registers at an exact cycle.
template <class T, Mode FROM, Mode TO> void opMove(Opcode opcode) {
    if constexpr (contains(PAIRING_SOURCES, FROM))
        takePairingCredit();
    // A long's second word comes a bus cycle after its stamp, so that cycle is charged at the end.
    charge(roundToGrid(EA_CYCLES<T, FROM>) + BUS_CYCLE - TRANSFER_CYCLES<T>);
    const T value = readOperand<T, FROM>(opcode.y());
    charge(roundToGrid(WRITE_EA_CYCLES<T, TO>));
    writeOperand<T, TO>(opcode.x(), value);
    setLogicFlags(value);
    charge(TRANSFER_CYCLES<T>);
    endInstruction(4 + EA_CYCLES<T, FROM> + WRITE_EA_CYCLES<T, TO>, Credit::Clear);
}

template <class T, Mode FROM> void opMovea(Opcode opcode) {
    cpu.A[opcode.x()] = signExtend(readOperand<T, FROM>(opcode.y()));
    finish<4 + EA_CYCLES<T, FROM>>();
}

void opMoveq(Opcode opcode) {
    cpu.D[opcode.x()] = setLogicFlags<u32>(signExtend(lowByte(opcode.word())));
    finish<4>();
}

template <Mode X, Mode Y> void opExg(Opcode opcode) {
    std::swap((X == DataRegister ? cpu.D : cpu.A)[opcode.x()],
              (Y == DataRegister ? cpu.D : cpu.A)[opcode.y()]);
    finish<6, Credit::Offer>();
}

template <class T> void assignMovesOfSize(const Encoding& encoding) {
    forEachMode<DATA_ALTERABLE>([&]<Mode TO> {
        assignModes<ALL_MODES>(encoding.with('d', 'x', TO), []<Mode FROM> { return &opMove<T, FROM, TO>; });
    });
    if constexpr (sizeof(T) > 1) {
        assignModes<ALL_MODES>(encoding.with('d', 'x', AddressRegister),
                               []<Mode FROM> { return &opMovea<T, FROM>; });
    }
}

} // namespace

void assignMoves() {
    assignMovesOfSize<u8>("0001 xxx ddd mmm yyy");
    assignMovesOfSize<u32>("0010 xxx ddd mmm yyy");
    assignMovesOfSize<u16>("0011 xxx ddd mmm yyy");
    assign("0111 xxx 0 dddddddd", opMoveq);
    assign("1100 xxx 1 01000 yyy", opExg<DataRegister, DataRegister>);
    assign("1100 xxx 1 01001 yyy", opExg<AddressRegister, AddressRegister>);
    assign("1100 xxx 1 10001 yyy", opExg<DataRegister, AddressRegister>);
}

} // namespace korvo::m68k
