#pragma once

#include "platform/platform.h"
#include "platform/sdl/sdl_gui.h"

namespace korvo {

/// Starts SDL's video, if it has not been. False when there is no display to be had.
bool startSdlVideo();

class SdlDisplay : public Display {
public:
    explicit SdlDisplay(SdlGui& gui) : gui_(gui) {}

    std::optional<std::vector<Monitor>> monitors() override;
    bool open(const DisplaySetup& setup) override;
    void close() override;
    std::span<u16> pixels(HostSurface surface) override;
    bool present(HostSurface surface, bool smooth) override;
    bool presentsAtVerticalBlank() override { return synchronised_; }

private:
    /// The pixels stay in memory, where they can be read back and outlive a lost graphics device.
    struct Picture {
        std::vector<u16> pixels;
        SdlHandle<SDL_Texture> texture;
    };

    Picture makePicture(i32 rows) const;
    Picture& pictureOf(HostSurface surface) {
        return surface == HostSurface::Texture ? texture_ : backBuffer_;
    }
    SDL_Rect centredCanvas() const;

    SdlGui& gui_;
    SdlHandle<SDL_Window> window_;
    SdlHandle<SDL_Renderer> renderer_;
    Picture backBuffer_;
    Picture texture_;
    bool synchronised_ = false;
};

} // namespace korvo
