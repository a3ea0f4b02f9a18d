#pragma once

namespace korvo {

/// What a pass of the main loop does. Changed only by setRunState() (machine/control.h).
enum class RunState {
    Stopped = -1,
    Menu = 0,
    Running = 3,
    ResetHeld = 4,      ///< F11 is still down after a reset.
    DebugResetHeld = 5, ///< The same under the debugger.
    DebugRunning = 6,
};

inline RunState runState = RunState::Stopped;
/// Cleared by every change of state, and set by the main loop when it has done the new state's first work.
inline bool runStateEntered = false;

inline bool isEmulating() {
    return runState == RunState::Running || runState == RunState::DebugRunning;
}

} // namespace korvo
