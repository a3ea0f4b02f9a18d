#include "host/input.h"

#include "base/settings.h"

#include <utility>

namespace korvo {
namespace {

struct KeyMapping {
    HostKey key;
    u8 scancode;
};

constexpr KeyMapping arrowKeys[] = {{KEY_UP, 0x48}, {KEY_DOWN, 0x50}, {KEY_LEFT, 0x4B}, {KEY_RIGHT, 0x4D}};

/// The keys outside the main block.
constexpr KeyMapping otherKeys[] = {
    {KEY_RIGHT_CONTROL, 0x1D}, // Control
    {KEY_HOME, 0x48},          // up arrow
    {KEY_END, 0x50},           // down arrow
    {KEY_DELETE, 0x4B},        // left arrow
    {KEY_PAGE_DOWN, 0x4D},     // right arrow
    {KEY_INSERT, 0x52},        // Insert
    {KEY_PAGE_UP, 0x53},       // Delete
    {KEY_SCROLL_LOCK, 0x61},   // Undo
    {KEY_PRINT_SCREEN, 0x62},  // Help
    {KEY_PAD_MINUS, 0x4A},     {KEY_PAD_PLUS, 0x4E}, {KEY_PAD_DIVIDE, 0x65}, {KEY_PAD_MULTIPLY, 0x66},
    {KEY_PAD_7, 0x67},         {KEY_PAD_8, 0x68},    {KEY_PAD_9, 0x69},      {KEY_PAD_4, 0x6A},
    {KEY_PAD_5, 0x6B},         {KEY_PAD_6, 0x6C},    {KEY_PAD_1, 0x6D},      {KEY_PAD_2, 0x6E},
    {KEY_PAD_3, 0x6F},         {KEY_PAD_0, 0x70},    {KEY_PAD_PERIOD, 0x71}, {KEY_PAD_ENTER, 0x72},
    {KEY_ISO, 0x60}, // The key left of Z, which a German or French ST types < and > with.
};

/// How far the stick must be pushed, of 1000.
constexpr i32 JOYSTICK_THRESHOLD = 500;

const char* faultText(InputFault fault) {
    switch (fault) {
    case InputFault::System: return "Could not create main DInput object";
    case InputFault::Mouse: return "Could not create DirectX8 Mouse Device";
    case InputFault::MouseFormat: return "Unable to set the DirectX8 Mouse data format.";
    case InputFault::MouseSharing: return "Unable to set the DirectX8 Mouse cooperative level.";
    case InputFault::Keyboard: return "Could not create DirectX8 Keyboard Device";
    case InputFault::KeyboardFormat: return "Unable to set the DirectX8 Keyboard data format.";
    case InputFault::KeyboardSharing: break;
    }
    return "Unable to set the DirectX8 Keyboard cooperative level.";
}

void buildScancodeMap() {
    for (u8 key = KEY_ESCAPE; key <= KEY_F10; ++key)
        hostInput.scancodeMap[key] = key;
    for (const auto& [key, scancode] : otherKeys)
        hostInput.scancodeMap[key] = scancode;
    dinputMapArrowKeys();
}

bool joystickInUse() {
    return hostInput.joystickPresent && settings.bUseJoystick;
}

} // namespace

bool dinputInit() {
    hostInput = {};
    if (const std::optional<InputFault> fault = platform.input->open()) {
        platform.window->messageBox({MessageKind::Error, "Input Error", faultText(*fault)});
        return false;
    }
    hostInput.joystickPresent = platform.input->readJoystick().has_value();
    buildScancodeMap();
    return true;
}

void dinputRelease() {
    dinputUnacquire();
    platform.input->close();
}

void dinputAcquire() {
    platform.input->capture(true);
    hostInput.hostKeys = hostInput.hostKeysPrevious = {};
}

void dinputUnacquire() {
    platform.input->capture(false);
}

void dinputReadKeyboard() {
    hostInput.hostKeysPrevious = hostInput.hostKeys;
    hostInput.hostKeys = platform.input->keyboard();
}

MouseReport dinputReadMouse() {
    const MouseState now = platform.input->readMouse();
    const MouseState before = std::exchange(hostInput.mouseState, now);
    return {now.dx, now.dy, now.left, now.right, now.left != before.left, now.right != before.right};
}

void dinputPollJoystick() {
    hostInput.joystickBits = 0;
    if (!joystickInUse())
        return;
    const JoystickState stick = platform.input->readJoystick().value_or(JoystickState{});
    hostInput.joystickBits = static_cast<u8>((stick.y < -JOYSTICK_THRESHOLD ? JOYSTICK_UP : 0) |
                                             (stick.y > JOYSTICK_THRESHOLD ? JOYSTICK_DOWN : 0) |
                                             (stick.x < -JOYSTICK_THRESHOLD ? JOYSTICK_LEFT : 0) |
                                             (stick.x > JOYSTICK_THRESHOLD ? JOYSTICK_RIGHT : 0) |
                                             (stick.fire ? JOYSTICK_FIRE : 0));
}

u8 dinputJoystickBits() {
    return joystickInUse() ? hostInput.joystickBits : 0;
}

void dinputMapArrowKeys() {
    for (const auto& [key, scancode] : arrowKeys)
        hostInput.scancodeMap[key] = settings.bArrowForJoystick ? 0 : scancode;
}

} // namespace korvo
