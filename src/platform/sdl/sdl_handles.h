/*
 * Owning pointers that free each SDL object with the SDL call for its type, and a helper that
 * prints SDL's last error.
 */
#pragma once

#include <SDL.h>

#include <cstdio>
#include <memory>

namespace korvo {

struct SdlDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    void operator()(SDL_Joystick* joystick) const { SDL_JoystickClose(joystick); }
};

template <class T> using SdlHandle = std::unique_ptr<T, SdlDeleter>;

/// Korvo's own messages say what failed; this adds why.
inline void logSdlError() {
    // SDL keeps one message per thread, so call this before another SDL call can replace it.
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
}

} // namespace korvo
