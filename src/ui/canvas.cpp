#include "ui/canvas.h"

#include "base/file.h"

#include <cfloat>

namespace korvo {
namespace {

/// Pairs of first and last: Latin, Greek, Cyrillic and Armenian; more Latin and Greek; punctuation and
/// signs; and the mark that stands for all the rest.
constexpr std::array<ImWchar, 9> nameGlyphs = {0x20,   0x58F,  0x1E00, 0x1FFF, 0x2010,
                                               0x2199, 0xFFFD, 0xFFFD, 0};
constexpr std::array<ImWchar, 5> captionGlyphs = {0x20, 0xFF, 0x2026, 0x2026, 0};

struct Typeface {
    const char* file;
    float height;
    const ImWchar* glyphs;
    float pitch; ///< 0 for a proportional font.
};

/// In the order of Font.
constexpr std::array<Typeface, 4> typefaces = {{
    {"DejaVuSans.ttf", 13, nameGlyphs.data(), 0},
    {"DejaVuSans-Bold.ttf", 13, nameGlyphs.data(), 0},
    {"DejaVuSansMono.ttf", 15, captionGlyphs.data(), 8},
    {"DejaVuSans-Bold.ttf", 23, captionGlyphs.data(), 0},
}};

bool keyboardIsHere = false;

void loadFont(const Typeface& face, float scale) {
    ImFontConfig config;
    config.SizePixels = face.height * scale;
    config.OversampleH = scale < 2 ? 3 : 1;
    config.RasterizerMultiply = scale < 2 ? 1.25f : 1;
    if (face.pitch > 0)
        config.GlyphMinAdvanceX = config.GlyphMaxAdvanceX = face.pitch * scale;

    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    const Path file = Path(KORVO_FONT_FOLDER) / face.file;
    if (readFile(file, 1))
        atlas.AddFontFromFileTTF(file.c_str(), config.SizePixels, &config, face.glyphs);
    else
        atlas.AddFontDefault(&config);
}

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
    style.AntiAliasedLinesUseTex = false; // The lines in the atlas are made for a scale of 1.
    style.CircleTessellationMaxError /= platform.gui->scale();
    setColours(style);
}

ImFont* imguiFont(Font font) {
    return ImGui::GetIO().Fonts->Fonts[static_cast<int>(font)];
}

float fontHeight(Font font) {
    return typefaces[static_cast<int>(font)].height;
}

} // namespace

void canvasPrepare() {
    ImGuiIO& io = ImGui::GetIO();
    if (!io.Fonts->Fonts.empty())
        return;
    const float scale = platform.gui->scale();
    for (const Typeface& face : typefaces)
        loadFont(face, scale);
    io.FontGlobalScale = 1 / scale;
    io.ConfigInputTextCursorBlink = false; // Blinking would need frames while nothing happens.
    setStyle(ImGui::GetStyle());
}

Layer::Layer(const char* name, bool onTop) {
    ImGui::SetNextWindowPos(CANVAS.topLeft());
    ImGui::SetNextWindowSize(CANVAS.size());
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::Begin(name, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoNav);
    ImGui::PopStyleVar();
    sharpenEdges();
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
    if (text.empty())
        return {0, fontHeight(font)};
    return imguiFont(font)->CalcTextSizeA(fontHeight(font), FLT_MAX, wrapWidth, text.data(),
                                          text.data() + text.size());
}

void drawText(ImVec2 corner, std::string_view text, Colour colour, Font font) {
    if (!text.empty())
        ImGui::GetWindowDrawList()->AddText(imguiFont(font), fontHeight(font), corner, colour, text.data(),
                                            text.data() + text.size());
}

void drawParagraph(Box box, std::string_view text, Colour colour) {
    if (!text.empty())
        ImGui::GetWindowDrawList()->AddText(imguiFont(Font::Normal), fontHeight(Font::Normal), box.topLeft(),
                                            colour, text.data(), text.data() + text.size(), box.width);
}

} // namespace korvo
