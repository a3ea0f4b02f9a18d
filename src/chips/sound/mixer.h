// Adds the YM2149, the drive's noises and the DMA sound into a frame's output, as the settings ask, and
// softens the sum with a low-pass filter. No source is scaled; only the final clamp bounds them.
//
// At the end of a frame: soundEndFrame(), mixSound() for each listener, soundStartFrame().

#pragma once

#include "base/types.h"

#include <array>

namespace korvo {

inline constexpr i32 MAX_MIX_SAMPLES = 4096;

struct Mixer {
    std::array<i32, MAX_MIX_SAMPLES> mixBuffer{};
    std::array<i16, MAX_MIX_SAMPLES> soundOutBuffer{};
    i32 scopeSampleCount = 0;           ///< The length of the last mix.
    std::array<i32, 2> filterHistory{}; ///< The filter's last two inputs, the older first.
};

inline Mixer mixer;

/// Puts the mixer and all of its sources into the state that they have when the program starts.
void soundPowerOn();
/// The sound chips' share of a machine reset, at `stamp` in the frame.
void soundReset(Cycles stamp);

/// Lets the DMA sound finish the frame. It must, whether or not the frame is mixed.
void soundEndFrame();
/// The ended frame as 1 to MAX_MIX_SAMPLES samples, good until the next mix. Each call moves the YM2149,
/// the drive noise and the filter on.
std::span<const i16> mixSound(i32 count);
/// Drops the ended frame's writes and samples.
void soundStartFrame();

} // namespace korvo
