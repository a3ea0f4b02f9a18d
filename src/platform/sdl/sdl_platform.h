/*
 * Joins the SDL parts into one object that is also the clock and the window. The constructor
 * points the global platform at them and the destructor clears it.
 */
#pragma once

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_input.h"

namespace korvo {

/// The real host. Is the platform for as long as it lives.
class SdlPlatform : Clock, Window {
public:
    SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;
    ~SdlPlatform() override;

private:
    Duration now() override;
    void sleep(Duration duration) override;
    std::chrono::system_clock::time_point calendarTime() override;

    bool pump() override;
    void waitForEvent(Duration longest) override;
    void requestQuit() override { quit_ = true; }
    void showCursor(bool visible) override;
    bool messageBox(const Message& message) override;

    void handle(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);

    // Comes before display_, which holds a reference to it and so has to be destroyed first.
    SdlGui gui_;
    SdlDisplay display_{gui_};
    SdlAudio audio_;
    SdlInput input_;
    bool quit_ = false;
    // Set by SDL_QUIT but not by closing the window; from then on no box is shown.
    bool signalled_ = false;
    bool altHeld_ = false;
};

} // namespace korvo
