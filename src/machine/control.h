// The switches of the machine as a whole: power, reset, run and stop.

#pragma once

#include "base/file.h"
#include "host/run_state.h"

namespace korvo {

/// Gives the memory, the CPU, every chip and the scheduler the state that they have when the program starts,
/// with RAMSize applied and no ROM loaded. The settings, the ROM list and drive A stay as they are.
/// False when the host has no room for the machine block.
bool machinePowerOn();

/// A cold reset clears the RAM and a warm one keeps it. The frame's timing runs on through both.
void resetMachine(bool clearRam);
/// The reset line, which the RESET instruction pulls too.
void resetPeripherals();

/// Starts or stops sound and input with the state. Without a TOS, a state that would run becomes Menu.
void setRunState(RunState state);

/// Writes down the CPU's registers, or nothing when the file cannot be written.
void writeCrashLog(const Path& path);

} // namespace korvo
