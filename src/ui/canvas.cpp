/*
 * Draws shapes and text on the canvas in its own units and turns to the real pixel size only where
 * sharpness depends on it. canvasPrepare() renews fonts and style before a frame; inside the frame
 * a Layer opens the window whose draw list the drawing functions then fill. addText() does the
 * work for drawText() and drawParagraph(), and textSize() measures with the same fonts. The Layer
 * made last also decides, through one shared flag, whether keyPressed() and enterPressed() report
 * anything.
 */
#include "ui/canvas.h"

#include <cfloat>
#include <cmath>

namespace korvo {
namespace {

// Set by each Layer as it begins and left alone when it ends, so it holds the answer of the layer
// made last.
bool keyboardIsHere = false;

void setColours(ImGuiStyle& style) {
    const std::initializer_list<std::pair<ImGuiCol, Colour>> colours = {
        {ImGuiCol_Text, TEXT_COLOUR},
        {ImGuiCol_TextSelectedBg, SELECTION_COLOUR},
        {ImGuiCol_Border, EDGE_COLOUR},
        {ImGuiCol_PopupBg, CONTROL_COLOUR},
        {ImGuiCol_FrameBg, BLACK},
        {ImGuiCol_Header, SELECTION_COLOUR},
        {ImGuiCol_HeaderHovered, EDGE_COLOUR},
        {ImGuiCol_HeaderActive, SELECTION_COLOUR},
        {ImGuiCol_ScrollbarBg, PANEL_COLOUR},
        {ImGuiCol_ScrollbarGrab, EDGE_COLOUR},
        {ImGuiCol_ScrollbarGrabHovered, MUTED_COLOUR},
        {ImGuiCol_ScrollbarGrabActive, ACCENT_COLOUR},
    };
    for (const auto& [use, colour] : colours)
        style.Colors[use] = ImColor(colour);
}

void setStyle(ImGuiStyle& style) {
    style.WindowPadding = {6, 5};
    style.WindowBorderSize = 0;
    style.FrameBorderSize = 1;
    style.FrameRounding = 3;
    style.PopupRounding = 3;
    style.ScrollbarSize = 12;
    style.GrabMinSize = 24;
    style.AntiAliasedLinesUseTex = false; // The lines in the atlas are made for a scale of 1.
    // The tolerance is a fifth of a pixel, converted to units: at a scale of 2 it is 0.1, and
    // circles get more segments.
    style.CircleTessellationMaxError = 0.2f / platform.gui->scale();
    setColours(style);
}

/// Dear ImGui starts a text on a whole unit. It is sharp only if it starts on a whole pixel.
void addText(ImVec2 corner, std::string_view text, Colour colour, Font font, float wrapWidth) {
    if (text.empty())
        return;
    ImDrawList& out = *ImGui::GetWindowDrawList();
    const int first = out.VtxBuffer.Size;
    out.AddText(&fontFor(text, font), fontHeight(font), corner, colour, text.data(),
                text.data() + text.size(), wrapWidth);
    const float pixel = ImGui::GetIO().FontGlobalScale;
    // Only the vertices added just now move, all by the same distance. With a pixel of 0.8 units,
    // a corner at 11.3 starts at 11; the remainder is -0.2, so the text moves to 11.2, which is 14
    // whole pixels.
    for (ImDrawVert& vertex : std::span(out.VtxBuffer.begin() + first, out.VtxBuffer.end())) {
        vertex.pos.x -= std::remainder(std::floor(corner.x), pixel);
        vertex.pos.y -= std::remainder(std::floor(corner.y), pixel);
    }
}

} // namespace

void canvasPrepare() {
    fontsPrepare();
    setStyle(ImGui::GetStyle());
    ImGui::GetIO().ConfigInputTextCursorBlink = false; // Blinking would need frames while nothing happens.
}

Layer::Layer(const char* name, bool onTop) {
    ImGui::SetNextWindowPos(CANVAS.topLeft());
    ImGui::SetNextWindowSize(CANVAS.size());
    // Begin() takes over the padding, so the push is undone right after it and windows opened
    // inside the layer keep their own.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::Begin(name, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoNav);
    ImGui::PopStyleVar();
    sharpenEdges();
    // An open popup takes the keyboard even from the top layer.
    keyboardIsHere = onTop && !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup);
}

void sharpenEdges() {
    ImGui::GetWindowDrawList()->_FringeScale = ImGui::GetIO().FontGlobalScale;
}

bool layerHasKeyboard() {
    return keyboardIsHere;
}

bool keyPressed(ImGuiKey key, bool repeats) {
    return layerHasKeyboard() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), repeats);
}

bool enterPressed() {
    return keyPressed(ImGuiKey_Enter, false) || keyPressed(ImGuiKey_KeyPadEnter, false);
}

void fillBox(Box box, Colour colour, float rounding) {
    ImGui::GetWindowDrawList()->AddRectFilled(box.topLeft(), box.bottomRight(), colour, rounding);
}

void outlineBox(Box box, Colour colour, float rounding) {
    ImGui::GetWindowDrawList()->AddRect(box.topLeft(), box.bottomRight(), colour, rounding);
}

ImVec2 textSize(std::string_view text, Font font, float wrapWidth) {
    // An empty text still takes up a line's height, so a layout does not collapse.
    if (text.empty())
        return {0, fontHeight(font)};
    return fontFor(text, font)
        .CalcTextSizeA(fontHeight(font), FLT_MAX, wrapWidth, text.data(), text.data() + text.size());
}

void drawText(ImVec2 corner, std::string_view text, Colour colour, Font font) {
    addText(corner, text, colour, font, 0);
}

void drawParagraph(Box box, std::string_view text, Colour colour) {
    addText(box.topLeft(), text, colour, Font::Normal, box.width);
}

} // namespace korvo
