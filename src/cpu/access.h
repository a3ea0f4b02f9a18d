// The CPU's data accesses. Each takes all 32 bits of the address, which a fault stacks, and puts 24 of
// them on the bus. A fault is taken before the call returns, and a read that faulted gives 0.

#pragma once

#include "base/types.h"

namespace korvo::m68k {

/// For u8, u16 and u32. The first region that holds the address answers; without one, all ones.
template <class T> T cpuRead(u32 address);

/// Every region that holds the address takes the value; without one, a bus error.
template <class T> void cpuWrite(u32 address, T value);

/// Takes the bus error that a handler has just asked for, if it has, and says so.
bool cpuCheckBusError(u32 faultAddress);

} // namespace korvo::m68k
