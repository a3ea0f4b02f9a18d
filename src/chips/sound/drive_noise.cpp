/*
 * Mixes the current drive noise into the sound output. A noise that ends hands over to Spin, which
 * repeats itself, while SpinDown ends in silence. Each noise keeps its own position between calls.
 */
#include "chips/sound/drive_noise.h"

#include "chips/sound/drive_synth.h"

#include <algorithm>

namespace korvo {
namespace {

std::size_t& positionOf(DriveNoise noise) {
    return driveNoise.positions[static_cast<std::size_t>(noise)];
}

std::optional<DriveNoise> successor(DriveNoise noise) {
    if (noise == DriveNoise::SpinDown)
        return std::nullopt;
    return DriveNoise::Spin;
}

/// Adds as much of the noise as `mix` has room for, and returns how much that was.
std::size_t play(DriveNoise noise, std::span<i32> mix) {
    std::size_t& position = positionOf(noise);
    const std::span<const i16> rest = driveNoisePcm(noise).subspan(position);
    const std::size_t count = std::min(rest.size(), mix.size());
    for (std::size_t i = 0; i < count; ++i)
        mix[i] += rest[i];
    position += count;
    if (count == rest.size()) {
        position = 0;
        driveNoise.driveNoiseCurrent = successor(noise);
    }
    return count;
}

} // namespace

void driveNoiseStart(DriveNoise noise) {
    driveNoise.driveNoiseCurrent = noise;
    positionOf(noise) = 0;
}

void driveNoiseMotorOff() {
    // Leaves the position alone, so a repeated call does not restart the noise.
    driveNoise.driveNoiseCurrent = DriveNoise::SpinDown;
}

void driveNoiseMix(std::span<i32> mix) {
    // One call can cross noises: with 100 samples left and room for 800, Spin fills the other 700.
    while (!mix.empty() && driveNoise.driveNoiseCurrent)
        mix = mix.subspan(play(*driveNoise.driveNoiseCurrent, mix));
}

} // namespace korvo
