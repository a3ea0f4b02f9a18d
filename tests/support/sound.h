#pragma once

#include "platform/platform.h"

#include <algorithm>

namespace korvo {

/// The pitch in Hz of a wave that rises through its middle once in each period, or 0.
inline double measureFrequency(std::span<const i16> samples) {
    const auto [low, high] = std::ranges::minmax(samples);
    const i32 middle = (low + high) / 2;
    std::vector<double> rises;
    for (std::size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] <= middle && samples[i] > middle)
            rises.push_back(static_cast<double>(i) / SAMPLE_RATE);
    return rises.size() < 2 ? 0 : static_cast<double>(rises.size() - 1) / (rises.back() - rises.front());
}

/// The distance from the lowest sample to the highest.
inline i32 measureSwing(std::span<const i16> samples) {
    const auto [low, high] = std::ranges::minmax(samples);
    return high - low;
}

} // namespace korvo
