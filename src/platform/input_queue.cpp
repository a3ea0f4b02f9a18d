/*
 * Key and button changes wait in one queue and are applied from its front. Mouse movement bypasses
 * it and adds up until it is read.
 */
#include "platform/input_queue.h"

#include <utility>

namespace korvo {

void InputQueue::key(u8 code, bool down) {
    waiting_.push_back({code, down});
}

void InputQueue::button(MouseButton button, bool down) {
    waiting_.push_back({button == MouseButton::Left ? LEFT_BUTTON : RIGHT_BUTTON, down});
}

void InputQueue::move(i32 dx, i32 dy) {
    mouse_.dx += dx;
    mouse_.dy += dy;
}

void InputQueue::releaseAll() {
    *this = {};
}

void InputQueue::advance() {
    // Goes on only while the codes rise. Shift (0x2A) followed by 0x1E takes two pumps, and so
    // does one key's press and release.
    for (int last = -1; !waiting_.empty() && waiting_.front().code > last; applyNext())
        last = waiting_.front().code;
}

void InputQueue::settle() {
    while (!waiting_.empty())
        applyNext();
    // Called only to zero the movement; the buttons stay.
    readMouse();
}

MouseState InputQueue::readMouse() {
    return {std::exchange(mouse_.dx, 0), std::exchange(mouse_.dy, 0), mouse_.left, mouse_.right};
}

void InputQueue::applyNext() {
    const auto [code, down] = waiting_.front();
    waiting_.pop_front();
    if (code == LEFT_BUTTON)
        mouse_.left = down;
    else if (code == RIGHT_BUTTON)
        mouse_.right = down;
    else
        keys_[code] = down ? KEY_IS_DOWN : 0;
}

} // namespace korvo
