// The noises of the floppy drive. One plays at a time: starting a noise cuts off the one before, and each
// but the spin-down runs on into the motor's loop, at the place where that was interrupted.

#pragma once

#include "base/types.h"

#include <array>
#include <optional>

namespace korvo {

enum class DriveNoise { Spin, SpinUp, Step, Seek, SpinDown };

inline constexpr std::size_t DRIVE_NOISE_COUNT = 5;

struct DriveNoiseState {
    std::optional<DriveNoise> driveNoiseCurrent;
    std::array<std::size_t, DRIVE_NOISE_COUNT> positions{}; ///< The next value of each noise.
};

inline DriveNoiseState driveNoise;

/// Plays a noise from its start.
void driveNoiseStart(DriveNoise noise);
/// Plays the spin-down, from where it was cut off if it ever was.
void driveNoiseMotorOff();

void driveNoiseMix(std::span<i32> mix);

} // namespace korvo
