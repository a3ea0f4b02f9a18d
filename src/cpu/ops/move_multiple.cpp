// The moves that make a series of accesses: MOVEM and MOVEP.

#include "cpu/ops/operands.h"
#include "cpu/ops/timing.h"

namespace korvo::m68k {
namespace {

// MOVEM charges for each register as it goes, so that a palette written this way changes colour by colour.
// The count that it records leaves the registers out.

void forEachSetBit(u32 mask, auto visit) {
    for (; mask != 0; mask &= mask - 1)
        visit(static_cast<unsigned>(std::countr_zero(mask)));
}

template <class T> void storeAscending(u32 mask, u32 address) {
    forEachSetBit(mask, [&](unsigned bit) {
        cpuWrite(address, static_cast<T>(anyRegister(bit)));
        address += BYTES<T>;
        charge(TRANSFER_CYCLES<T>);
    });
}

/// Here bit 0 of the mask is A7. Returns the lowest address written.
template <class T> u32 storeDescending(u32 mask, u32 address) {
    forEachSetBit(mask, [&](unsigned bit) {
        address -= BYTES<T>;
        charge(TRANSFER_CYCLES<T>);
        cpuWrite(address, static_cast<T>(anyRegister(15 - bit)));
    });
    return address;
}

/// Returns the address after the last one read.
template <class T> u32 loadAscending(u32 mask, u32 address) {
    forEachSetBit(mask, [&](unsigned bit) {
        anyRegister(bit) = signExtend(cpuRead<T>(address));
        address += BYTES<T>;
        charge(TRANSFER_CYCLES<T>);
    });
    return address;
}

template <class T, Mode M> void opMovemToMemory(Opcode opcode) {
    const u16 mask = fetchWord();
    if constexpr (M == PreDecrement)
        cpu.A[opcode.y()] = storeDescending<T>(mask, cpu.A[opcode.y()]);
    else
        storeAscending<T>(mask, effectiveAddress<T, M>(opcode.y()));
    finish<4 + WRITE_EA_CYCLES<u16, M>>();
}

template <class T, Mode M> void opMovemToRegisters(Opcode opcode) {
    const u16 mask = fetchWord();
    const u32 end = loadAscending<T>(mask, effectiveAddress<T, M>(opcode.y()));
    if (M == PostIncrement)
        cpu.A[opcode.y()] = end;
    finish<8 + EA_CYCLES<u16, M>>();
}

// MOVEP serves 8-bit devices: every other byte, the most significant first.

template <class T> constexpr Cycles MOVEP_CYCLES = 8 + BUS_CYCLE * sizeof(T);

template <class T> void opMovepToMemory(Opcode opcode) {
    u32 address = effectiveAddress<T, Displaced>(opcode.y());
    for (int index = sizeof(T) - 1; index >= 0; --index, address += 2)
        cpuWrite(address, byteOf(cpu.D[opcode.x()], index));
    finish<MOVEP_CYCLES<T>>();
}

template <class T> void opMovepToRegister(Opcode opcode) {
    u32 address = effectiveAddress<T, Displaced>(opcode.y());
    for (int index = sizeof(T) - 1; index >= 0; --index, address += 2)
        cpu.D[opcode.x()] = withByte(cpu.D[opcode.x()], index, cpuRead<u8>(address));
    finish<MOVEP_CYCLES<T>>();
}

template <class T> void assignMultipleMovesOfSize() {
    const auto sized = [](const Encoding& any) { return any.with('s', IS_LONG<T>); };
    assignModes<(CONTROL_MODES & ALTERABLE) | modeSet(PreDecrement)>(
        sized("0100 1000 1s mmm yyy"), []<Mode M> { return &opMovemToMemory<T, M>; });
    assignModes<CONTROL_MODES | modeSet(PostIncrement)>(sized("0100 1100 1s mmm yyy"),
                                                        []<Mode M> { return &opMovemToRegisters<T, M>; });
    assign(sized("0000 xxx1 0s 001 yyy"), opMovepToRegister<T>);
    assign(sized("0000 xxx1 1s 001 yyy"), opMovepToMemory<T>);
}

} // namespace

void assignMultipleMoves() {
    assignMultipleMovesOfSize<u16>();
    assignMultipleMovesOfSize<u32>();
}

} // namespace korvo::m68k
