// What keys and clicks do on the debugger page.
//
//   F5  run          G  show code at an address      Ctrl+Tab  disassembly or memory dump
//   F6  step         M  show memory at an address    Home      back to the PC
//   F7  step over    T  run to a cycle of the frame  0-9, A-F  change the byte at the caret
//   F8  skip
//
// A click on an address in the disassembly sets a breakpoint there, or removes it.

#pragma once

#include "base/types.h"

#include <string>

namespace korvo {

enum class DebuggerKey {
    ControlTab,
    G,
    M,
    T,
    F5,
    F6,
    F7,
    F8,
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Home,
    Erase, ///< Backspace or Delete.
};

/// What a key leaves for the front end to do.
enum class DebuggerRequest {
    None,
    AskCodeAddress,   ///< And answer with dbgShowCode().
    AskMemoryAddress, ///< And answer with dbgShowMemory().
    AskNopCount,      ///< And answer with dbgSetNopTarget(), then run.
    Run,
    ReportNoTos,
};

/// The panels' layout, in pixels from their top left corner.
inline constexpr int PANEL_CHARACTER_WIDTH = 8;
inline constexpr int PANEL_ROW_HEIGHT = 16;
inline constexpr int PANEL_MARGIN = 8 * PANEL_CHARACTER_WIDTH; ///< Holds the addresses.
inline constexpr int DUMP_BYTE_WIDTH = 3 * PANEL_CHARACTER_WIDTH;

void dbgPageOpen();

DebuggerRequest dbgPressKey(DebuggerKey key);
void dbgTypeDigit(u8 digit);

/// These three take the text that the user typed. What is no number counts as 0, and a number that is too
/// large as the largest there is.
void dbgShowCode(const std::string& hexAddress);
void dbgShowMemory(const std::string& hexAddress);
void dbgSetNopTarget(const std::string& decimalCount);

void dbgClickDisassembly(int x, int y);
/// Also for moves with the button held.
void dbgClickMemory(int x, int y);
void dbgToggleBreakOnIrq(std::size_t source);

} // namespace korvo
