// Adds the YM2149, the drive's noises and the DMA sound into a frame's output, as the settings ask, and
// softens the sum with a low-pass filter. No source is scaled; only the final clamp bounds them.
//
// The YM2149's output never goes below 0. The ST passes it through a capacitor, a high-pass filter at
// 3.4 Hz that centres it on 0: a level that stays dies away, with a time constant of 46 ms. Like the
// low-pass filter it runs on from frame to frame, and neither is part of a snapshot.
//
// At the end of a frame: soundEndFrame(), mixSound(), stretchSound() for a listener that takes another
// count, soundStartFrame().

#pragma once

#include "chips/sound/ym_chip.h"

#include <array>

namespace korvo {

inline constexpr i32 MAX_MIX_SAMPLES = 4096;

/// The fraction bits of the capacitor's charge.
inline constexpr int CHARGE_FRACTION_BITS = 16;

struct Mixer {
    std::array<i32, MAX_MIX_SAMPLES> mixBuffer{};
    std::array<i16, MAX_MIX_SAMPLES> soundOutBuffer{};
    i32 mixedCount = 0;                 ///< The length of the last mix, still in mixBuffer before the clamp.
    i32 scopeSampleCount = 0;           ///< The length of what soundOutBuffer holds.
    std::array<i32, 2> filterHistory{}; ///< The filter's last two inputs, the older first.
    /// The level of the YM2149's output that the capacitor has charged to. At power-on the chip is silent.
    i64 ymCharge = i64{YM_SILENT_LEVEL} << CHARGE_FRACTION_BITS;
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
/// The last mix again, stretched or squeezed over 1 to MAX_MIX_SAMPLES samples by linear interpolation.
/// Nothing moves on.
std::span<const i16> stretchSound(i32 count);
/// Drops the ended frame's writes and samples.
void soundStartFrame();

} // namespace korvo
