// The host's monitors, each with the one mode that Korvo would use on it.

#pragma once

#include "platform/platform.h"

namespace korvo {

struct AdapterInfo {
    i32 ordinal = 0; ///< The platform's number for the monitor.
    std::string description;
    DisplayMode mode;
    i32 desktopWidth = 0;
    i32 desktopHeight = 0;
    std::vector<i32> refreshRates; ///< Of `mode`; never empty.

    // The platform gives every monitor both surfaces, in R5G6B5 and writable in place.
    bool r5g6b5Display = true;
    bool textureCapable = true;
    bool dynamicTextures = true;

    /// Both fall back on the first rate.
    i32 pickRefreshRate(i32 rate) const;
    i32 refreshRateAt(i32 index) const;
};

/// Follows bFullscreen and bForceDesktop.
std::vector<AdapterInfo> d3dEnumerateAdapters(std::span<const Monitor> monitors);

/// The adapter with that index, or else the first, whose index is written back. Null when there is none.
const AdapterInfo* d3dPickAdapter(std::span<const AdapterInfo> adapters, i32& index);

} // namespace korvo
