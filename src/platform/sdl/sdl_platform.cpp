#include "platform/sdl/sdl_platform.h"

#include "platform/sdl/sdl_message_box.h"

#include <csignal>
#include <thread>

namespace korvo {
namespace {

/// SDL turns SIGINT and SIGTERM into requests to quit, but only where it finds their default handling.
void prepareSignals() {
    // A script starts its background jobs with this one ignored.
    std::signal(SIGINT, SIG_DFL);
    // Closing the terminal must not lose a changed disk. Under nohup it must not end the program at all.
    if (std::signal(SIGHUP, SIG_IGN) != SIG_IGN)
        std::signal(SIGHUP, [](int) { std::raise(SIGTERM); });
    // A file that outgrows its limit is a failed save to report, not a reason to die.
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace

SdlPlatform::SdlPlatform() {
    SDL_SetHint(SDL_HINT_APP_NAME, "Korvo");
    // Closing a message box must not end the program.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // SDL would otherwise look at the joystick every millisecond while it waits for an event.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    prepareSignals();
    SDL_Init(SDL_INIT_EVENTS);
    platform = {this, this, &display_, &audio_, &input_, &gui_};
}

SdlPlatform::~SdlPlatform() {
    audio_.close();
    input_.close();
    display_.close();
    SDL_Quit();
    platform = {};
}

Duration SdlPlatform::now() {
    return std::chrono::steady_clock::now().time_since_epoch();
}

void SdlPlatform::sleep(Duration duration) {
    std::this_thread::sleep_for(duration);
}

std::chrono::system_clock::time_point SdlPlatform::calendarTime() {
    return std::chrono::system_clock::now();
}

bool SdlPlatform::pump() {
    for (SDL_Event event; !quit_ && SDL_PollEvent(&event);) {
        handle(event);
        input_.handle(event);
        gui_.handle(event);
    }
    input_.endPump();
    if (input_.captured())
        gui_.dropInput();
    return quit_;
}

void SdlPlatform::waitForEvent(Duration longest) {
    SDL_WaitEventTimeout(nullptr,
                         static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(longest).count()));
}

void SdlPlatform::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: quit_ = signalled_ = true; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: altHeld_ = event.key.keysym.mod & KMOD_ALT; break;
    case SDL_WINDOWEVENT: handleWindowEvent(event.window); break;
    default: break;
    }
}

void SdlPlatform::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    // Alternate and F4 are keys of the ST, whatever the window manager makes of them.
    case SDL_WINDOWEVENT_CLOSE: quit_ |= !altHeld_; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: audio_.setFocused(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: audio_.setFocused(false); break;
    default: break;
    }
}

void SdlPlatform::showCursor(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlPlatform::messageBox(const Message& message) {
    const bool question = message.kind == MessageKind::Question;
    if (!question)
        logMessage(message);
    // Whoever sent a signal is waiting for the program to end, not for a box.
    return (!signalled_ && showMessageWindow(message)) || !question;
}

} // namespace korvo
