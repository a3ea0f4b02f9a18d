// The menu's modal boxes. None of them waits: a box joins a queue and the call returns, the menu shows the
// first of the queue and is deaf to all else, and what depends on the answer happens when that comes.

#pragma once

#include "platform/platform.h"

#include <deque>
#include <functional>

namespace korvo {

struct Dialog {
    Message message;
    /// What Enter and Escape answer. A box without a second button is only acknowledged.
    std::string accept = "OK";
    std::string refuse{};
    /// Accepting loses something for good, so Enter refuses too.
    bool dangerous = false;
    /// What has been typed, in a box that asks for a line of text; the message's text is its label.
    std::optional<std::string> entry{};
    std::function<void(const std::string& entry)> onAccept{};
};

inline std::deque<Dialog> dialogs;

void showMessage(MessageKind kind, std::string title, std::string text);
void askQuestion(std::string title, std::string text, std::function<void()> onYes);
/// Asks before something is thrown away, with the buttons "Discard" and "Keep".
void askToDiscard(std::string title, std::string text, std::function<void()> onDiscard);
/// Asks for one line, which is typed in upper case.
void askText(std::string title, std::string label, std::function<void(const std::string&)> onOk);

/// Closes the first box.
void dialogAnswer(bool accepted);

/// Draws the first box.
void dialogDraw();

} // namespace korvo
