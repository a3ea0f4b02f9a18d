/*
 * Builds ImGui's font atlas from the characters that the menu has used so far. fontFor notes those
 * of each text it is asked about, and fontsPrepare renders all the typefaces again once the notes
 * or the scale differ from what the atlas holds. Sizes are kept in canvas units, multiplied by the
 * scale for rendering and divided again by FontGlobalScale for drawing.
 */
#include "ui/fonts.h"

#include "base/file.h"
#include "platform/platform.h"

#include <imgui_freetype.h>

#include <algorithm>

namespace korvo {
namespace {

struct Typeface {
    const char* file;
    float height;
    float pitch = 0; ///< 0 for a proportional font.
};

/// In the order of Font.
constexpr std::array<Typeface, 5> typefaces = {{
    {KORVO_FONT_FOLDER "/DejaVuSans.ttf", 13},
    {KORVO_FONT_FOLDER "/DejaVuSans-Bold.ttf", 13},
    {KORVO_FONT_FOLDER "/DejaVuSansMono.ttf", 15, 8},
    {KORVO_FONT_FOLDER "/DejaVuSans-Bold.ttf", 23},
    {KORVO_FONT_FOLDER "/DejaVuSans.ttf", 12},
}};

/// For Chinese and Japanese names.
constexpr const char* FALLBACK_FONT = KORVO_FONT_FOLDER "/../droid/DroidSansFallbackFull.ttf";
constexpr float FALLBACK_ENLARGEMENT = 1.25f;

/// Pairs of first and last: Latin-1, the ellipsis, and the mark that stands for what no font has.
constexpr std::array<ImWchar, 7> basicCharacters = {0x20, 0xFF, 0x2026, 0x2026, 0xFFFD, 0xFFFD, 0};

struct Fonts {
    // Nothing is taken out again, so a character once asked for stays in later atlases.
    ImFontGlyphRangesBuilder wanted;
    // ImGui keeps only a pointer to the ranges until it builds the atlas, so they must live on
    // here.
    ImVector<ImWchar> rendered; ///< As ranges.
    float scale = 0;
};

Fonts fonts;

/// False when the file is not there.
bool addFile(const char* file, float height, const ImFontConfig& config) {
    // ImGui asserts when it can't open a font file, hence the attempt to read it first.
    return readFile(file, 1) &&
           ImGui::GetIO().Fonts->AddFontFromFileTTF(file, height * fonts.scale, &config, fonts.rendered.Data);
}

void addTypeface(const Typeface& face) {
    ImFontConfig config;
    config.SizePixels = face.height * fonts.scale;
    // Equal limits force one advance on all characters: a pitch of 8 at scale 2 gives 16 pixels.
    // The fallback font below shares this config and so keeps the pitch.
    if (face.pitch > 0)
        config.GlyphMinAdvanceX = config.GlyphMaxAdvanceX = face.pitch * fonts.scale;
    if (!addFile(face.file, face.height, config))
        ImGui::GetIO().Fonts->AddFontDefault(&config);

    // Merging adds the characters to the font just added and makes no new one, so the positions
    // still match Font.
    config.MergeMode = true;
    if (!std::ranges::equal(fonts.rendered, basicCharacters))
        addFile(FALLBACK_FONT, face.height * FALLBACK_ENLARGEMENT, config);
}

} // namespace

void fontsPrepare() {
    ImGuiIO& io = ImGui::GetIO();
    ImVector<ImWchar> wanted;
    fonts.wanted.AddRanges(basicCharacters.data());
    fonts.wanted.BuildRanges(&wanted);
    if (fonts.scale == platform.gui->scale() && std::ranges::equal(wanted, fonts.rendered))
        return;

    // Both must be set before the typefaces are added, as addFile takes ranges and scale from
    // here.
    fonts.rendered = wanted;
    fonts.scale = platform.gui->scale();
    // At scale 2 a height of 13 is rendered with 26 pixels and drawn as 13 units again.
    io.FontGlobalScale = 1 / fonts.scale;
    // Destroys the fonts, and with them whatever fontFor has returned before.
    io.Fonts->Clear();
    io.Fonts->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    std::ranges::for_each(typefaces, addTypeface);
}

ImFont& fontFor(std::string_view text, Font font) {
    // An empty view may hold a null pointer, and ImGui takes a null end to mean that the text runs
    // to its terminating zero.
    if (!text.empty())
        fonts.wanted.AddText(text.data(), text.data() + text.size());
    return *ImGui::GetIO().Fonts->Fonts[static_cast<int>(font)];
}

float fontHeight(Font font) {
    return typefaces[static_cast<int>(font)].height;
}

} // namespace korvo
