/*
 * Keyboard, mouse and joystick by way of SDL: handle() takes each event, endPump() ends the batch,
 * and readers see the queue's state.
 */
#pragma once

#include "platform/input_queue.h"
#include "platform/sdl/sdl_handles.h"

namespace korvo {

class SdlInput : public Input {
public:
    std::optional<InputFault> open() override;
    void close() override;
    void capture(bool captured) override;
    const KeyStates& keyboard() override { return queue_.keyboard(); }
    MouseState readMouse() override { return queue_.readMouse(); }
    std::optional<JoystickState> readJoystick() override;

    bool captured() const { return captured_; }
    void handle(const SDL_Event& event);
    void endPump();

private:
    InputQueue queue_;
    // Empty when no joystick could be opened, and after close().
    SdlHandle<SDL_Joystick> joystick_;
    bool captured_ = false;
};

} // namespace korvo
