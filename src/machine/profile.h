// Where the host's time goes, by its monotonic clock. The averages change about once a second.

#pragma once

#include "base/types.h"

#include <string>

namespace korvo {

struct ProfileTimer {
    u32 startTicks = 0;
    float averageMs = 0; ///< Of the last full round of intervals.
    float sumTicks = 0;
    i32 samples = 0;
};

struct ProfileState {
    ProfileTimer profileTotal; ///< A frame without its sound.
    ProfileTimer profileGraphics;
    ProfileTimer profileSound;
    u32 profileTicksPerMs = 1'000'000;
};

inline ProfileState profile;

/// Measures profileTicksPerMs, sleeping for a second.
void profileCalibrate();

void profileStart(ProfileTimer& timer);
void profileStop(ProfileTimer& timer);

/// Milliseconds a frame: total, CPU, graphics, sound.
std::string profileLine();

} // namespace korvo
