#include "platform/sdl/sdl_platform.h"

#include "platform/sdl/sdl_message_box.h"

#include <thread>

namespace korvo {

SdlPlatform::SdlPlatform() {
    SDL_SetHint(SDL_HINT_APP_NAME, "Korvo");
    // Closing a message box must not end the program.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // SDL would otherwise look at the joystick every millisecond while it waits for an event.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    // From here on SIGINT and SIGTERM arrive as requests to quit.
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
        if (event.type == SDL_QUIT)
            quit_ = signalled_ = true;
        if (event.type == SDL_WINDOWEVENT)
            handleWindowEvent(event.window);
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

void SdlPlatform::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: requestQuit(); break;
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
        std::fprintf(stderr, "%s: %s\n", message.title.c_str(), message.text.c_str());
    // Whoever sent a signal is waiting for the program to end, not for a box.
    return (!signalled_ && showMessageWindow(message)) || !question;
}

} // namespace korvo
