/*
 * Turns keys, typed digits and clicks into changes of debuggerState, the PC and memory, and
 * repaints what they affect. dbgPressKey() deals with the keys that work whatever the focus and
 * hands the rest to the panel that has it. A key that needs a typed number or a running machine
 * only returns a DebuggerRequest; the number comes back later through dbgShowCode(),
 * dbgShowMemory() or dbgSetNopTarget().
 */
#include "debugger/debugger_page.h"

#include "base/bits.h"
#include "cpu/cpu.h"
#include "debugger/debugger.h"
#include "debugger/disassembler.h"
#include "debugger/panels.h"
#include "machine/tos.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace korvo {
namespace {

using enum DebuggerKey;

constexpr Cycles NOP_CYCLES = 4;

constexpr DebuggerState& state = debuggerState;

/// The number that the text starts with, brought into a range.
i64 parseNumber(const std::string& text, int base, i64 lowest, i64 highest) {
    return std::clamp<i64>(std::strtoll(text.c_str(), nullptr, base), lowest, highest);
}

u32 parseAddress(const std::string& text) {
    // The range reaches below zero so that a negative entry wraps around: "-4" becomes $FFFFFFFC.
    return static_cast<u32>(
        parseNumber(text, 16, std::numeric_limits<i32>::min(), std::numeric_limits<u32>::max()));
}

void setFocus(DebuggerPanel panel) {
    if (state.focus == panel)
        return;
    state.focus = panel;
    dbgPaintAll();
}

// Running.

void followPc() {
    // Unsigned distances from the top test both ends at once. With lines from $1000 to $1040, a PC
    // of $1010 gives $10 and stays, while $0FFE gives $FFFFFFFE and moves the view.
    if (cpu.PC - state.disasmTop >= state.disasmEnd - state.disasmTop)
        state.disasmTop = cpu.PC;
}

void showPc() {
    followPc();
    dbgPaintAll();
}

DebuggerRequest runTo(std::optional<u32> address) {
    state.runToAddress = address;
    return DebuggerRequest::Run;
}

DebuggerRequest pressRunKey(DebuggerKey key) {
    if (!tosLoaded)
        return DebuggerRequest::ReportNoTos;
    switch (key) {
    case T: return DebuggerRequest::AskNopCount;
    // The empty address also clears a target that an earlier F7 has left.
    case F5: return runTo(std::nullopt);
    // The target is the address after the instruction, so a call runs until it returns there.
    // Where the code never comes back to it, only another stop condition ends the run.
    case F7: return runTo(disasmAt(cpu.PC));
    default:
        debugStep();
        showPc();
        return DebuggerRequest::None;
    }
}

void skipInstruction() {
    cpu.PC = disasmAt(cpu.PC);
    showPc();
}

// The disassembly.

u32 walk(u32 address, u32 (*step)(u32), u32 count) {
    for (; count > 0; --count)
        address = step(address);
    return address;
}

void pressDisassemblyKey(DebuggerKey key) {
    u32& top = state.disasmTop;
    switch (key) {
    case Up: top = disasmBefore(top); break;
    case Down: top = disasmAt(top); break;
    case PageUp: top = walk(top, disasmBefore, PANEL_ROWS); break;
    case PageDown: top = walk(top, disasmAt, PANEL_ROWS); break;
    case Home: followPc(); break;
    default: return;
    }
    dbgPaintDisassembly();
}

void toggleBreakpoint(u32 address) {
    address &= ADDRESS_MASK;
    // Nothing erased means that the address was not in the list, so it is added; with the list
    // full it is dropped without notice.
    if (std::erase(state.breakpoints, address) == 0 && state.breakpoints.size() < MAX_BREAKPOINTS)
        state.breakpoints.push_back(address);
}

// The memory dump.

void scrollDump(i32 distance) {
    state.memoryTop += distance;
    dbgPaintMemory();
}

/// The dump scrolls as far as the cursor moves when that leaves it, or always with `turnPage`.
void moveCursor(i32 distance, bool turnPage = false) {
    state.memoryCursor += distance;
    state.nibblePhase = 0;
    const auto offset = static_cast<i32>(state.memoryCursor - state.memoryTop);
    // The lower edge counts only for moves forward: going up from below the dump must not scroll
    // it further away.
    if (turnPage || offset < 0 || (distance > 0 && offset >= i32{DUMP_BYTES}))
        scrollDump(distance);
    else
        dbgPlaceCaret();
}

void pressMemoryKey(DebuggerKey key) {
    switch (key) {
    case Up: moveCursor(-i32{BYTES_PER_ROW}); break;
    case Down: moveCursor(BYTES_PER_ROW); break;
    // With one digit of the byte typed, Left goes back to the first digit of the same byte,
    // because moveCursor() resets the phase even for a distance of 0.
    case Left: moveCursor(state.nibblePhase == 0 ? -1 : 0); break;
    case Right: moveCursor(1); break;
    case PageUp: moveCursor(-i32{DUMP_BYTES}, true); break;
    case PageDown: moveCursor(DUMP_BYTES, true); break;
    case Erase: moveCursor(0); break;
    default: break;
    }
}

void pressPanelKey(DebuggerKey key) {
    if (state.focus == DebuggerPanel::Disassembly)
        pressDisassemblyKey(key);
    else
        pressMemoryKey(key);
}

} // namespace

void dbgPageOpen() {
    showPc();
}

DebuggerRequest dbgPressKey(DebuggerKey key) {
    switch (key) {
    case G: return DebuggerRequest::AskCodeAddress;
    case M: return DebuggerRequest::AskMemoryAddress;
    case T:
    case F5:
    case F6:
    case F7: return pressRunKey(key);
    case F8: skipInstruction(); break;
    case ControlTab:
        setFocus(state.focus == DebuggerPanel::Memory ? DebuggerPanel::Disassembly : DebuggerPanel::Memory);
        break;
    default: pressPanelKey(key); break;
    }
    return DebuggerRequest::None;
}

void dbgTypeDigit(u8 digit) {
    if (state.focus != DebuggerPanel::Memory)
        return;
    const u32 address = state.memoryCursor;
    const u8 old = dbgReadByte(address);
    const bool first = state.nibblePhase == 0;
    // Each digit is written at once and keeps the other half of the byte: over $3C, typing A gives
    // $AC, and then 5 gives $A5.
    cpuDebugWriteByte(address, lowByte(first ? digit << 4 | (old & 0x0F) : (old & 0xF0) | digit));
    // The phase is added before it flips, so the cursor advances only after the second digit.
    state.memoryCursor += state.nibblePhase;
    state.nibblePhase ^= 1;

    dbgPaintEditedByte(address);
    dbgPaintDisassembly();
    dbgPlaceCaret();
}

void dbgShowCode(const std::string& hexAddress) {
    state.disasmTop = parseAddress(hexAddress);
    dbgPaintAll();
}

void dbgShowMemory(const std::string& hexAddress) {
    state.memoryCursor = state.memoryTop = parseAddress(hexAddress);
    dbgPaintAll();
}

void dbgSetNopTarget(const std::string& decimalCount) {
    // The upper limit keeps the multiplication below from overflowing Cycles. A count of 128
    // becomes cycle 512, and 0 leaves no target set.
    const i64 count = parseNumber(decimalCount, 10, 0, std::numeric_limits<Cycles>::max() / NOP_CYCLES);
    state.nopTargetCycles = static_cast<Cycles>(count) * NOP_CYCLES;
    state.runToAddress.reset();
}

void dbgClickDisassembly(int x, int y) {
    if (x < PANEL_MARGIN) {
        // Instructions differ in length, so the address of a row is found by decoding down from
        // the top: y = 50 is row 3, three instructions on.
        toggleBreakpoint(walk(state.disasmTop, disasmAt, y / PANEL_ROW_HEIGHT));
        dbgPaintDisassembly();
    }
    setFocus(DebuggerPanel::Disassembly);
}

void dbgClickMemory(int x, int y) {
    const u32 column = (x - PANEL_MARGIN) / DUMP_BYTE_WIDTH;
    const u32 row = y / PANEL_ROW_HEIGHT;
    // The margin needs its own test, because division rounds towards zero: x = 60 gives -4 / 24 =
    // 0, which would pass for the first column.
    if (x >= PANEL_MARGIN && column < BYTES_PER_ROW && row < PANEL_ROWS) {
        state.memoryCursor = state.memoryTop + row * BYTES_PER_ROW + column;
        dbgPaintMemory();
    }
    setFocus(DebuggerPanel::Memory);
}

// The index is not checked, so `source` must be below IRQ_SOURCES.
void dbgToggleBreakOnIrq(std::size_t source) {
    state.breakOnIrq[source] = !state.breakOnIrq[source];
    dbgPaintAll();
}

} // namespace korvo
