// The host's keyboard, mouse and first joystick, in the form that the keyboard processor scans them.

#pragma once

#include "platform/keys.h"
#include "platform/platform.h"

namespace korvo {

enum JoystickBit : u8 {
    JOYSTICK_UP = 0x01,
    JOYSTICK_DOWN = 0x02,
    JOYSTICK_LEFT = 0x04,
    JOYSTICK_RIGHT = 0x08,
    JOYSTICK_FIRE = 0x80,
};

struct MouseReport {
    i32 dx = 0;
    i32 dy = 0;
    bool left = false;
    bool right = false;
    bool leftChanged = false;
    bool rightChanged = false;
};

struct HostInput {
    KeyStates hostKeys{};
    KeyStates hostKeysPrevious{};
    std::array<u8, 256> scancodeMap{}; ///< The ST's code for each host key, or 0.
    MouseState mouseState;
    u8 joystickBits = 0;
    bool joystickPresent = false;
};

inline HostInput hostInput;

/// Tells the user why when it returns false.
bool dinputInit();
void dinputRelease();

/// Gives the keyboard and the mouse to the ST. A key that is down counts as newly pressed.
void dinputAcquire();
void dinputUnacquire();

void dinputReadKeyboard();
MouseReport dinputReadMouse();
void dinputPollJoystick();
u8 dinputJoystickBits();

/// Makes the arrow keys the ST's, or leaves them to the joystick, as bArrowForJoystick says.
void dinputMapArrowKeys();

/// As of the last dinputReadKeyboard().
inline bool isHostKeyDown(u8 key) {
    return hostInput.hostKeys[key] & KEY_IS_DOWN;
}

} // namespace korvo
