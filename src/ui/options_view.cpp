/*
 * Lays out the options page and draws it anew each frame, straight from settings, optionsPage and
 * romTable. Each group of settings gets its own Rows, passed by value, and takes its boxes from it
 * one by one with next, so the order of the calls is the layout. Controls with nothing more to do
 * are handed the setting itself; the others report a click, which is acted on here or by a
 * function of the page's model.
 */
#include "base/settings.h"
#include "base/text.h"
#include "host/display.h"
#include "host/input.h"
#include "ui/list_box.h"
#include "ui/options_page.h"
#include "ui/rom_table.h"
#include "ui/widgets.h"

namespace korvo {
namespace {

// Columns of no height, as each group sets its own. MIDDLE and RIGHT together span 175 to 527, and
// so does ROMS below them: 175 + 352 = 355 + 172.
constexpr Box LEFT = PAGE.at(7, 0, 157, 0);
constexpr Box MIDDLE = PAGE.at(175, 0, 171, 0);
constexpr Box RIGHT = PAGE.at(355, 0, 172, 0);
constexpr Box ROMS = PAGE.at(175, 245, 352, 78);

constexpr float ROW_HEIGHT = 24;
constexpr float NAME_WIDTH = 88;
constexpr float INDENT = 18;

/// By g_softwareMode, and by RAMSize.
constexpr std::array lineModeNames = {"Normal", "Half (fastest)", "Interlace", "Blend"};
constexpr std::array ramSizeNames = {"512K", "1MB", "2MB", "4MB"};
// Sizes with an index below this can be chosen; the last, 4MB with index 3, is drawn but disabled.
constexpr i32 RAM_SIZES_ON_OFFER = 3;

// In the order in which describe fills the texts of a RomRow.
constexpr std::array<Column, ROM_COLUMNS> romListColumns = {{{"Filename", 100},
                                                             {"Type", 72},
                                                             {"Base", 62},
                                                             {"Ver", 34},
                                                             {"Date", 74},
                                                             {"Country", 133},
                                                             {"Active", 52}}};

/// Draws a heading at a height in dialog units, and returns the rows below it.
Rows group(Box column, float y, Icon icon, const char* title) {
    // The height goes through at, which takes dialog units, while column.width is converted
    // already and so goes through part.
    return {heading(column.at(0, y, 0, 0).part(0, 0, column.width, 0), icon, title), ROW_HEIGHT};
}

/// Names a row, and returns the rest of it.
Box named(Box row, const char* name, bool enabled = true) {
    label(row, name, {enabled ? MUTED_COLOUR : DISABLED_COLOUR});
    return row.indented(NAME_WIDTH);
}

void drawGraphics(Rows rows) {
    // The adapter in use decides what can be clicked, even when the list below shows another that
    // was chosen for the next start.
    const AdapterInfo& adapter = *display.selectedAdapter;
    label(rows.next(), "Hardware Adapter:", {MUTED_COLOUR});
    if (const auto line = dropDown(rows.next().inset(0, 1), optionsPage.adapterLines, settings.VideoAdapter))
        optionsChooseAdapter(*line);
    rows.skip(12);

    if (radioButton(rows.next(), "CPU Rendering", !settings.bUseTexture, adapter.r5g6b5Display))
        optionsChooseRendering(false);
    for (i32 mode = 0; mode < std::ssize(lineModeNames); ++mode)
        if (radioButton(rows.next().indented(INDENT), lineModeNames[mode], settings.g_softwareMode == mode,
                        !settings.bUseTexture))
            settings.g_softwareMode = mode;
    rows.skip(12);

    // A capable adapter is not enough: optionsChooseRendering still ignores the click while
    // display.texturesReady is false.
    if (radioButton(rows.next(), "GPU (Texture)", settings.bUseTexture, adapter.textureCapable))
        optionsChooseRendering(true);
    settingBox(rows.next().indented(INDENT), "Bilinear Filtering", settings.bUseTextureFiltering,
               settings.bUseTexture);
    label(rows.next().indented(INDENT),
          adapter.dynamicTextures ? "(Dynamic-Texture supported)" : "(No Dynamic-Texture)", {MUTED_COLOUR});
}

void drawEmulation(Rows rows) {
    // An optional again, because STFM is the choice false and must still count as a click.
    if (const auto ste = eitherOr(named(rows.next(), "Machine"), "STFM", "STE", settings.Machine))
        optionsChooseMachine(*ste);
    // A braced list is evaluated from left to right, so the named row is sure to be the upper one.
    const std::array sizeRows = {named(rows.next(), "RAM Size"), rows.next().indented(NAME_WIDTH)};
    // Four sizes on two rows: 2MB has index 2, so 2 / 2 gives the second row and 2 % 2 its half 0.
    for (i32 size = 0; size < std::ssize(ramSizeNames); ++size)
        if (radioButton(sizeRows[size / 2].half(size % 2), ramSizeNames[size], settings.RAMSize == size,
                        size < RAM_SIZES_ON_OFFER))
            optionsChooseRamSize(size);
    if (const auto fast =
            eitherOr(named(rows.next(), "Drive Speed"), "Real Time", "Ultra Fast", settings.FastDisk))
        settings.FastDisk = *fast;
}

void drawSound(Rows rows) {
    settingBox(named(rows.next(), "Enable Sound"), "YM2149", settings.YMSound);
    // drawEmulation has run by now, so a change of machine enables or disables this box in the
    // same frame.
    settingBox(rows.next().indented(NAME_WIDTH), "STE DAC", settings.bDacSound, settings.Machine == 1);
    settingBox(rows.next().indented(NAME_WIDTH), "Disk Dive", settings.DiskSound);
    settingBox(named(rows.next(), "Sound Quality"), "Low Pass filter", settings.bLowPass);
    if (checkBox(named(rows.next(), "Loose focus:"), "Keep playing sound", settings.bSoundStickyFocus))
        optionsToggleStickyFocus();
}

void drawStartup(Rows rows) {
    settingBox(rows.next(), "Run default memory snapshot at startup", settings.bDefautMemRun);
    settingBox(rows.next(), "Ask fullscreen-mode at startup", settings.bAskFullscreen);
    if (checkBox(rows.next(), "Run Korvo in fullscreen", settings.bFullscreen))
        optionsToggleFullscreen();
    settingBox(rows.next(), "Confirm Quit", settings.bConfirmQuit);
}

void drawInput(Rows rows) {
    if (checkBox(rows.next(), "Use arrow keys as joystick", settings.bArrowForJoystick))
        optionsToggleArrowKeys();
    settingBox(rows.next(), "Use PC Joystick", settings.bUseJoystick, hostInput.joystickPresent);
}

void drawDebug(Rows rows) {
    settingBox(rows.next(), "Display profiling infos", settings.bProfile);
    settingBox(rows.next(), "Display sound engine output", settings.bSoundDebug);
}

void drawFullscreen(Rows rows) {
    const bool enabled = optionsPage.fullscreenControls;
    // Captures rows by reference, so each call moves on the same rows that the lines around it
    // use. The part leaves one unit free above and below: 1 + 22 + 1 = 24, the ROW_HEIGHT.
    const auto control = [&](const char* name, bool on) {
        return named(rows.next(), name, on).part(0, 1, 80, 22);
    };
    settingBox(rows.next(), "Force PC Video sync.", settings.ForceVBLSync, enabled);
    if (const auto line = dropDown(control("Refresh Rate", enabled), optionsPage.refreshRateLines,
                                   optionsPage.refreshRateLine, enabled))
        optionsChooseRefreshRate(*line);

    // Worked out after the box above, so that a click on it counts for the spinner in this frame.
    const bool skipping = enabled && settings.ForceVBLSync;
    // A step of 0 means no click, so a plain int will do here.
    if (const int step = spinner(control("Frame Skip", skipping),
                                 settings.ForceVBLSync ? std::to_string(settings.FrameSkip) : "", skipping))
        optionsStepFrameSkip(step);

    if (checkBox(rows.next(), "Use Desktop resolution ( PC laptop )", settings.bForceDesktop, enabled))
        optionsToggleForceDesktop();
    const AdapterInfo& adapter = *display.selectedAdapter;
    label(rows.next().part(INDENT, 0, 120, 14),
          formatText("( %d*%d )", adapter.desktopWidth, adapter.desktopHeight),
          {enabled ? MUTED_COLOUR : DISABLED_COLOUR});
}

void drawRomButtons() {
    if (button(PAGE.at(370, 225, 45, 15), "&Add"))
        romTableBrowse();
    if (button(PAGE.at(420, 225, 57, 15), "&Set Active"))
        romTableSetActive();
    if (button(PAGE.at(482, 225, 45, 15), "&Delete"))
        romTableDelete();
}

void drawRoms() {
    iconLabel(PAGE.at(175, 225, 150, 15), Icon::Chip, "ROM Images :", TEXT_COLOUR, Font::Bold);
    const std::optional<ListChoice> choice =
        listBox({.box = ROMS,
                 .rows = romTable.rows.size(),
                 .selected = romTable.selected,
                 .columns = romListColumns,
                 .hasKeyboard = true,
                 .hint = "Add a TOS or cartridge image here"},
                [](int row, int column, Box cell, Colour text) {
                    label(cell, romTable.rows[row].texts[column], {text});
                });
    if (choice)
        romTable.selected = choice->row;
    // Drawn last, because Delete and Set Active rebuild romTable.rows, which the list above reads
    // by row number while it is drawn.
    drawRomButtons();
}

} // namespace

void optionsPageDraw() {
    drawGraphics(group(LEFT, 6, Icon::Monitor, "Graphic Options :"));
    drawFullscreen(group(LEFT, 225, Icon::Expand, "Fullscreen mode specific"));
    drawEmulation(group(MIDDLE, 6, Icon::Chip, "Emulation Options :"));
    drawSound(group(MIDDLE, 100, Icon::Speaker, "Sound Options :"));
    drawStartup(group(RIGHT, 6, Icon::Power, "Startup"));
    drawInput(group(RIGHT, 100, Icon::Joystick, "Keyboard / Joystick"));
    drawDebug(group(RIGHT, 159, Icon::Pulse, "Debug features"));
    drawRoms();
}

} // namespace korvo
