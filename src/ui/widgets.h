// The controls of the pages. Each is drawn in a box of the canvas, keeps no value of its own, and returns
// what the user did to it in this frame. A control is known by its place, so no two may share a corner.

#pragma once

#include "ui/pictures.h"

namespace korvo {

struct Pointer {
    bool over = false;
    bool held = false;
    bool clicked = false;
};

/// Hands out the rows of a box, from the top down.
class Rows {
public:
    Rows(Box box, float height) : next_(box.part(0, 0, box.width, height)) {}

    Box next() {
        skip(next_.height);
        return next_.part(0, -next_.height, next_.width, next_.height);
    }
    void skip(float height) { next_.y += height; }

private:
    Box next_;
};

bool mouseIsOver(Box box);
/// Makes a box of the canvas feel the mouse.
Pointer sense(Box box, bool enabled = true);

/// One line, in the middle of the box's height. A text that is a little too long is set smaller; one that is
/// longer loses its middle, and shows whole under the mouse.
void label(Box box, std::string_view text, TextStyle style = {});
void iconLabel(Box box, Icon icon, std::string_view text, Colour colour = TEXT_COLOUR,
               Font font = Font::Normal);
/// The title of a group of controls, with a rule under it. Returns the room below.
Box heading(Box box, Icon icon, std::string_view title);
/// Shows while the mouse is over the box.
void tooltip(Box box, const std::string& text);

/// "&" in the caption marks the key that presses the button with Alt, and "&&" is one ampersand.
bool button(Box box, std::string_view caption, bool enabled = true);
/// The button of a dialog that Enter presses.
bool defaultButton(Box box, std::string_view caption);

/// These two return true when they are clicked, whatever they showed.
bool checkBox(Box box, std::string_view text, bool ticked, bool enabled = true);
bool radioButton(Box box, std::string_view text, bool chosen, bool enabled = true);
/// Two radio buttons side by side. Returns the one that was clicked, true for the second.
std::optional<bool> eitherOr(Box row, const char* first, const char* second, bool secondIsChosen);

/// A check box that does nothing but change a flag.
void settingBox(Box box, std::string_view text, auto& flag, bool enabled = true) {
    if (checkBox(box, text, flag, enabled))
        flag = !flag;
}

/// The line that the user picked.
std::optional<int> dropDown(Box box, std::span<const std::string> lines, int chosen, bool enabled = true);

/// A text with two arrows beside it. Returns 1 for the upper arrow, -1 for the lower, and otherwise 0.
int spinner(Box box, std::string_view text, bool enabled);

/// Holds on to the keyboard. True when the text has been changed.
bool textField(Box box, std::string& text, ImGuiInputTextFlags flags = 0);

/// Where a button goes in a row of a dialog, counting from 0 at the right.
Box buttonIn(Box row, float place);

/// Dims the canvas, and draws the frame and title of a dialog in its middle. Returns the room inside.
Box dialogFrame(std::string_view title, ImVec2 inside);

} // namespace korvo
