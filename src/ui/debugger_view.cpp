/*
 * Draws the debugger page on a grid of fixed-width characters and turns keys and clicks into calls
 * to the debugger. The drawing functions read debuggerPanels and debuggerState; input goes back
 * through functions such as dbgPressKey(), whose answer tells press() whether to ask for a value
 * or start the machine. dbgPageDraw() draws the panels first and takes keys last, so what a key
 * changes in them appears in a later frame. The time of the last key or click, lastInput, links
 * the input to the caret's blinking.
 */
#include "ui/debugger_view.h"

#include "debugger/debugger.h"
#include "debugger/debugger_page.h"
#include "debugger/panels.h"
#include "machine/scheduler.h"
#include "ui/captions.h"
#include "ui/dialogs.h"
#include "ui/list_box.h"
#include "ui/menu.h"
#include "ui/widgets.h"

#include <cctype>

namespace korvo {
namespace {

using namespace std::chrono_literals;

constexpr Box CELL = {0, 0, PANEL_CHARACTER_WIDTH, PANEL_ROW_HEIGHT};

constexpr Box REGISTERS = PAGE.at(5, 20, 270, 120);
constexpr Box DISASSEMBLY = PAGE.at(5, 155, 285, 160);
constexpr Box MEMORY = PAGE.at(300, 155, 225, 160);

constexpr Colour FOCUS_COLOUR = rgb(255, 50, 63);
constexpr Colour CLEAR_FLAG_COLOUR = rgb(66, 66, 85);
constexpr Colour BREAKPOINT_COLOUR = rgb(255, 0, 0);

/// Columns, in characters.
constexpr u32 MIDDLE_REGISTER_COLUMN = 13;
constexpr u32 POINTED_MEMORY_COLUMN = 25;
constexpr u32 FLAGS_COLUMN = 3;
constexpr u32 FLAGS_ROW = 9;
constexpr u32 MARGIN_COLUMNS = PANEL_MARGIN / PANEL_CHARACTER_WIDTH;
constexpr u32 DUMP_CHARACTER_COLUMN = 33;

constexpr Duration CARET_BLINK = 600ms;

/// The caret shows at once after every key and click, and blinks from then on.
Duration lastInput{};

// Drawing.

Box cells(Box panel, u32 column, u32 row, std::size_t count = 1) {
    return panel.part(static_cast<float>(column) * CELL.width, static_cast<float>(row) * CELL.height,
                      static_cast<float>(count) * CELL.width, CELL.height);
}

// Uses the fixed font, since columns line up only if every character is as wide as a cell.
void print(Box panel, u32 column, u32 row, std::string_view text, Colour colour = TEXT_COLOUR) {
    drawText(cells(panel, column, row).topLeft(), text, colour, Font::Fixed);
}

void drawTitle(Box box, std::string_view title, bool focused = false) {
    if (focused)
        fillBox(box.part(0, 0, textSize(title).x, box.height - 1), FOCUS_COLOUR);
    label(box, title);
}

void dbgPaintTitles() {
    drawTitle(PAGE.at(0, 10, 85, 10), "  Registers :  ");
    drawTitle(PAGE.at(0, 145, 85, 10),
              "  Disassemlbly :  ", debuggerState.focus == DebuggerPanel::Disassembly);
    drawTitle(PAGE.at(295, 145, 85, 10), "  Memory Dump :  ", debuggerState.focus == DebuggerPanel::Memory);
}

void drawRegisters() {
    for (u32 row = 0; const RegisterRow& texts : debuggerPanels.registers) {
        print(REGISTERS, 0, row, texts.left);
        print(REGISTERS, MIDDLE_REGISTER_COLUMN, row, texts.middle);
        print(REGISTERS, POINTED_MEMORY_COLUMN, row++, texts.memory);
    }
    for (u32 column = FLAGS_COLUMN; const FlagLetter& flag : debuggerPanels.flags)
        print(REGISTERS, column++, FLAGS_ROW, {&flag.letter, 1}, flag.set ? TEXT_COLOUR : CLEAR_FLAG_COLOUR);
}

void drawBreakpointDot(Box box) {
    constexpr int SEGMENTS = 24;
    // A centred box of no size has its corner at the middle: 5 units in for a box of 10.
    const ImVec2 centre = box.centred(0, 0).topLeft();
    ImGui::GetWindowDrawList()->AddCircleFilled(centre, box.width / 2, BREAKPOINT_COLOUR, SEGMENTS);
}

void drawDisassembly() {
    for (u32 row = 0; row < PANEL_ROWS; ++row) {
        const DisassemblyLine& line = debuggerPanels.disassembly[row];
        const Box box = cells(DISASSEMBLY, 0, row, MARGIN_COLUMNS + line.text.size());
        // Painted first, so that the text and the dot lie on top.
        if (line.atPc)
            fillBox(box, SELECTION_COLOUR);
        print(DISASSEMBLY, 0, row, line.address + "  " + line.text, line.atPc ? WHITE : TEXT_COLOUR);
        if (line.breakpoint)
            drawBreakpointDot(box.part(51, 2, 10, 10));
    }
}

/// Of a byte's first digit.
u32 digitsColumn(u32 offset) {
    // The remainder is taken first, so the column starts over in each row and a byte one row
    // further down gets the same one.
    return MARGIN_COLUMNS + offset % BYTES_PER_ROW * (DUMP_BYTE_WIDTH / PANEL_CHARACTER_WIDTH);
}

void drawMemory() {
    for (u32 row = 0; row < PANEL_ROWS; ++row)
        print(MEMORY, 0, row, debuggerPanels.dumpAddresses[row]);
    for (u32 offset = 0; offset < debuggerPanels.dump.size(); ++offset) {
        const DumpByte& byte = debuggerPanels.dump[offset];
        const u32 row = offset / BYTES_PER_ROW;
        print(MEMORY, digitsColumn(offset), row, byte.digits);
        // A byte from 0x80 up is no UTF-8 by itself. asUtf8() turns it into one character of two
        // bytes.
        print(MEMORY, DUMP_CHARACTER_COLUMN + offset % BYTES_PER_ROW, row, asUtf8({&byte.character, 1}));
    }
}

void drawCaret() {
    const Caret& caret = debuggerPanels.caret;
    const Duration idle = platform.clock->now() - lastInput;
    const Box cell = cells(MEMORY, digitsColumn(caret.offset) + caret.nibble, caret.offset / BYTES_PER_ROW);
    // Whole intervals since the last input decide: even is shown, odd is hidden. After 1300 ms two
    // have passed, so the caret is visible.
    if (idle / CARET_BLINK % 2 == 0)
        fillBox(cell.part(0, 0, 2, 14), WHITE);
    // Asks for a frame at the next change, so that the caret blinks while nothing else happens.
    // After 1300 ms, 100 of the current interval are gone, so the frame is due in 500 ms.
    platform.gui->requestFrame(CARET_BLINK - idle % CARET_BLINK);
}

void drawBreakpoints() {
    const std::vector<u32>& breakpoints = debuggerState.breakpoints;
    drawTitle(PAGE.at(295, 10, 65, 10), "  Breakpoints :  ");
    listBox({.box = PAGE.at(300, 20, 50, 110), .rows = breakpoints.size()},
            [&](int row, int /*column*/, Box cell, Colour colour) {
                // Takes the row's cell as a panel of its own and centres the text's height in it.
                print(cell.centred(cell.width, CELL.height), 0, 0, dbgAddressText(breakpoints[row]), colour);
            });
}

void drawIrqChoices() {
    using enum SchedEvent;
    constexpr std::pair<SchedEvent, const char*> choices[] = {
        {TimerA, "Timer A"}, {TimerB, "Timer B"}, {TimerC, "Timer C"}, {TimerD, "Timer D"},
        {Vbl, "VBL"},        {Hbl, "HBL"},        {Acia, "ACIA"},      {Fdc, "FDC"}};

    drawTitle(PAGE.at(360, 10, 55, 10), "Break on Irq :");
    // In dialog units, ten to a row, so the eight boxes stand at 20 to 90.
    for (float y = 20; const auto& [event, name] : choices) {
        const auto source = static_cast<std::size_t>(event);
        if (checkBox(PAGE.at(360, y, 48, 10), name, debuggerState.breakOnIrq[source]))
            dbgToggleBreakOnIrq(source);
        y += 10;
    }
}

void drawValue(float y, std::string_view name, std::string_view value) {
    label(PAGE.at(425, y, 50, 10), name, {.align = Align::Right});
    label(PAGE.at(480, y, 45, 10), value);
}

void drawFloppy() {
    const FloppyPanel& floppy = debuggerPanels.floppy;
    drawTitle(PAGE.at(425, 10, 50, 10), "WD1772 :");
    drawValue(20, "Track :", floppy.track);
    drawValue(30, "Sector :", floppy.sector);
    drawValue(40, "Data :", floppy.data);
    drawValue(50, "Command :", "");
    drawTitle(PAGE.at(425, 65, 50, 10), "DMA :");
    drawValue(75, "Direction :", floppy.direction);
    drawValue(85, "Address :", floppy.address);
    drawValue(95, "Enabled :", floppy.enabled);
    drawValue(105, "Block Size :", floppy.blockSize);
}

// Input.

void runToNopTarget(const std::string& count) {
    // The target has to be set before the machine starts running towards it.
    dbgSetNopTarget(count);
    menuRun(RunState::DebugRunning);
}

// dbgPressKey() returns what it needs from a dialog or the menu. The questions are only put here;
// their functions run later, when the user accepts.
void press(DebuggerKey key) {
    lastInput = platform.clock->now();
    switch (dbgPressKey(key)) {
    case DebuggerRequest::None: break;
    case DebuggerRequest::AskCodeAddress: askText("Set Memory Address", "Address ", dbgShowCode); break;
    case DebuggerRequest::AskMemoryAddress: askText("Set Memory Address", "Address ", dbgShowMemory); break;
    case DebuggerRequest::AskNopCount: askText("NOP to reach (decimal)", "Nb NOPS:", runToNopTarget); break;
    case DebuggerRequest::Run: menuRun(RunState::DebugRunning); break;
    case DebuggerRequest::ReportNoTos: menuCanRun(); break;
    }
}

/// Letters and digits are taken as typed, so that they are where the keyboard's layout has them.
void type(ImWchar typed) {
    // The limit keeps toupper() within its range and stops a character such as 0x141 from being
    // cut down to 0x41, an "A". A space stands for those, as it is neither a digit nor a command.
    const char character = typed < 0x80 ? static_cast<char>(std::toupper(typed)) : ' ';
    // The place in the string is the digit's value: "a" becomes "A", found at 10. G, M and T are
    // not in it, so no letter does both.
    const std::size_t digit = std::string_view("0123456789ABCDEF").find(character);
    if (digit != std::string_view::npos) {
        lastInput = platform.clock->now();
        dbgTypeDigit(static_cast<u8>(digit));
    }
    switch (character) {
    case 'G': press(DebuggerKey::G); break;
    case 'M': press(DebuggerKey::M); break;
    case 'T': press(DebuggerKey::T); break;
    default: break;
    }
}

/// Dear ImGui has no names for these keys. It gets them by their USB usage codes.
bool functionKeyPressed(int number) {
    constexpr int USAGE_OF_F1 = 0x3A;
    // Goes past keyPressed() and its keyboard check, which dbgPageDraw() has made already. F5
    // gives 0x3E.
    return ImGui::IsKeyPressed(USAGE_OF_F1 + number - 1);
}

void takeKeys() {
    using enum DebuggerKey;
    // The whole table is evaluated before anything acts, so an action cannot alter which keys
    // count. Keys pressed in the same frame act in the table's order, after the typed characters.
    const std::pair<bool, DebuggerKey> keys[] = {
        {keyPressed(ImGuiKey_Tab) && ImGui::GetIO().KeyCtrl, ControlTab},
        {keyPressed(ImGuiKey_UpArrow), Up},
        {keyPressed(ImGuiKey_DownArrow), Down},
        {keyPressed(ImGuiKey_LeftArrow), Left},
        {keyPressed(ImGuiKey_RightArrow), Right},
        {keyPressed(ImGuiKey_PageUp), PageUp},
        {keyPressed(ImGuiKey_PageDown), PageDown},
        {keyPressed(ImGuiKey_Home), Home},
        {keyPressed(ImGuiKey_Backspace) || keyPressed(ImGuiKey_Delete), Erase},
        {functionKeyPressed(5), F5},
        {functionKeyPressed(6), F6},
        {functionKeyPressed(7), F7},
        {functionKeyPressed(8), F8},
    };
    for (const ImWchar typed : ImGui::GetIO().InputQueueCharacters)
        type(typed);
    for (const auto& [pressed, key] : keys)
        if (pressed)
            press(key);
}

void clickAtPointer(Box panel, void (*click)(int x, int y)) {
    const ImVec2 pointer = ImGui::GetMousePos();
    lastInput = platform.clock->now();
    // In canvas units from the panel's corner. MEMORY starts at 450, 315, so a pointer at 470, 330
    // gives 20, 15.
    click(static_cast<int>(pointer.x - panel.x), static_cast<int>(pointer.y - panel.y));
}

void takeClicks() {
    const bool pressed = ImGui::IsMouseClicked(ImGuiMouseButton_Left);
    const ImVec2 move = ImGui::GetIO().MouseDelta;
    // A held button counts only while the mouse moves. Otherwise it would renew lastInput in each
    // frame and the caret would not blink.
    const bool dragged = ImGui::IsMouseDown(ImGuiMouseButton_Left) && (move.x != 0 || move.y != 0);
    if (sense(DISASSEMBLY).over && pressed)
        clickAtPointer(DISASSEMBLY, dbgClickDisassembly);
    if (sense(MEMORY).over && (pressed || dragged))
        clickAtPointer(MEMORY, dbgClickMemory);
}

} // namespace

void dbgPageDraw() {
    dbgPaintTitles();
    drawRegisters();
    drawDisassembly();
    drawMemory();
    drawBreakpoints();
    drawIrqChoices();
    drawFloppy();
    takeClicks();
    // Behind a dialog, which takes the keyboard, the caret and the keys are both left out.
    if (layerHasKeyboard()) {
        drawCaret();
        takeKeys();
    }
}

} // namespace korvo
