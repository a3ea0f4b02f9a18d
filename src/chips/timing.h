#pragma once

#include "base/types.h"

namespace korvo {

/// Every frame has this shape, also when the ST selects 60 Hz.
inline constexpr Cycles CYCLES_PER_LINE = 512;
inline constexpr i32 LINES_PER_FRAME = 313;
inline constexpr Cycles CYCLES_PER_FRAME = CYCLES_PER_LINE * LINES_PER_FRAME;

/// No time of a running machine lies outside these two; a snapshot's times are clamped to them. Both are
/// further off than the longest blit lasts.
inline constexpr Cycles EARLIEST_TIME = -(1 << 25);
inline constexpr Cycles LATEST_TIME = 1 << 28;

/// The time of a recurring event as the next frame counts it. An event can fall behind without end: it may
/// recur faster than the CPU finishes instructions, or wait through blit after blit. What lies before
/// EARLIEST_TIME is therefore given up, in whole periods so that the phase holds.
constexpr Cycles rebaseRecurring(Cycles time, Cycles period) {
    const Cycles rebased = time - CYCLES_PER_FRAME;
    return rebased >= EARLIEST_TIME ? rebased
                                    : EARLIEST_TIME + period - 1 - (EARLIEST_TIME - 1 - rebased) % period;
}

} // namespace korvo
