/*
 * Builds a frame's sound in mixer.mixBuffer, one source after another, and clamps it only on the
 * way into soundOutBuffer. The unclamped sum stays behind, so stretchSound() can resample it after
 * mixSound() without running a source again. Both write to soundOutBuffer, so the later call
 * replaces the samples of the earlier. soundStartFrame() empties the log that mixSound() replays
 * and so has to follow it.
 */
#include "chips/sound/mixer.h"

#include "base/settings.h"
#include "chips/sound/dac.h"
#include "chips/sound/drive_noise.h"

#include <algorithm>
#include <limits>

namespace korvo {
namespace {

/// The charge follows the output by 1/2,048 of the difference a sample: a time constant of 46 ms.
constexpr int CHARGE_SHIFT = 11;

/// What passes the capacitor: the output less the level that the capacitor has charged to.
void removeYmDc(std::span<i32> samples) {
    i64 charge = mixer.ymCharge;
    for (i32& sample : samples) {
        // Without the fraction bits, a positive difference below 2,048 would shift to 0 and the
        // charge would stop short of its level.
        charge += ((i64{sample} << CHARGE_FRACTION_BITS) - charge) >> CHARGE_SHIFT;
        sample -= static_cast<i32>(charge >> CHARGE_FRACTION_BITS);
    }
    mixer.ymCharge = charge;
}

/// Weights 1, 2, 1 over the input, running on from one frame into the next.
void lowPassFilter(std::span<i32> samples) {
    auto [beforeLast, last] = mixer.filterHistory;
    for (i32& sample : samples) {
        // The history needs the unfiltered input, which the next line overwrites. The weights add
        // up to 4, so a steady 100 gives 400 >> 2 = 100.
        const i32 input = sample;
        sample = (beforeLast + 2 * last + input) >> 2;
        beforeLast = last;
        last = input;
    }
    mixer.filterHistory = {beforeLast, last};
}

i16 clampToPcm16(i32 sample) {
    using Limits = std::numeric_limits<i16>;
    return static_cast<i16>(std::clamp<i32>(sample, Limits::min(), Limits::max()));
}

std::span<const i16> mixClampToPcm16(std::span<const i32> mix) {
    std::ranges::transform(mix, mixer.soundOutBuffer.begin(), clampToPcm16);
    return std::span(mixer.soundOutBuffer).first(mix.size());
}

} // namespace

void soundPowerOn() {
    ymPage = {};
    ymChip = {};
    dac = {};
    driveNoise = {};
    mixer = {};
}

void soundReset(Cycles stamp) {
    ymRequestReset(stamp);
    dacReset();
}

void soundEndFrame() {
    dacEndFrame();
}

std::span<const i16> mixSound(i32 count) {
    const std::span<i32> mix = std::span(mixer.mixBuffer).first(count);
    if (settings.YMSound) {
        ymRender(ymPage.ymEventBuffer, mix);
        // This has to come before the other sources are added, or they would lose their DC too.
        removeYmDc(mix);
    } else {
        // ymRender() would have cleared the last mix from the buffer.
        std::ranges::fill(mix, 0);
    }
    if (settings.DiskSound && !settings.FastDisk)
        driveNoiseMix(mix);
    if (settings.bDacSound)
        dacMixInto(mix);
    if (settings.bLowPass)
        lowPassFilter(mix);
    mixer.mixedCount = mixer.scopeSampleCount = count;
    return mixClampToPcm16(mix);
}

std::span<const i16> stretchSound(i32 count) {
    const std::span<const i32> mix = std::span(mixer.mixBuffer).first(mixer.mixedCount);
    // In 16.16 fixed point: 441 samples over 882 make a step of 0x8000, so output 1 lies halfway
    // between samples 0 and 1.
    const u64 step = (u64{mix.size()} << 16) / static_cast<u64>(count);
    for (u64 i = 0; i < static_cast<u64>(count); ++i) {
        const u64 position = i * step;
        const std::size_t at = position >> 16;
        // The last sample has no successor and serves as its own.
        const i64 next = mix[std::min(at + 1, mix.size() - 1)];
        const i64 between = (next - mix[at]) * static_cast<i64>(position & 0xFFFF) >> 16;
        mixer.soundOutBuffer[i] = clampToPcm16(mix[at] + static_cast<i32>(between));
    }
    mixer.scopeSampleCount = count;
    return std::span(mixer.soundOutBuffer).first(static_cast<std::size_t>(count));
}

void soundStartFrame() {
    ymPage.ymEventBuffer.clear();
    dacStartFrame();
}

} // namespace korvo
