/*
 * Shows two pictures through SDL's renderer. The program writes to ordinary memory that it gets
 * from pixels(), and present() uploads this to a streaming texture and draws it, centred or
 * stretched. Asking for the monitors starts SDL's video, and their order gives the index that a
 * setup names. The menu shares the window and the renderer, so it is opened after them and closed
 * before them.
 */
#include "platform/sdl/sdl_display.h"

#include <algorithm>
#include <string_view>

namespace korvo {
namespace {

DisplayMode toDisplayMode(const SDL_DisplayMode& mode) {
    return {mode.w, mode.h, mode.refresh_rate};
}

Monitor describeMonitor(int index) {
    const char* name = SDL_GetDisplayName(index);
    SDL_DisplayMode mode{};
    SDL_GetDesktopDisplayMode(index, &mode);
    Monitor monitor{name ? name : "", toDisplayMode(mode), {}};
    // SDL falls back on a number where the host has no name for the monitor.
    if (monitor.name.size() <= 1)
        monitor.name = "Display " + std::to_string(index + 1);
    for (int i = 0; i < SDL_GetNumDisplayModes(index); ++i)
        if (SDL_GetDisplayMode(index, i, &mode) == 0)
            monitor.modes.push_back(toDisplayMode(mode));
    return monitor;
}

/// Changes the monitor's mode only when it must, and takes the desktop's when that fails.
void enterFullScreen(SDL_Window* window, const DisplaySetup& setup) {
    const SDL_DisplayMode wanted = {0, setup.mode.width, setup.mode.height, setup.mode.refreshRate, nullptr};
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(setup.monitor, &desktop);
    // A desktop that does not tell its rate matches on size alone. With a desktop of 1920x1080 at
    // 60 Hz, a wish for 50 Hz still leads to a change of mode.
    const bool isDesktop = desktop.w == wanted.w && desktop.h == wanted.h &&
                           (desktop.refresh_rate == 0 || desktop.refresh_rate == wanted.refresh_rate);
    // Each step is tried only if the one before it went well, so a refusal at either ends in the
    // desktop's mode.
    if (isDesktop || SDL_SetWindowDisplayMode(window, &wanted) != 0 ||
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0)
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

} // namespace

bool startSdlVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // Without a display SDL settles for one that nobody can see, which is no use unless it was asked for.
    if (SDL_GetCurrentVideoDriver() == std::string_view("offscreen") && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        // Shutting down again lets a later call start afresh instead of finding video initialised.
        // The error is set afterwards, so that it is the latest one when the caller logs it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetError("No display is available. Is DISPLAY or WAYLAND_DISPLAY set?");
        return false;
    }
    return true;
}

std::optional<std::vector<Monitor>> SdlDisplay::monitors() {
    if (!startSdlVideo()) {
        logSdlError();
        return {};
    }
    // SDL reports a failure as a negative count, which becomes an empty list here.
    std::vector<Monitor> monitors(std::max(SDL_GetNumVideoDisplays(), 0));
    for (int index = 0; index < std::ssize(monitors); ++index)
        monitors[index] = describeMonitor(index);
    return monitors;
}

bool SdlDisplay::open(const DisplaySetup& setup) {
    const int centre = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(setup.monitor));
    const DisplayMode size = setup.fullscreen ? setup.mode : DisplayMode{CANVAS_WIDTH, CANVAS_HEIGHT};
    // Hidden until the renderer exists, so a failed start does not flash up a window.
    window_.reset(SDL_CreateWindow(setup.title.c_str(), centre, centre, size.width, size.height,
                                   SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
    if (window_)
        renderer_.reset(
            SDL_CreateRenderer(window_.get(), -1, setup.fullscreen ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!renderer_) {
        logSdlError();
        return false;
    }
    SDL_ShowWindow(window_.get());
    if (setup.fullscreen)
        enterFullScreen(window_.get(), setup);

    // The renderer's own flag will not do: SDL sets it also where it only imitates the wait.
    synchronised_ = SDL_GL_GetCurrentContext() && SDL_GL_GetSwapInterval() != 0;
    backBuffer_ = makePicture(CANVAS_HEIGHT);
    texture_ = makePicture(CANVAS_HEIGHT / 2);
    gui_.open(window_.get(), renderer_.get(), {CANVAS_WIDTH, CANVAS_HEIGHT});
    return true;
}

// Goes from user to owner: SDL destroys a renderer's textures along with it, so the pictures must
// let go of theirs first, and the renderer goes before its window.
void SdlDisplay::close() {
    gui_.close();
    backBuffer_ = {};
    texture_ = {};
    renderer_.reset();
    window_.reset();
}

SdlDisplay::Picture SdlDisplay::makePicture(i32 rows) const {
    Picture picture;
    picture.texture.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB565,
                                            SDL_TEXTUREACCESS_STREAMING, CANVAS_WIDTH, rows));
    // Without a texture the memory stays empty, which is how pixels() tells that the surface
    // cannot be had.
    if (picture.texture)
        picture.pixels.resize(CANVAS_WIDTH * rows);
    return picture;
}

std::span<u16> SdlDisplay::pixels(HostSurface surface) {
    return pictureOf(surface).pixels;
}

/// In real pixels, of which a HiDPI screen has several to each of the window's. Shrinks to fit a small mode.
SDL_Rect SdlDisplay::centredCanvas() const {
    int width = 0;
    int height = 0;
    int windowWidth = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    SDL_GetWindowSize(window_.get(), &windowWidth, nullptr);
    // The smallest of three widths: the canvas in real pixels, the output's width, and the width
    // that its height allows at 4:3. A window 1920 wide with 3840x2160 real pixels gives min(1600,
    // 3840, 2880) = 1600, so 1600x1200 at (1120, 480). A 640x480 mode gives 640x480 at (0, 0).
    const int w =
        std::min({CANVAS_WIDTH * width / windowWidth, width, height * CANVAS_WIDTH / CANVAS_HEIGHT});
    const int h = w * CANVAS_HEIGHT / CANVAS_WIDTH;
    return {(width - w) / 2, (height - h) / 2, w, h};
}

bool SdlDisplay::present(HostSurface surface, bool smooth) {
    const Picture& picture = pictureOf(surface);
    SDL_Texture* texture = picture.texture.get();
    const bool stretched = surface == HostSurface::Texture;
    const SDL_Rect centred = centredCanvas();
    SDL_SetTextureScaleMode(texture, stretched && smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // The row length is in bytes, 1,600 here. Clearing blanks the border round a centred picture,
    // where the last frame's contents cannot be relied on. The first step that fails ends the call
    // before anything is shown.
    if (SDL_UpdateTexture(texture, nullptr, picture.pixels.data(), CANVAS_WIDTH * sizeof(u16)) != 0 ||
        SDL_RenderClear(renderer_.get()) != 0 ||
        SDL_RenderCopy(renderer_.get(), texture, nullptr, stretched ? nullptr : &centred) != 0)
        return false;
    SDL_RenderPresent(renderer_.get());
    return true;
}

} // namespace korvo
