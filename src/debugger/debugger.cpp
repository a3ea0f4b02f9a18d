/*
 * Runs the machine one instruction at a time, so that the stop conditions in debuggerState can be
 * tested after each. A turn of debugRunFrame() services the scheduler's events, takes a due
 * interrupt, executes an instruction and then looks at the keys and the PC. debugStep() makes one
 * such turn without the tests, and there an interrupt takes the instruction's place.
 */
#include "debugger/debugger.h"

#include "cpu/cpu.h"
#include "host/input.h"
#include "machine/scheduler.h"

#include <algorithm>
#include <bitset>

namespace korvo {
namespace {

/// No instruction is shorter.
constexpr Cycles ONE_INSTRUCTION = 4;

/// Rules out nearly every address by its low bits, so that the list is seldom searched.
class BreakpointFilter {
public:
    BreakpointFilter() {
        for (const u32 address : debuggerState.breakpoints)
            candidates_.set(address % candidates_.size());
    }

    bool stopsAt(u32 address) const {
        // The filter ignores the upper address bits, so it may pass an address that is not in the
        // list but never misses one: $FC1234 and $001234 share bit $1234, and isBreakpoint()
        // decides.
        return candidates_[address % candidates_.size()] && isBreakpoint(address);
    }

private:
    std::bitset<0x1'0000> candidates_;
};

bool breaksOnCurrentEvent() {
    const auto source = static_cast<std::size_t>(scheduler.currentEvent);
    return source < IRQ_SOURCES && debuggerState.breakOnIrq[source];
}

/// The target is used up by being reached.
bool reachNopTarget() {
    // An instruction can step over the exact cycle, so at or past the target counts as reached.
    if (debuggerState.nopTargetCycles <= 0 || cpu.Odometer < debuggerState.nopTargetCycles)
        return false;
    debuggerState.nopTargetCycles = -1;
    return true;
}

DebugOutcome testStopConditions(const BreakpointFilter& breakpoints) {
    if (isHostKeyDown(KEY_F12) || cpu.PC == debuggerState.runToAddress)
        return DebugOutcome::Stop;
    if (isHostKeyDown(KEY_F11))
        return DebugOutcome::ResetKey;
    return reachNopTarget() || breakpoints.stopsAt(cpu.PC) ? DebugOutcome::Stop : DebugOutcome::GoOn;
}

} // namespace

bool isBreakpoint(u32 address) {
    const std::vector<u32>& list = debuggerState.breakpoints;
    return std::ranges::find(list, address & ADDRESS_MASK) != list.end();
}

DebugOutcome debugRunFrame() {
    const BreakpointFilter breakpoints;
    for (Cycles next = serviceEvents(); next != FRAME_COMPLETE; next = serviceEvents()) {
        if (next == SERVICE_AGAIN) {
            cpuServiceInterrupts();
            if (breaksOnCurrentEvent())
                return DebugOutcome::Stop;
            // Taking the interrupt takes time, and so may end the frame.
            next = serviceEvents();
        }
        if (cpuExecute(ONE_INSTRUCTION) != CPU_BUDGET_USED)
            return DebugOutcome::Crash;
        const DebugOutcome outcome = testStopConditions(breakpoints);
        // Taking the interrupt may have completed the frame already; one more instruction has then
        // been run and tested before the return.
        if (outcome != DebugOutcome::GoOn || next == FRAME_COMPLETE)
            return outcome;
    }
    return DebugOutcome::GoOn;
}

void debugStep() {
    if (serviceEvents() == SERVICE_AGAIN)
        cpuServiceInterrupts();
    else
        cpuExecute(ONE_INSTRUCTION);
}

} // namespace korvo
