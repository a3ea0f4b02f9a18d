#pragma once

#include "platform/platform.h"

#include <deque>

namespace korvo {

enum class MouseButton { Left, Right };

/// Turns the host's input events into the states that the emulation polls.
///
/// The ST only sees how the state differs from one pump to the next, and it looks at the keys in the
/// order of their codes. So a change waits for a later pump whenever showing it now would hide a tap or
/// overtake an earlier change, such as the Shift that belongs to it.
class InputQueue {
public:
    void key(u8 code, bool down);
    void button(MouseButton button, bool down);
    void move(i32 dx, i32 dy);
    void releaseAll();

    /// Shows the next changes. Called once for each pump.
    void advance();
    /// Shows all changes at once and forgets the mouse's movement, for when the ST is not looking.
    void settle();

    const KeyStates& keyboard() const { return keys_; }
    MouseState readMouse();

private:
    /// The mouse buttons follow the 256 keys.
    static constexpr int LEFT_BUTTON = 256;
    static constexpr int RIGHT_BUTTON = 257;

    struct Change {
        int code;
        bool down;
    };

    void applyNext();

    std::deque<Change> waiting_;
    KeyStates keys_{};
    MouseState mouse_;
};

} // namespace korvo
