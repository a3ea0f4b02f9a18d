#pragma once

#include "base/types.h"

namespace korvo {

/// Host keys go by position, as the PC keyboard's scan codes with bit 7 for its extended keys. The ST's
/// main block uses the same numbers. Only the keys that Korvo treats specially have names.
enum HostKey : u8 {
    KEY_ESCAPE = 0x01,
    KEY_LEFT_CONTROL = 0x1D,
    KEY_LEFT_SHIFT = 0x2A,
    KEY_RIGHT_SHIFT = 0x36,
    KEY_PAD_MULTIPLY = 0x37,
    KEY_LEFT_ALT = 0x38,
    KEY_F10 = 0x44,
    KEY_SCROLL_LOCK = 0x46,
    KEY_PAD_7 = 0x47,
    KEY_PAD_8 = 0x48,
    KEY_PAD_9 = 0x49,
    KEY_PAD_MINUS = 0x4A,
    KEY_PAD_4 = 0x4B,
    KEY_PAD_5 = 0x4C,
    KEY_PAD_6 = 0x4D,
    KEY_PAD_PLUS = 0x4E,
    KEY_PAD_1 = 0x4F,
    KEY_PAD_2 = 0x50,
    KEY_PAD_3 = 0x51,
    KEY_PAD_0 = 0x52,
    KEY_PAD_PERIOD = 0x53,
    KEY_ISO = 0x56, ///< Left of Z, on keyboards that have it.
    KEY_F11 = 0x57,
    KEY_F12 = 0x58,
    KEY_PAD_ENTER = 0x9C,
    KEY_RIGHT_CONTROL = 0x9D,
    KEY_PAD_DIVIDE = 0xB5,
    KEY_PRINT_SCREEN = 0xB7,
    KEY_HOME = 0xC7,
    KEY_UP = 0xC8,
    KEY_PAGE_UP = 0xC9,
    KEY_LEFT = 0xCB,
    KEY_RIGHT = 0xCD,
    KEY_END = 0xCF,
    KEY_DOWN = 0xD0,
    KEY_PAGE_DOWN = 0xD1,
    KEY_INSERT = 0xD2,
    KEY_DELETE = 0xD3,
};

} // namespace korvo
