#include "host/display.h"

#include "base/settings.h"

#include <algorithm>

namespace korvo {
namespace {

using namespace std::chrono_literals;

/// Drivers queue a few frames before they make anybody wait.
constexpr i32 HASTY_PRESENTS_ALLOWED = 5;

bool failWith(const char* text) {
    d3dRelease();
    platform.window->messageBox({MessageKind::Error, "Graphics Error", text});
    return false;
}

HostSurface targetSurface() {
    return display.texturesReady && settings.bUseTexture ? HostSurface::Texture : HostSurface::BackBuffer;
}

std::optional<HostFrame> d3dLockTarget() {
    if (!display.open)
        return {};
    const HostSurface surface = targetSurface();
    const std::span<u16> pixels = platform.display->pixels(surface);
    if (pixels.empty())
        return {};
    return HostFrame{pixels.data(), surface == HostSurface::Texture ? CANVAS_WIDTH / 2 : CANVAS_WIDTH};
}

/// A driver may promise the vertical blank and not wait for it, as many do for a hidden window.
bool presentAndTime() {
    const bool shown = platform.display->present(display.finished, settings.bUseTextureFiltering);
    const Duration now = platform.clock->now();
    const Duration refresh = Duration(1s) / display.selectedAdapter->mode.refreshRate;
    if (display.hastyPresents <= HASTY_PRESENTS_ALLOWED)
        display.hastyPresents = now - display.lastPresent < refresh * 3 / 4 ? display.hastyPresents + 1 : 0;
    display.lastPresent = now;
    return shown;
}

} // namespace

bool d3dInit() {
    display = {};
    const auto monitors = platform.display->monitors();
    if (!monitors)
        return failWith("Unable to create a DirectX8.1 Interface. (Maybe not installed)");

    display.adapters = d3dEnumerateAdapters(*monitors);
    display.selectedAdapter = d3dPickAdapter(display.adapters, settings.VideoAdapter);
    if (!display.selectedAdapter)
        return failWith("Could not find any Video Adapter Korvo compatible.");

    AdapterInfo& adapter = display.adapters[settings.VideoAdapter];
    adapter.mode.refreshRate = settings.VideoRefresh = adapter.pickRefreshRate(settings.VideoRefresh);
    display.fullscreen = settings.bFullscreen;
    display.open = platform.display->open({versionText, adapter.ordinal, display.fullscreen, adapter.mode});
    if (!display.open)
        return failWith("Unable to create a D3DDevice8.\n"
                        "Check your DirectX8.1 install or your hardware video card support.");

    display.texturesReady = !platform.display->pixels(HostSurface::Texture).empty();
    if (!display.texturesReady)
        settings.bUseTexture = false;
    if (!d3dLockTarget())
        return failWith("Your hardware does not support R5G6B5 textures.\n"
                        "Please use fullscreen or set a 16bits windowed screen mode.");
    d3dClear();
    return true;
}

void d3dRelease() {
    platform.display->close();
    display.open = false;
}

std::optional<HostFrame> d3dLockFrame() {
    return d3dLockTarget();
}

void d3dEndFrame() {
    display.finished = targetSurface();
}

std::optional<HostFrame> d3dLockFrameReadOnly() {
    return d3dLockTarget();
}

void d3dPresent() {
    if (!display.open || !presentAndTime())
        return;
    display.presentParity ^= 1;
    // Showing the same picture again is the portable way to wait for one more vertical blank.
    for (i32 blank = 0; blank < std::min(settings.FrameSkip, MAX_FRAME_SKIP) && d3dPacesFrames(); ++blank)
        presentAndTime();
}

void d3dPresentEven() {
    if (display.presentParity != 0)
        d3dPresent();
}

void d3dClear() {
    if (!display.open)
        return;
    std::ranges::fill(platform.display->pixels(HostSurface::BackBuffer), 0);
    display.finished = HostSurface::BackBuffer;
    d3dPresent();
    d3dPresent();
    display.hastyPresents = 0;
}

bool d3dPacesFrames() {
    return settings.ForceVBLSync && display.fullscreen && display.hastyPresents <= HASTY_PRESENTS_ALLOWED &&
           platform.display->presentsAtVerticalBlank();
}

} // namespace korvo
