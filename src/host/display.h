// Shows the ST's picture, by one of two paths that bUseTexture chooses between from frame to frame:
// "CPU Rendering" draws 600 rows into the back buffer, and "GPU (Texture)" draws 300 rows into a texture
// that is stretched over the window.

#pragma once

#include "host/adapters.h"
#include "host/host_frame.h"

namespace korvo {

struct DisplayState {
    std::vector<AdapterInfo> adapters;
    const AdapterInfo* selectedAdapter = nullptr;
    bool open = false;
    bool fullscreen = false; ///< The mode in force; bFullscreen may already say otherwise.
    bool texturesReady = false;
    HostSurface finished = HostSurface::BackBuffer; ///< What the next present shows.
    i32 presentParity = 0;
    Duration lastPresent{};
    i32 hastyPresents = 0; ///< In a row, that came back too soon to have waited for a vertical blank.
};

inline DisplayState display;

/// Opens the main window. Tells the user why when it returns false.
bool d3dInit();
void d3dRelease();

/// The frame to draw into, to be handed back with d3dEndFrame(). Nothing while the display is lost.
std::optional<HostFrame> d3dLockFrame();
void d3dEndFrame();
/// The frame drawn last.
std::optional<HostFrame> d3dLockFrameReadOnly();

void d3dPresent();
void d3dPresentEven();
/// Blanks the display.
void d3dClear();

/// Whether d3dPresent() sets the pace of the emulation in place of the sound card: ForceVBLSync is set,
/// the display is full screen, and its vertical blank can really be waited for.
bool d3dPacesFrames();

} // namespace korvo
