#include "host/adapters.h"

#include "base/settings.h"

#include <algorithm>

namespace korvo {
namespace {

constexpr std::size_t MAX_ADAPTERS = 8;
constexpr std::size_t MAX_REFRESH_RATES = 32;
constexpr i32 ASSUMED_REFRESH_RATE = 60;

/// Best first. Many monitors of today offer neither small mode, so the desktop's is the last resort.
std::vector<DisplayMode> candidateModes(const Monitor& monitor) {
    if (settings.bFullscreen && !settings.bForceDesktop)
        return {{800, 600}, {1024, 768}, monitor.desktop};
    return {monitor.desktop};
}

std::vector<i32> refreshRatesOf(const Monitor& monitor, const DisplayMode& size) {
    std::vector<i32> rates;
    const auto consider = [&](const DisplayMode& mode) {
        if (mode.width == size.width && mode.height == size.height && rates.size() < MAX_REFRESH_RATES)
            rates.push_back(mode.refreshRate > 0 ? mode.refreshRate : ASSUMED_REFRESH_RATE);
    };
    std::ranges::for_each(monitor.modes, consider);
    if (rates.empty())
        consider(monitor.desktop);
    return rates;
}

AdapterInfo describe(const Monitor& monitor, i32 ordinal) {
    AdapterInfo adapter;
    adapter.ordinal = ordinal;
    adapter.description = monitor.name;
    adapter.desktopWidth = monitor.desktop.width;
    adapter.desktopHeight = monitor.desktop.height;
    for (const DisplayMode& mode : candidateModes(monitor)) {
        adapter.mode = mode;
        adapter.refreshRates = refreshRatesOf(monitor, mode);
        if (!adapter.refreshRates.empty())
            break;
    }
    return adapter;
}

} // namespace

i32 AdapterInfo::pickRefreshRate(i32 rate) const {
    return std::ranges::count(refreshRates, rate) > 0 ? rate : refreshRates.front();
}

i32 AdapterInfo::refreshRateAt(i32 index) const {
    return refreshRates[index >= 0 && index < std::ssize(refreshRates) ? index : 0];
}

std::vector<AdapterInfo> d3dEnumerateAdapters(std::span<const Monitor> monitors) {
    std::vector<AdapterInfo> adapters;
    for (i32 ordinal = 0; ordinal < std::ssize(monitors) && adapters.size() < MAX_ADAPTERS; ++ordinal)
        adapters.push_back(describe(monitors[ordinal], ordinal));
    return adapters;
}

const AdapterInfo* d3dPickAdapter(std::span<const AdapterInfo> adapters, i32& index) {
    if (adapters.empty())
        return nullptr;
    if (index < 0 || index >= std::ssize(adapters))
        index = 0;
    return &adapters[index];
}

} // namespace korvo
