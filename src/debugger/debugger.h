// The debugger's state, and the run of the machine under its stop conditions.
//
// Under the debugger the scheduler and the CPU take turns at every instruction. The conditions are tested
// after the instruction, so a run always leaves the breakpoint that it starts at.

#pragma once

#include "base/types.h"

#include <array>
#include <optional>

namespace korvo {

inline constexpr std::size_t MAX_BREAKPOINTS = 256;
/// The scheduler's events that raise an interrupt: all but the frame end.
inline constexpr std::size_t IRQ_SOURCES = 8;

enum class DebuggerPanel { Disassembly, Memory };

/// Addresses keep all 32 bits and wrap around; only the breakpoints are cut to the 24 that reach the bus.
struct DebuggerState {
    /// In the order in which they were set, at most MAX_BREAKPOINTS. Nothing derived from the list outlives
    /// a call of debugRunFrame(), so it may simply be replaced.
    std::vector<u32> breakpoints;
    std::array<bool, IRQ_SOURCES> breakOnIrq{}; ///< By SchedEvent.
    std::optional<u32> runToAddress;
    Cycles nopTargetCycles = -1; ///< When above 0, a cycle of the frame to stop at, once.

    DebuggerPanel focus = DebuggerPanel::Disassembly;
    u32 disasmTop = 0;
    u32 disasmEnd = 0; ///< The address after the last line.
    u32 memoryTop = 0;
    u32 memoryCursor = 0;
    u8 nibblePhase = 0; ///< 1 when the next digit typed is the byte's second.
};

inline DebuggerState debuggerState;

bool isBreakpoint(u32 address);

enum class DebugOutcome {
    GoOn,     ///< The frame has ended.
    Stop,     ///< F12 or a stop condition: back to the menu.
    ResetKey, ///< F11 is down.
    Crash,    ///< The CPU has stopped, which only a reset mends.
};

/// Runs instruction by instruction for the rest of the frame at most. Resets and changes of the run state
/// are left to the caller.
DebugOutcome debugRunFrame();

/// Runs one instruction, or takes the interrupt that is due in its place.
void debugStep();

} // namespace korvo
