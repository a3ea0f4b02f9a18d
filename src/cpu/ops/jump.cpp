// Addresses, jumps and stack frames: LEA, PEA, JMP, JSR, RTS, RTR, LINK and UNLK.

#include "cpu/ops/operands.h"
#include "cpu/ops/timing.h"

namespace korvo::m68k {
namespace {

// These read no operand, so the usual address times do not apply. Only the control modes have an entry.
// clang-format off
//                                        (An)      d16 idx  .W  .L d16(PC) idx
constexpr CyclesByMode leaCycles = {0, 0,  4, 0, 0,  8, 16,  8, 12,  8,     12};
constexpr CyclesByMode peaCycles = {0, 0, 12, 0, 0, 16, 20, 16, 20, 16,     20};
constexpr CyclesByMode jmpCycles = {0, 0,  8, 0, 0, 10, 14, 10, 12, 10,     14};
// clang-format on

template <Mode M> u32 controlAddress(Opcode opcode) {
    return effectiveAddress<u32, M>(opcode.y());
}

template <Mode M> void opLea(Opcode opcode) {
    cpu.A[opcode.x()] = controlAddress<M>(opcode);
    finish<cyclesFor(leaCycles, M)>();
}

template <Mode M> void opPea(Opcode opcode) {
    pushLong(controlAddress<M>(opcode));
    finish<cyclesFor(peaCycles, M)>();
}

template <Mode M> void opJmp(Opcode opcode) {
    jumpTo(controlAddress<M>(opcode));
    finish<cyclesFor(jmpCycles, M)>();
}

template <Mode M> void opJsr(Opcode opcode) {
    callSubroutine(controlAddress<M>(opcode));
    finish<cyclesFor(jmpCycles, M) + TRANSFER_CYCLES<u32>>();
}

void opRts(Opcode) {
    jumpTo(pop<u32>());
    finish<16>();
}

void opRtr(Opcode) {
    loadCcr(pop<u16>());
    jumpTo(pop<u32>());
    finish<20>();
}

void opLink(Opcode opcode) {
    pushLong(cpu.A[opcode.y()]);
    cpu.A[opcode.y()] = cpu.A[SP];
    cpu.A[SP] += signExtend(fetchWord());
    finish<16>();
}

void opUnlk(Opcode opcode) {
    cpu.A[SP] = cpu.A[opcode.y()];
    cpu.A[opcode.y()] = pop<u32>();
    finish<12>();
}

} // namespace

void assignJumps() {
    assignModes<CONTROL_MODES>("0100 xxx1 11 mmm yyy", []<Mode M> { return &opLea<M>; });
    assignModes<CONTROL_MODES>("0100 1000 01 mmm yyy", []<Mode M> { return &opPea<M>; });
    assignModes<CONTROL_MODES>("0100 1110 10 mmm yyy", []<Mode M> { return &opJsr<M>; });
    assignModes<CONTROL_MODES>("0100 1110 11 mmm yyy", []<Mode M> { return &opJmp<M>; });
    assign("0100 1110 0101 0yyy", opLink);
    assign("0100 1110 0101 1yyy", opUnlk);
    assign("0100 1110 0111 0101", opRts);
    assign("0100 1110 0111 0111", opRtr);
}

} // namespace korvo::m68k
