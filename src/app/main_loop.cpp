/*
 * Drives the program one pass at a time: after each pump of the window's events, the handler for
 * the current `runState` draws the menu, runs a frame or waits for a key to be let go. Handlers
 * change state through setRunState(), which takes effect at the next pass. The first pass in a
 * state clears the display.
 */
#include "app/main_loop.h"

#include "capture/screenshot.h"
#include "debugger/debugger.h"
#include "host/display.h"
#include "host/input.h"
#include "machine/control.h"
#include "machine/scheduler.h"
#include "ui/menu.h"

#include <utility>

namespace korvo {
namespace {

using namespace std::chrono_literals;

constexpr const char* CRASH_LOG = "crashLog.txt";

void idle() {
    platform.clock->sleep(10ms);
}

bool firstPassInState() {
    // Reads the flag and sets it in one step, so this is true once until runStateEntered is
    // cleared again.
    return !std::exchange(runStateEntered, true);
}

void resetByKey(RunState whileHeld) {
    resetMachine(isHostKeyDown(KEY_LEFT_SHIFT) || isHostKeyDown(KEY_RIGHT_SHIFT));
    d3dClear();
    setRunState(whileHeld);
}

/// A ROM that crashes at once never gets to a keyboard scan or to the end of a frame. It must neither
/// shut F12 out nor spin.
void resetAfterCrash() {
    resetMachine(true);
    dinputReadKeyboard();
    idle();
}

void menuPass() {
    if (firstPassInState()) {
        d3dClear();
        menuShowPage(menuLastPage);
    }
    if (platform.gui->frameDue()) {
        menuDraw();
        idle();
    } else {
        // Wakes early for an event, so input is not held up by the wait.
        platform.window->waitForEvent(100ms);
    }
}

void runningPass() {
    if (firstPassInState())
        d3dClear();
    // With both keys down, reset wins over the menu.
    if (isHostKeyDown(KEY_F11)) {
        resetByKey(RunState::ResetHeld);
    } else if (isHostKeyDown(KEY_F12)) {
        screenshotCapture();
        setRunState(RunState::Menu);
    } else if (!runFrame()) {
        writeCrashLog(CRASH_LOG);
        resetAfterCrash();
    }
}

void debugRunningPass() {
    if (firstPassInState())
        d3dClear();
    switch (debugRunFrame()) {
    case DebugOutcome::GoOn: break;
    case DebugOutcome::Stop: setRunState(RunState::Menu); break;
    case DebugOutcome::ResetKey: resetByKey(RunState::DebugResetHeld); break;
    case DebugOutcome::Crash:
        resetAfterCrash();
        // resetAfterCrash() has just read the keyboard, so F12 works even if each frame crashes.
        if (isHostKeyDown(KEY_F12))
            setRunState(RunState::Menu);
        break;
    }
}

void resetHeldPass(RunState whenReleased) {
    // No frame runs in this state, so the release of F11 would go unseen without this read.
    // Waiting for it makes one press one reset.
    dinputReadKeyboard();
    if (isHostKeyDown(KEY_F11))
        idle();
    else
        setRunState(whenReleased);
}

} // namespace

void mainLoop() {
    while (!platform.window->pump()) {
        switch (runState) {
        case RunState::Stopped: idle(); break;
        case RunState::Menu: menuPass(); break;
        case RunState::Running: runningPass(); break;
        case RunState::ResetHeld: resetHeldPass(RunState::Running); break;
        case RunState::DebugRunning: debugRunningPass(); break;
        case RunState::DebugResetHeld: resetHeldPass(RunState::DebugRunning); break;
        }
    }
}

} // namespace korvo
