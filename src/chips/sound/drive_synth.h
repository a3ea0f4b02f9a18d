// Makes the drive's noises out of filtered noise and damped resonances, so that Korvo needs no recordings.

#pragma once

#include "chips/sound/drive_noise.h"

namespace korvo {

/// The noise at the output's sample rate. All five are made when the first is asked for.
std::span<const i16> driveNoisePcm(DriveNoise noise);

} // namespace korvo
