/*
 * Draws the controls of the pages with ImGui and reads the mouse and keyboard for them in the same
 * pass. A control normally lays an invisible ImGui button over its box first, and the Pointer it
 * gets back chooses the colours and carries the click. Texts go through one routine that fits them
 * to their box, and a button's marked letter is also looked for among the characters typed in this
 * frame. The text field is different: it is ImGui's own, and is made to take the keyboard just
 * before it is drawn.
 */
#include "ui/widgets.h"

#include "ui/captions.h"

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace korvo {
namespace {

constexpr float ROUNDING = 3;
constexpr float MARK_SIZE = 12;
constexpr float ARROW_WIDTH = 16;
constexpr float TEXT_MARGIN = 6;
constexpr float HEADING_HEIGHT = 24;
constexpr float TOOLTIP_WIDTH = 600;

Colour textColour(const Pointer& pointer, bool enabled) {
    return !enabled ? DISABLED_COLOUR : pointer.over ? WHITE : TEXT_COLOUR;
}

Colour edgeColour(const Pointer& pointer, bool enabled, Colour atRest) {
    return !enabled ? rgb(40, 40, 58) : pointer.over ? ACCENT_COLOUR : atRest;
}

// Whole pixels are added to the box's corner, which keeps the letters sharp. Centred in a box 100
// wide and 20 high, a text of 41 by 13 has 59 to spare, so it starts 30 to the right and 3 down. A
// text wider than the box has a negative spare, and when centred sticks out on both sides.
ImVec2 textCorner(Box box, std::string_view text, const TextStyle& style) {
    const ImVec2 size = textSize(text, style.font);
    const float spare = box.width - size.x;
    const float indent = style.align == Align::Left ? 0 : style.align == Align::Right ? spare : spare / 2;
    return {box.x + std::round(indent), box.y + std::floor((box.height - size.y) / 2)};
}

/// As on the desktop, the letter presses the button only with Alt held: a plain letter is typing, and
/// Ctrl with Alt is AltGr, which types too. A text field keeps what is typed into it.
bool shortcutTyped(char key) {
    const ImGuiIO& io = ImGui::GetIO();
    const auto matches = [key](ImWchar typed) {
        // std::tolower is defined only for values that fit an unsigned char, so larger characters
        // are turned away before it is called.
        return typed < 0x80 && std::tolower(typed) == std::tolower(key);
    };
    return layerHasKeyboard() && io.KeyAlt && !io.KeyCtrl && !io.WantTextInput &&
           std::ranges::any_of(io.InputQueueCharacters, matches);
}

void drawCaption(Box box, const Caption& caption, Colour colour) {
    const ImVec2 corner = textCorner(box, caption.text, {.align = Align::Centre});
    drawText(corner, caption.text, colour);
    if (!caption.shortcut)
        return;
    // The underline is as wide as the marked letter and starts where the text before it ends. For
    // "Save" with shortcut 2, that is the width of "Sa" from the corner, on the last pixel row of
    // the text.
    const ImVec2 key = textSize(caption.text.substr(*caption.shortcut, 1));
    const float before = textSize(caption.text.substr(0, *caption.shortcut)).x;
    fillBox({corner.x + before, corner.y + key.y - 1, key.x, 1}, colour);
}

// A held button drops back to its resting fill, so the press can be seen, while its edge keeps the
// accent colour as long as the mouse is over it.
Pointer buttonFace(Box box, bool enabled, Colour edge = EDGE_COLOUR) {
    const Pointer pointer = sense(box, enabled);
    const bool lit = pointer.over && !pointer.held;
    fillBox(box, !enabled ? PANEL_COLOUR : lit ? SELECTION_COLOUR : CONTROL_COLOUR, ROUNDING);
    outlineBox(box, edgeColour(pointer, enabled, edge), ROUNDING);
    return pointer;
}

// A disabled box never reports a click, but the keyboard knows nothing of that, so the shortcut
// needs its own test of enabled. The shortcut is an index into the parsed text, not into the
// marked one.
bool captionedButton(Box box, std::string_view marked, bool enabled, Colour edge) {
    const Caption caption = parseCaption(marked);
    const Pointer pointer = buttonFace(box, enabled, edge);
    drawCaption(box, caption, textColour(pointer, enabled));
    return pointer.clicked || (enabled && caption.shortcut && shortcutTyped(caption.text[*caption.shortcut]));
}

bool arrowButton(Box box, Icon arrow, bool enabled) {
    const Pointer pointer = buttonFace(box, enabled);
    drawIcon(arrow, box.centred(MARK_SIZE, MARK_SIZE), textColour(pointer, enabled));
    return pointer.clicked;
}

void drawMark(Box box, bool round, Colour inside, Colour edge) {
    if (round) {
        const float radius = box.width / 2;
        ImGui::GetWindowDrawList()->AddCircleFilled({box.x + radius, box.y + radius}, radius, inside);
        ImGui::GetWindowDrawList()->AddCircle({box.x + radius, box.y + radius}, radius, edge);
    } else {
        fillBox(box, inside, 2);
        outlineBox(box, edge, 2);
    }
}

/// What a check box and a radio button share. Only the mark and the text itself feel the mouse.
bool choice(Box box, std::string_view text, bool on, bool enabled, Icon sign) {
    const Box mark = box.part(0, 0, MARK_SIZE, box.height).centred(MARK_SIZE, MARK_SIZE);
    const Box words = box.indented(MARK_SIZE + 5);
    // The sensitive part ends with the text or with the box, whichever comes first, so a long text
    // cannot take clicks meant for a neighbour.
    const Pointer pointer =
        sense(box.part(0, 0, std::min(box.width, words.x - box.x + textSize(text).x), box.height), enabled);

    drawMark(mark, sign == Icon::Dot, on && enabled ? SELECTION_COLOUR : PANEL_COLOUR,
             edgeColour(pointer, enabled, on ? ACCENT_COLOUR : MUTED_COLOUR));
    if (on)
        drawIcon(sign, mark, enabled ? WHITE : DISABLED_COLOUR);
    if (!text.empty())
        label(words, text, {textColour(pointer, enabled)});
    return pointer.clicked;
}

std::optional<int> pickLine(std::span<const std::string> lines, int chosen) {
    std::optional<int> picked;
    // ImGui hides what follows "##" but makes it part of the control's identity, so equal or empty
    // lines stay apart.
    for (int line = 0; line < std::ssize(lines); ++line)
        if (ImGui::Selectable((lines[line] + "##" + std::to_string(line)).c_str(), line == chosen))
            picked = line;
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape)))
        ImGui::CloseCurrentPopup();
    return picked;
}

/// An active field edits a copy of its text, so it has to start again when the text is changed for it.
void holdKeyboard(ImGuiID field, const std::string& text) {
    // ImGui would go on showing its own copy and write it over the caller's new text. Letting go
    // here leaves no item active, so the next test can hand the field the keyboard again in the
    // same frame, and it starts from the new text.
    if (ImGui::GetActiveID() == field && text != ImGui::GetInputTextState(field)->TextA.Data)
        ImGui::ClearActiveID();
    // Nothing is taken while a mouse button is down, or the field would steal the press from the
    // control under the mouse.
    if (!ImGui::IsAnyItemActive() && !ImGui::IsAnyMouseDown())
        ImGui::GetCurrentContext()->NavActivateInputId = field;
}

} // namespace

bool mouseIsOver(Box box) {
    // The flag lets this hold while another item is active, such as a text field that keeps the
    // keyboard.
    return ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem) &&
           ImGui::IsMouseHoveringRect(box.topLeft(), box.bottomRight());
}

Pointer sense(Box box, bool enabled) {
    // No ImGui item is made for a disabled box, so all three answers are false and it shows no
    // hover.
    if (!enabled)
        return {};
    ImGui::SetCursorScreenPos(box.topLeft());
    const bool clicked = ImGui::InvisibleButton(box.name().c_str(), box.size());
    // Both queries are about the last item submitted, so nothing may come between the button and
    // this line.
    return {ImGui::IsItemHovered(), ImGui::IsItemActive(), clicked};
}

void label(Box box, std::string_view text, TextStyle style) {
    const std::string whole = asUtf8(text);
    // The small font is used only if it makes the whole text fit. In a box 100 wide, a text of 110
    // that shrinks to 95 is set small, while one that shrinks only to 140 stays normal and is
    // shortened. Bold texts are never set smaller.
    if (style.font == Font::Normal && textSize(whole).x > box.width &&
        textSize(whole, Font::Small).x <= box.width)
        style.font = Font::Small;
    const std::string shown =
        shortened(whole, [&](std::string_view part) { return textSize(part, style.font).x <= box.width; });
    drawText(textCorner(box, shown, style), shown, style.colour, style.font);
    if (shown != whole)
        tooltip(box, whole);
}

void iconLabel(Box box, Icon icon, std::string_view text, Colour colour, Font font) {
    // Rows lower than a heading get the smaller icon, so their text starts 21 pixels in, and that
    // of a heading 25.
    const float size = box.height < HEADING_HEIGHT ? 16 : 20;
    drawIcon(icon, box.part(0, 0, size, box.height).centred(size, size), ACCENT_COLOUR);
    label(box.indented(size + 5), text, {colour, Align::Left, font});
}

Box heading(Box box, Icon icon, std::string_view title) {
    iconLabel(box.part(0, 0, box.width, HEADING_HEIGHT), icon, title, TEXT_COLOUR, Font::Bold);
    fillBox(box.part(0, HEADING_HEIGHT + 1, box.width, 1), EDGE_COLOUR);
    // The room has no height of its own: only its corner and width count, and Rows brings the
    // height of a row.
    return box.part(0, HEADING_HEIGHT + 7, box.width, 0);
}

void tooltip(Box box, const std::string& text) {
    if (!mouseIsOver(box))
        return;
    ImGui::BeginTooltip();
    ImGui::PushTextWrapPos(TOOLTIP_WIDTH);
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

bool button(Box box, std::string_view caption, bool enabled) {
    return captionedButton(box, caption, enabled, EDGE_COLOUR);
}

bool defaultButton(Box box, std::string_view caption) {
    // Enter is asked about only when the button was not clicked, and after the button has been
    // drawn.
    return captionedButton(box, caption, true, ACCENT_COLOUR) || enterPressed();
}

bool checkBox(Box box, std::string_view text, bool ticked, bool enabled) {
    return choice(box, text, ticked, enabled, Icon::Tick);
}

bool radioButton(Box box, std::string_view text, bool chosen, bool enabled) {
    return choice(box, text, chosen, enabled, Icon::Dot);
}

std::optional<bool> eitherOr(Box row, const char* first, const char* second, bool secondIsChosen) {
    // Both buttons are called before either result is looked at; joined by || in one expression,
    // the second would not be drawn in the frame that clicks the first.
    const bool firstClicked = radioButton(row.half(0), first, !secondIsChosen);
    const bool secondClicked = radioButton(row.half(1), second, secondIsChosen);
    return firstClicked || secondClicked ? std::optional(secondClicked) : std::nullopt;
}

std::optional<int> dropDown(Box box, std::span<const std::string> lines, int chosen, bool enabled) {
    const Pointer pointer = buttonFace(box, enabled);
    const Box arrow = box.indented(box.width - ARROW_WIDTH - 2);
    drawIcon(Icon::Down, arrow.centred(MARK_SIZE, MARK_SIZE), textColour(pointer, enabled));
    // A choice outside the lines, such as -1, leaves the field blank.
    if (chosen >= 0 && chosen < std::ssize(lines))
        label(box.part(TEXT_MARGIN, 0, arrow.x - box.x - TEXT_MARGIN, box.height), lines[chosen],
              {textColour(pointer, enabled)});

    const std::string name = "lines of " + box.name();
    if (pointer.clicked)
        ImGui::OpenPopup(name.c_str());
    ImGui::SetNextWindowPos({box.x, box.bottom() + 1});
    // The list is at least as wide as the field and may grow to the right and bottom edges of the
    // canvas, no further.
    ImGui::SetNextWindowSizeConstraints({box.width, 0},
                                        {CANVAS.right() - box.x, CANVAS.bottom() - box.bottom()});
    if (!ImGui::BeginPopup(name.c_str(), ImGuiWindowFlags_NoMove))
        return {};
    const std::optional<int> picked = pickLine(lines, chosen);
    ImGui::EndPopup();
    return picked;
}

int spinner(Box box, std::string_view text, bool enabled) {
    const Box field = box.part(0, 0, box.width - ARROW_WIDTH - 2, box.height);
    fillBox(field, PANEL_COLOUR, ROUNDING);
    outlineBox(field, edgeColour({}, enabled, EDGE_COLOUR), ROUNDING);
    label(field.inset(TEXT_MARGIN, 0), text, {textColour({}, enabled), Align::Right});

    const Box upper = box.part(box.width - ARROW_WIDTH, 0, ARROW_WIDTH, box.height / 2);
    const bool up = arrowButton(upper, Icon::Up, enabled);
    const bool down =
        arrowButton(upper.part(0, upper.height, upper.width, upper.height), Icon::Down, enabled);
    // The flags count as 1 and 0, so the lower arrow alone gives -1.
    return up - down;
}

bool textField(Box box, std::string& text, ImGuiInputTextFlags flags) {
    const std::string name = "##" + box.name();
    // This has to come before InputText, which acts on the request for the keyboard, and the
    // identity must be made from the same name.
    holdKeyboard(ImGui::GetID(name.c_str()), text);
    ImGui::SetCursorScreenPos(box.topLeft());
    ImGui::SetNextItemWidth(box.width);
    // The padding centres the line: with a box 24 high and a text 13 high it is 5 above.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        {TEXT_MARGIN, std::floor((box.height - textSize(text).y) / 2)});
    const bool changed = ImGui::InputText(name.c_str(), &text, flags);
    ImGui::PopStyleVar();
    return changed;
}

Box buttonIn(Box row, float place) {
    constexpr float WIDTH = 76;
    constexpr float GAP = 8;
    // In a row 300 wide, place 0 starts at 224 and place 1 at 140. Places may be fractions.
    return row.part(row.width - WIDTH - place * (WIDTH + GAP), 0, WIDTH, row.height);
}

Box dialogFrame(std::string_view title, ImVec2 inside) {
    constexpr float TITLE_HEIGHT = 28;
    constexpr float CORNER = 6;
    const Box frame = CANVAS.centred(inside.x, inside.y + TITLE_HEIGHT);
    const Box bar = frame.part(0, 0, frame.width, TITLE_HEIGHT);

    fillBox(CANVAS, rgb(0, 0, 0, 170));
    fillBox(frame, rgb(17, 17, 38), CORNER);
    // Only the upper corners are rounded, so the bar meets the body in a straight line. The
    // outline is drawn after both fills, which would otherwise cover its inner edge.
    ImGui::GetWindowDrawList()->AddRectFilled(bar.topLeft(), bar.bottomRight(), SELECTION_COLOUR, CORNER,
                                              ImDrawFlags_RoundCornersTop);
    outlineBox(frame, rgb(84, 92, 176), CORNER);
    label(bar.inset(12, 0), title, {WHITE, Align::Left, Font::Bold});
    return frame.part(0, TITLE_HEIGHT, inside.x, inside.y);
}

} // namespace korvo
