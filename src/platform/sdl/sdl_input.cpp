/*
 * Turns SDL events into key codes, button changes and movement for the queue from which the
 * keyboard and the mouse are read. handle() takes the events of a pump one at a time, and
 * endPump() then ends the batch, in one way while the mouse is captured and in another while it is
 * not. The joystick goes round the queue: it is polled at the moment it is read. SDL's event
 * system has to be running before open().
 */
#include "platform/sdl/sdl_input.h"

#include "platform/keys.h"

namespace korvo {
namespace {

// Indexed by SDL's scancode, which stands for a place on the keyboard and not for a letter, so the
// host's layout makes no difference. The table is built at compile time. A key that no row names
// keeps 0, which handle() takes to mean that there is nothing to send.
constexpr auto keyCodes = [] {
    std::array<u8, SDL_NUM_SCANCODES> codes{};
    // Numbers the keys of a list upwards from the given code: KEY_ESCAPE goes to Escape,
    // KEY_ESCAPE + 1 to the 1 key, KEY_ESCAPE + 2 to the 2 key. The order of a list is therefore
    // the mapping itself, and a key added or left out shifts all those after it.
    const auto row = [&](u8 code, std::initializer_list<SDL_Scancode> keys) {
        for (const SDL_Scancode key : keys)
            codes[key] = code++;
    };
    // clang-format off
    row(KEY_ESCAPE, {
        SDL_SCANCODE_ESCAPE, SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4, SDL_SCANCODE_5,
        SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8, SDL_SCANCODE_9, SDL_SCANCODE_0, SDL_SCANCODE_MINUS,
        SDL_SCANCODE_EQUALS, SDL_SCANCODE_BACKSPACE,
        SDL_SCANCODE_TAB, SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R, SDL_SCANCODE_T,
        SDL_SCANCODE_Y, SDL_SCANCODE_U, SDL_SCANCODE_I, SDL_SCANCODE_O, SDL_SCANCODE_P,
        SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_RIGHTBRACKET, SDL_SCANCODE_RETURN});
    row(KEY_LEFT_CONTROL, {
        SDL_SCANCODE_LCTRL, SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_F, SDL_SCANCODE_G,
        SDL_SCANCODE_H, SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L, SDL_SCANCODE_SEMICOLON,
        SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_GRAVE});
    row(KEY_LEFT_SHIFT, {
        SDL_SCANCODE_LSHIFT, SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C,
        SDL_SCANCODE_V, SDL_SCANCODE_B, SDL_SCANCODE_N, SDL_SCANCODE_M, SDL_SCANCODE_COMMA,
        SDL_SCANCODE_PERIOD, SDL_SCANCODE_SLASH, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_KP_MULTIPLY});
    row(KEY_LEFT_ALT, {
        SDL_SCANCODE_LALT, SDL_SCANCODE_SPACE, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_F1, SDL_SCANCODE_F2,
        SDL_SCANCODE_F3, SDL_SCANCODE_F4, SDL_SCANCODE_F5, SDL_SCANCODE_F6, SDL_SCANCODE_F7, SDL_SCANCODE_F8,
        SDL_SCANCODE_F9, SDL_SCANCODE_F10});
    row(KEY_SCROLL_LOCK, {
        SDL_SCANCODE_SCROLLLOCK, SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9, SDL_SCANCODE_KP_MINUS,
        SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_PLUS,
        SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_PERIOD});
    // clang-format on
    row(KEY_ISO, {SDL_SCANCODE_NONUSBACKSLASH});
    row(KEY_F11, {SDL_SCANCODE_F11, SDL_SCANCODE_F12});
    row(KEY_PAD_ENTER, {SDL_SCANCODE_KP_ENTER});
    row(KEY_RIGHT_CONTROL, {SDL_SCANCODE_RCTRL});
    row(KEY_PAD_DIVIDE, {SDL_SCANCODE_KP_DIVIDE});
    row(KEY_PRINT_SCREEN, {SDL_SCANCODE_PRINTSCREEN});
    row(KEY_HOME, {SDL_SCANCODE_HOME, SDL_SCANCODE_UP, SDL_SCANCODE_PAGEUP});
    row(KEY_LEFT, {SDL_SCANCODE_LEFT});
    row(KEY_RIGHT, {SDL_SCANCODE_RIGHT});
    row(KEY_END, {SDL_SCANCODE_END, SDL_SCANCODE_DOWN, SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_INSERT,
                  SDL_SCANCODE_DELETE});
    return codes;
}();

// A slip in a list moves the codes behind it, so keys at or near the end of the longer rows are
// the ones worth checking.
static_assert(keyCodes[SDL_SCANCODE_F10] == KEY_F10 && keyCodes[SDL_SCANCODE_KP_0] == KEY_PAD_0 &&
              keyCodes[SDL_SCANCODE_KP_PERIOD] == KEY_PAD_PERIOD &&
              keyCodes[SDL_SCANCODE_RSHIFT] == KEY_RIGHT_SHIFT &&
              keyCodes[SDL_SCANCODE_DELETE] == KEY_DELETE);

} // namespace

std::optional<InputFault> SdlInput::open() {
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return InputFault::System;
    // The first joystick that opens is kept and ends the search. Having none is no fault: the
    // handle stays empty and readJoystick() returns nothing.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0)
        for (int index = 0; index < SDL_NumJoysticks() && !joystick_; ++index)
            joystick_.reset(SDL_JoystickOpen(index));
    return {};
}

void SdlInput::close() {
    joystick_.reset();
}

/// SDL lets go of a captured mouse, and of the keys that are down, while the window lacks the focus.
void SdlInput::capture(bool captured) {
    // Asking for the state that already holds does nothing, so text input is not stopped or
    // started again.
    if (captured == captured_)
        return;
    captured_ = captured;
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
    // An input method would swallow the ST's dead keys.
    if (captured)
        SDL_StopTextInput();
    else
        SDL_StartTextInput();
}

std::optional<JoystickState> SdlInput::readJoystick() {
    if (!joystick_)
        return {};
    // SdlPlatform turns off SDL's own joystick updates, so without this call the values read below
    // could be stale.
    SDL_JoystickUpdate();
    const auto axis = [&](int index) {
        // Scales to thousandths, dropping the fraction: 32767 gives 1000, 16384 gives 500 and
        // -32768 gives -1000.
        return SDL_JoystickGetAxis(joystick_.get(), index) * 1000 / SDL_JOYSTICK_AXIS_MAX;
    };
    return JoystickState{axis(0), axis(1), SDL_JoystickGetButton(joystick_.get(), 0) != 0};
}

void SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // The host's key repeats are dropped, so a key held down reaches the queue as a single
        // press.
        if (const u8 code = keyCodes[event.key.keysym.scancode]; code != 0 && !event.key.repeat)
            queue_.key(code, event.key.state == SDL_PRESSED);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT)
            queue_.button(event.button.button == SDL_BUTTON_LEFT ? MouseButton::Left : MouseButton::Right,
                          event.button.state == SDL_PRESSED);
        break;
    case SDL_MOUSEMOTION:
        // SDL also reports a pointer that merely passes over an unfocused window; that movement is
        // not passed on.
        if (SDL_GetKeyboardFocus())
            queue_.move(event.motion.xrel, event.motion.yrel);
        break;
    case SDL_WINDOWEVENT:
        // A button let go over another window may send no release here, and would otherwise stay
        // down in the queue.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            queue_.releaseAll();
        break;
    default: break;
    }
}

void SdlInput::endPump() {
    if (captured_)
        queue_.advance();
    else
        queue_.settle();
}

} // namespace korvo
