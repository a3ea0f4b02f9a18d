// What the debugger page shows, as text.
//
// Reading an I/O register has its effects on the chip, so the page does not look at the machine whenever
// the window is drawn. It draws what the painters here last saw, and they run when the user does something.

#pragma once

#include "base/types.h"

#include <array>
#include <string>

namespace korvo {

inline constexpr u32 PANEL_ROWS = 16;
inline constexpr u32 BYTES_PER_ROW = 8;
inline constexpr u32 DUMP_BYTES = PANEL_ROWS * BYTES_PER_ROW;
inline constexpr std::size_t DISASSEMBLY_COLUMNS = 44;

struct RegisterRow {
    std::string left;
    std::string middle;
    std::string memory; ///< What the middle register points to.
};

struct FlagLetter {
    char letter;
    bool set;
};

struct DisassemblyLine {
    std::string address;
    std::string text; ///< Always DISASSEMBLY_COLUMNS long.
    bool atPc = false;
    bool breakpoint = false;
};

struct DumpByte {
    std::string digits;
    char character = ' ';
};

struct Caret {
    u32 offset = 0; ///< Of its byte, from the start of the dump.
    u8 nibble = 0;
};

struct FloppyPanel {
    std::string track;
    std::string sector;
    std::string data;
    std::string direction;
    std::string address;
    std::string enabled;
    std::string blockSize;
};

struct DebuggerPanels {
    std::vector<RegisterRow> registers;
    std::vector<FlagLetter> flags;
    std::array<DisassemblyLine, PANEL_ROWS> disassembly;
    std::array<std::string, PANEL_ROWS> dumpAddresses;
    std::vector<DumpByte> dump; ///< DUMP_BYTES, and then any that were typed beyond the last row.
    Caret caret;
    FloppyPanel floppy;
};

inline DebuggerPanels debuggerPanels;

/// Six digits: the 24 bits that reach the bus.
std::string dbgAddressText(u32 address);
u8 dbgReadByte(u32 address);

void dbgPaintAll();
/// Also finds `disasmEnd`.
void dbgPaintDisassembly();
/// Puts the caret on the first digit of the cursor's byte.
void dbgPaintMemory();
void dbgPaintEditedByte(u32 address);
void dbgPlaceCaret();

} // namespace korvo
