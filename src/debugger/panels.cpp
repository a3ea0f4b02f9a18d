/*
 * Turns the state of the processor, the floppy controller and memory into the texts that
 * `debuggerPanels` holds. Each painter replaces its own part, so painters can run alone or
 * together through dbgPaintAll(). Memory is reached by whole words through cpuDebugReadWord(),
 * from which dbgReadByte() picks a half. The memory painters take their position from
 * `debuggerState`, and the disassembly painter also writes back where its last line ended.
 */
#include "debugger/panels.h"

#include "base/bits.h"
#include "base/text.h"
#include "chips/fdc/fdc.h"
#include "cpu/cpu.h"
#include "debugger/debugger.h"
#include "debugger/disassembler.h"

#include <algorithm>

namespace korvo {
namespace {

/// From bit 0 up.
constexpr std::string_view srFlagLetters = "CVZNX        S T";

constexpr int POINTED_ITEMS = 5;
constexpr u32 VIDEO_COUNTER_HIGH = 0xFF'8205;
constexpr u32 VIDEO_COUNTER_MIDDLE = 0xFF'8207;
constexpr u32 VIDEO_COUNTER_LOW = 0xFF'8209;

/// Words, after one byte if the address is odd.
std::string pointedMemory(u32 address) {
    std::string text;
    for (int item = 0; item < POINTED_ITEMS; ++item) {
        text += address & 1 ? formatText(" %02X", dbgReadByte(address))
                            : formatText(" %04X", lowWord(cpuDebugReadWord(address)));
        // Steps to the next even address from either kind: $1000 and $1001 both give $1002. So
        // only the first item can be a single byte.
        address = (address | 1) + 1;
    }
    return text;
}

// The low and middle bytes are read into locals because C++ leaves the order of evaluating
// arguments open. This way the reads happen as low, middle, high.
std::string videoCounterText() {
    const u8 low = dbgReadByte(VIDEO_COUNTER_LOW);
    const u8 middle = dbgReadByte(VIDEO_COUNTER_MIDDLE);
    return formatText("Video:%02X%02X%02X", dbgReadByte(VIDEO_COUNTER_HIGH), middle, low);
}

void dbgPaintRegisters() {
    std::vector<RegisterRow>& rows = debuggerPanels.registers;
    rows.clear();
    for (int i = 0; i < 8; ++i)
        rows.push_back({formatText("D%d %08X", i, cpu.D[i]), formatText("A%d %08X", i, cpu.A[i]),
                        pointedMemory(cpu.A[i])});
    rows.push_back({formatText("SR %04X", cpu.SR), formatText("A7'%08X", cpu.ASP), pointedMemory(cpu.ASP)});
    rows.push_back({"", formatText("PC %08X", cpu.PC), ""});
    rows.push_back({"", formatText("CS %08X", cpu.Odometer), ""});
    rows.push_back({"", videoCounterText(), ""});
}

// Bits without a letter are skipped. An SR of $2704 gives T clear, S set, X and N clear, Z set, V
// and C clear.
void paintFlags() {
    debuggerPanels.flags.clear();
    for (int bit = 15; bit >= 0; --bit)
        if (srFlagLetters[bit] != ' ')
            debuggerPanels.flags.push_back({srFlagLetters[bit], (cpu.SR >> bit & 1) != 0});
}

void paintFloppy() {
    debuggerPanels.floppy = {
        .track = std::to_string(fdc.track),
        .sector = std::to_string(fdc.sector),
        .data = std::to_string(fdc.data),
        .direction = fdc.dmaWrite ? "Write" : "Read",
        .address = formatText("%08X", fdc.dmaAddress),
        .enabled = fdc.dmaDisabled ? "No" : "Yes",
        .blockSize = std::to_string(fdc.sectorCount),
    };
}

std::string byteDigits(u8 byte) {
    return formatText("%02X", byte);
}

char characterOf(u8 byte, u8 highestShown) {
    return byte >= ' ' && byte <= highestShown ? static_cast<char>(byte) : '.';
}

// The cursor must not lie above the first row, as the unsigned difference would wrap to a huge
// offset.
u32 cursorOffset() {
    return debuggerState.memoryCursor - debuggerState.memoryTop;
}

} // namespace

std::string dbgAddressText(u32 address) {
    return formatText("%06X", address & ADDRESS_MASK);
}

// The processor is big-endian: if the word at $1000 is $1234, then $1000 gives $12 and $1001 gives
// $34.
u8 dbgReadByte(u32 address) {
    const u32 word = cpuDebugReadWord(address & ~1u);
    return address & 1 ? lowByte(word) : highByte(word);
}

void dbgPaintAll() {
    dbgPaintRegisters();
    paintFlags();
    dbgPaintDisassembly();
    dbgPaintMemory();
    paintFloppy();
}

void dbgPaintDisassembly() {
    u32 address = debuggerState.disasmTop;
    for (DisassemblyLine& line : debuggerPanels.disassembly) {
        line.address = dbgAddressText(address);
        line.atPc = address == cpu.PC;
        line.breakpoint = isBreakpoint(address);
        // Moves `address` on to the next instruction, so the fields that describe this one are
        // filled in before it.
        line.text = disasmNext(address);
        line.text.resize(DISASSEMBLY_COLUMNS, ' ');
    }
    debuggerState.disasmEnd = address;
}

void dbgPaintMemory() {
    const u32 top = debuggerState.memoryTop;
    for (u32 row = 0; row < PANEL_ROWS; ++row)
        debuggerPanels.dumpAddresses[row] = dbgAddressText(top + row * BYTES_PER_ROW);
    debuggerPanels.dump.clear();
    // Comparing with != keeps the loop right even if `top + DUMP_BYTES` wraps past zero.
    for (u32 address = top; address != top + DUMP_BYTES; ++address)
        debuggerPanels.dump.push_back(
            {byteDigits(dbgReadByte(address)), characterOf(dbgReadByte(address), 0x7F)});
    debuggerPanels.caret = {cursorOffset(), 0};
}

// Grows the dump for a byte beyond the last row: offset 128 makes it 129 long. `address` must not
// be below `memoryTop`.
void dbgPaintEditedByte(u32 address) {
    const std::size_t offset = address - debuggerState.memoryTop;
    const u8 byte = dbgReadByte(address);
    debuggerPanels.dump.resize(std::max(debuggerPanels.dump.size(), offset + 1));
    debuggerPanels.dump[offset] = {byteDigits(byte), characterOf(byte, 0xFF)};
}

void dbgPlaceCaret() {
    debuggerPanels.caret = {cursorOffset(), debuggerState.nibblePhase};
}

} // namespace korvo
