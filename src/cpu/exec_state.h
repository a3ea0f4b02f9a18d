// What the CPU keeps beside its context while a slice runs. Like everything in korvo::m68k, it is private
// to cpu/.

#pragma once

#include "cpu/cpu.h"

namespace korvo::m68k {

/// Why the run loop must do more than go on to the next instruction.
enum class Detour : u8 { None, AfterSrChange, ExitAtReset };

/// No even PC equals it.
inline constexpr u32 NO_PREFETCH = 0xFFFF'FFFF;

struct CpuExecState {
    // The loop looks at nothing but cyclesRemaining. Whatever wants its attention after the current
    // instruction brings that to 0, by moving the rest to deferredCycles or by cutting sliceBudget.
    i64 sliceBudget = 0;
    i64 cyclesRemaining = 0;
    i64 deferredCycles = 0;

    // The fetch region in use. The PC is fetchLow + fetchPosition, also when it has left the region.
    const u8* fetchBase = nullptr;
    u32 fetchLow = 0;           ///< With the PC's top byte.
    std::size_t fetchLimit = 0; ///< A whole word can be read at any position below it.
    std::size_t fetchPosition = 0;

    u32 prefetchAddress = NO_PREFETCH;
    u32 prefetchWords = 0;

    // What every instruction leaves behind. Side by side in four bytes, they cost it one store.
    bool ioAccessMade = false;
    u8 lastInstructionCycles = 0; ///< Before rounding.
    u16 pairingCredit = 0;

    Detour detour = Detour::None;
    bool running = false;
    bool busErrorPending = false;
    bool tracePending = false;
    bool stackingFault = false; ///< The frame of a bus or address error is being written.
    bool doubleFault = false;
};

inline CpuExecState exec;

inline void charge(Cycles cycles) {
    exec.cyclesRemaining -= cycles;
}

/// The time that the slice has reached. It wraps like a counter if nobody rebases the Odometer.
inline Cycles currentCycle() {
    return static_cast<Cycles>(cpu.Odometer + exec.sliceBudget - exec.cyclesRemaining - exec.deferredCycles);
}

/// Brings the run loop out of its stride after this instruction, without shortening the slice.
inline void deferRemainingCycles() {
    exec.deferredCycles += exec.cyclesRemaining;
    exec.cyclesRemaining = 0;
}

} // namespace korvo::m68k
