// What instructions cost on the ST, whose memory serves the CPU only every fourth cycle.
//
// An instruction has a raw count, as a rule the manual's. Most charge it after their accesses, rounded up
// to the grid. The commonest charge in stages, each rounded by itself, so that their accesses carry a later
// stamp.
//
// Two instructions that each waste 2 cycles can share a step of the grid, in two ways. One may leave a
// pairing credit, which a MOVE that starts with idle cycles or a taken word branch gets back. And a taken
// Bcc.S gets back the odd cycles of the last raw count recorded.

#pragma once

#include "cpu/exec_state.h"
#include "cpu/flags.h"
#include "cpu/modes.h"

namespace korvo::m68k {

constexpr bool isOnGrid(Cycles cycles) {
    return cycles % BUS_CYCLE == 0;
}

constexpr Cycles roundToGrid(Cycles cycles) {
    return (cycles + BUS_CYCLE - 1) & -BUS_CYCLE;
}

using CyclesByMode = std::array<Cycles, MODE_COUNT>;

constexpr Cycles cyclesFor(const CyclesByMode& table, Mode mode) {
    return table[static_cast<unsigned>(mode)];
}

inline constexpr CyclesByMode wordAddressCycles = {0, 0, 4, 4, 6, 8, 10, 8, 12, 8, 10, 4};

/// The manual's effective address time: forming the address and reading the operand.
template <class T, Mode M>
inline constexpr Cycles EA_CYCLES = cyclesFor(wordAddressCycles, M) +
                                    (IS_LONG<T> && M != DataRegister && M != AddressRegister ? 4 : 0);

/// A write to -(An) does not wait for the decrement.
template <class T, Mode M>
inline constexpr Cycles WRITE_EA_CYCLES = EA_CYCLES<T, M == PreDecrement ? Indirect : M>;

/// One bus cycle for each word of an operand.
template <class T> inline constexpr Cycles TRANSFER_CYCLES = IS_LONG<T> ? 8 : 4;

/// The count of an instruction that changes one operand in place, given its count on a data register.
template <class T, Mode M> constexpr Cycles modifyCycles(Cycles onRegister) {
    return M == DataRegister ? onRegister : 4 + EA_CYCLES<T, M> + TRANSFER_CYCLES<T>;
}

/// What an instruction does with the pairing credit.
enum class Credit { Keep, Clear, Offer };

/// The general rule: an instruction that fills its last step of the grid parts its neighbours.
constexpr Credit keptIfOffGrid(Cycles raw) {
    return isOnGrid(raw) ? Credit::Clear : Credit::Keep;
}

constexpr Credit offeredIfOffGrid(Cycles raw) {
    return isOnGrid(raw) ? Credit::Clear : Credit::Offer;
}

inline void takePairingCredit() {
    exec.cyclesRemaining += exec.pairingCredit;
}

/// Charges, and waits for the grid.
inline void chargeRounded(Cycles cycles) {
    exec.cyclesRemaining = (exec.cyclesRemaining - cycles) & -BUS_CYCLE;
}

/// The last step of an instruction that leaves its neighbours to pair as if it were not there.
inline void endInstruction() {
    exec.ioAccessMade = false;
}

/// The last step of any other.
inline void endInstruction(Cycles raw, Credit credit) {
    endInstruction();
    exec.lastInstructionCycles = static_cast<u8>(raw);
    if (credit != Credit::Keep)
        exec.pairingCredit = credit == Credit::Offer ? BUS_CYCLE : 0;
}

/// Ends an instruction that has charged nothing so far.
template <Cycles RAW, Credit CREDIT = keptIfOffGrid(RAW)> void finish() {
    if constexpr (isOnGrid(RAW))
        charge(RAW);
    else
        chargeRounded(RAW);
    endInstruction(RAW, CREDIT);
}

} // namespace korvo::m68k
