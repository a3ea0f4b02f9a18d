// What the menu is drawn on: 800 x 600 units, however many pixels the window has, with a handful of
// colours. Pages are laid out in dialog units, 1.5 units across and 1.625 down.

#pragma once

#include "platform/platform.h"
#include "ui/fonts.h"

namespace korvo {

inline constexpr float DIALOG_UNIT_WIDTH = 1.5f;
inline constexpr float DIALOG_UNIT_HEIGHT = 1.625f;

struct Box {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr float right() const { return x + width; }
    constexpr float bottom() const { return y + height; }
    ImVec2 topLeft() const { return {x, y}; }
    ImVec2 bottomRight() const { return {right(), bottom()}; }
    ImVec2 size() const { return {width, height}; }

    /// A box that is placed from this one's corner.
    constexpr Box part(float left, float top, float across, float down) const {
        return {x + left, y + top, across, down};
    }
    /// The same in dialog units.
    constexpr Box at(float left, float top, float across, float down) const {
        return part(whole(left * DIALOG_UNIT_WIDTH), whole(top * DIALOG_UNIT_HEIGHT),
                    whole(across * DIALOG_UNIT_WIDTH), whole(down * DIALOG_UNIT_HEIGHT));
    }
    constexpr Box centred(float across, float down) const {
        return part(whole((width - across) / 2), whole((height - down) / 2), across, down);
    }
    constexpr Box inset(float across, float down) const {
        return part(across, down, width - 2 * across, height - 2 * down);
    }
    /// 0 for the left, 1 for the right.
    constexpr Box half(int which) const { return part(which ? whole(width / 2) : 0, 0, width / 2, height); }
    constexpr Box indented(float across) const { return part(across, 0, width - across, height); }

    /// What Dear ImGui knows the control in this box by.
    std::string name() const { return std::to_string(x) + "," + std::to_string(y); }

private:
    static constexpr float whole(float units) { return static_cast<float>(static_cast<int>(units)); }
};

inline constexpr Box CANVAS = {0, 0, CANVAS_WIDTH, CANVAS_HEIGHT};
inline constexpr Box MENU_BAR = {0, 0, CANVAS_WIDTH, 64};
inline constexpr Box PAGE = {0, MENU_BAR.bottom(), CANVAS_WIDTH, CANVAS_HEIGHT - MENU_BAR.height};

using Colour = ImU32;

constexpr Colour rgb(u32 red, u32 green, u32 blue, u32 opacity = 255) {
    return IM_COL32(red, green, blue, opacity);
}

inline constexpr Colour BLACK = rgb(0, 0, 0);
inline constexpr Colour WHITE = rgb(255, 255, 255);
inline constexpr Colour TEXT_COLOUR = rgb(200, 200, 255);
inline constexpr Colour MUTED_COLOUR = rgb(138, 140, 192);
inline constexpr Colour DISABLED_COLOUR = rgb(82, 82, 106);
inline constexpr Colour ACCENT_COLOUR = rgb(104, 134, 255);
inline constexpr Colour WARNING_COLOUR = rgb(255, 196, 64);
inline constexpr Colour SELECTION_COLOUR = rgb(50, 50, 127);
inline constexpr Colour EDGE_COLOUR = rgb(58, 60, 104);
inline constexpr Colour CONTROL_COLOUR = rgb(28, 29, 60);
inline constexpr Colour PANEL_COLOUR = rgb(11, 11, 24);

enum class Align { Left, Centre, Right };

struct TextStyle {
    Colour colour = TEXT_COLOUR;
    Align align = Align::Left;
    Font font = Font::Normal;
};

/// Brings the fonts and the style up to date. Comes before a frame, not inside one.
void canvasPrepare();

/// While the object lives, drawing goes to a layer that covers the canvas, and what was drawn before is
/// out of the mouse's reach. Only the top layer hears the keyboard.
class Layer {
public:
    Layer(const char* name, bool onTop);
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    ~Layer() { ImGui::End(); }
};

/// Keeps the edges of shapes in the current window one real pixel soft, whatever the scale.
void sharpenEdges();

bool layerHasKeyboard();
bool keyPressed(ImGuiKey key, bool repeats = true);
bool enterPressed();

void fillBox(Box box, Colour colour, float rounding = 0);
void outlineBox(Box box, Colour colour, float rounding = 0);

ImVec2 textSize(std::string_view text, Font font = Font::Normal, float wrapWidth = 0);
/// These two draw UTF-8 from its top left corner.
void drawText(ImVec2 corner, std::string_view text, Colour colour, Font font = Font::Normal);
void drawParagraph(Box box, std::string_view text, Colour colour);

} // namespace korvo
