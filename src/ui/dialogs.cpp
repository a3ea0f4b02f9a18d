/*
 * Keeps the dialogs that wait for an answer in a queue, first come, first shown. showMessage() and
 * the ask functions only add to its end and do not wait; dialogAnswer() later removes the front
 * one and, if it was accepted, calls the function stored with it.
 */
#include "ui/dialogs.h"

namespace korvo {
namespace {

// Fits an action without a parameter to onAccept, which is handed the entry.
auto ignoringEntry(std::function<void()> action) {
    return [action = std::move(action)](const std::string& /*entry*/) { action(); };
}

} // namespace

void showMessage(MessageKind kind, std::string title, std::string text) {
    dialogs.push_back({.message = {kind, std::move(title), std::move(text)}});
}

void askQuestion(std::string title, std::string text, std::function<void()> onYes) {
    dialogs.push_back({.message = {MessageKind::Question, std::move(title), std::move(text)},
                       .accept = "&Yes",
                       .refuse = "&No",
                       .onAccept = ignoringEntry(std::move(onYes))});
}

void askToDiscard(std::string title, std::string text, std::function<void()> onDiscard) {
    dialogs.push_back({.message = {MessageKind::Warning, std::move(title), std::move(text)},
                       .accept = "&Discard",
                       .refuse = "&Keep",
                       .dangerous = true,
                       .onAccept = ignoringEntry(std::move(onDiscard))});
}

// An entry that is present, even an empty one, is what makes this a text question.
void askText(std::string title, std::string label, std::function<void(const std::string&)> onOk) {
    dialogs.push_back({.message = {MessageKind::Question, std::move(title), std::move(label)},
                       .refuse = "Cancel",
                       .entry = "",
                       .onAccept = std::move(onOk)});
}

void dialogAnswer(bool accepted) {
    // Taken out of the queue before the call, so the function can open further dialogs without
    // disturbing this one.
    const Dialog dialog = std::move(dialogs.front());
    dialogs.pop_front();
    if (accepted && dialog.onAccept)
        dialog.onAccept(dialog.entry.value_or(""));
}

} // namespace korvo
