/*
 * Drives the debugger page by keys, clicks and typed text, then checks both the state these change
 * and the texts that the panels show. The two are separate: the state and the CPU can be written
 * directly, but a panel shows it only after a page function has filled the panel again. Each test
 * starts with the machine stopped at LOOP and the page open. Keys that only ask for a run return a
 * request, and the test then calls run() itself, in the place of the main loop.
 */
#include "debugger/debugger_page.h"

#include "chips/fdc/fdc.h"
#include "debugged_machine.h"
#include "debugger/panels.h"

namespace korvo {
namespace {

using enum DebuggerKey;

constexpr DebuggerState& state = debuggerState;
constexpr const DebuggerPanels& panels = debuggerPanels;

// The base class has booted the program and cleared the debugger state before this runs. The page
// opens after the run, so that the panels show the machine as it stands at LOOP.
struct DebuggerPageTest : DebuggedMachine {
    DebuggerPageTest() {
        state.runToAddress = LOOP;
        run();
        dbgPageOpen();
    }

    // For keys that the page handles by itself. F5 and F7 can answer with a request to run, so
    // tests pass those to dbgPressKey() directly.
    static void press(std::initializer_list<DebuggerKey> keys) {
        for (const DebuggerKey key : keys)
            EXPECT_EQ(dbgPressKey(key), DebuggerRequest::None);
    }

    // ControlTab hands the keys from the disassembly to the dump, so this expects the disassembly
    // to have them.
    static void editAt(const std::string& address) {
        dbgShowMemory(address);
        press({ControlTab});
    }

    // The x is the last column that still counts as margin; a click at PANEL_MARGIN itself sets no
    // breakpoint.
    static void clickLine(int line) { dbgClickDisassembly(PANEL_MARGIN - 1, line * PANEL_ROW_HEIGHT + 15); }
};

TEST_F(DebuggerPageTest, RegistersAndFloppy) {
    putWords(0x1000, {0x0011, 0x2233, 0x4455, 0x6677, 0x8899});
    cpu.D[3] = 0xCAFE;
    cpu.A[3] = 0x1001;
    cpu.ASP = 0xA0'0000;
    cpu.SR = 0x2705;
    fdc.track = -1;
    fdc.dmaAddress = 0x1'2340;
    // Opening the page again brings the values set above into the panels.
    dbgPageOpen();

    const auto row = [](int i) {
        return panels.registers[i].left + "|" + panels.registers[i].middle + "|" + panels.registers[i].memory;
    };
    EXPECT_EQ(row(0), "D0 00000000|A0 00001000| 0011 2233 4455 6677 8899");
    // A3 is odd, so the row begins with the single byte 11 and goes on in words.
    EXPECT_EQ(row(3), "D3 0000CAFE|A3 00001001| 11 2233 4455 6677 8899");
    EXPECT_EQ(row(8), "SR 2705|A7'00A00000| FFFF FFFF FFFF FFFF FFFF");
    EXPECT_EQ(row(9), "|PC 00FC0100|");

    std::string flags;
    for (const auto& [letter, set] : panels.flags)
        flags += set ? letter : static_cast<char>(std::tolower(letter));
    // A capital is a set flag: the 2 in SR 2705 is S, and the 5 is Z and C.
    EXPECT_EQ(flags, "tSxnZvC");
    EXPECT_EQ(panels.floppy.track, "-1");
    EXPECT_EQ(panels.floppy.address, "00012340");
    EXPECT_EQ(panels.floppy.direction + panels.floppy.enabled, "ReadYes");
}

TEST_F(DebuggerPageTest, TheDisassemblyMovesOnlyWhenThePcLeavesIt) {
    press({F6});
    EXPECT_EQ(state.disasmTop, LOOP);
    EXPECT_FALSE(panels.disassembly[0].atPc);
    EXPECT_TRUE(panels.disassembly[1].atPc);
    EXPECT_EQ(panels.disassembly[1].address, "FC0102");
    // The text is filled with blanks to 44 characters, 15 of them the instruction.
    EXPECT_EQ(panels.disassembly[1].text, "bsr     $FC0200" + std::string(29, ' '));

    press({F6});
    EXPECT_EQ(state.disasmTop, SUBROUTINE);
}

// Opcode and operand are the same word, so a scroll that landed between them would show the same
// text, and only the address tells. The moves build on each other: a page is 16 instructions, here
// 64 bytes, Left does nothing, and Home returns to the PC.
TEST_F(DebuggerPageTest, ScrollsTheDisassemblyByInstructions) {
    for (u32 line = 0; line < 40; ++line)
        putWords(CODE + 4 * line, {0x303C, 0x303C});
    dbgShowCode("2000");

    const std::pair<DebuggerKey, u32> moves[] = {{Down, CODE + 4}, {PageDown, CODE + 68}, {Up, CODE + 64},
                                                 {PageUp, CODE},   {Left, CODE},          {Home, LOOP}};
    for (const auto& [key, top] : moves) {
        press({key});
        EXPECT_EQ(panels.disassembly[0].address, dbgAddressText(top));
    }
}

TEST_F(DebuggerPageTest, StepOverRunsTheSubroutineAndRunForgetsWhereTo) {
    press({F6});
    EXPECT_EQ(dbgPressKey(F7), DebuggerRequest::Run);
    EXPECT_EQ(run(), DebugOutcome::Stop);
    EXPECT_EQ(cpu.PC, AFTER_CALL);
    EXPECT_EQ(cpu.D[1], 2u);

    EXPECT_EQ(dbgPressKey(F5), DebuggerRequest::Run);
    // The program comes past AFTER_CALL again within these frames, so a target that F5 had kept
    // would stop it.
    EXPECT_EQ(run(), DebugOutcome::GoOn);
}

// The length of this instruction is found in two ways, by running it with F6 and by passing over
// it with F8. Both must come to three words.
TEST_F(DebuggerPageTest, StepAndSkipAgreeOnBtstWithAnImmediateOperand) {
    putWords(CODE, {0x083C, 0x0007, 0x0080});
    for (const DebuggerKey key : {F8, F6}) {
        cpu.PC = CODE;
        press({key});
        EXPECT_EQ(cpu.PC, CODE + 6);
    }
}

TEST_F(DebuggerPageTest, NothingRunsWithoutATos) {
    tosLoaded = false;
    for (const DebuggerKey key : {F5, F6, F7, T})
        EXPECT_EQ(dbgPressKey(key), DebuggerRequest::ReportNoTos);
    EXPECT_EQ(cpu.PC, LOOP);
}

// Addresses are read as hexadecimal up to the first character that does not fit, and counts as
// decimal. Too large an address becomes the highest one instead of losing its top digits. A count
// is held to 0x7FFF'FFFC, the largest multiple of 4 in a signed 32-bit number, and a negative one
// becomes 0.
TEST_F(DebuggerPageTest, TypedNumbersNeverOverflow) {
    const std::pair<const char*, u32> addresses[] = {{"FC0000", 0xFC'0000},
                                                     {" 12 34", 0x12},
                                                     {"XYZ", 0},
                                                     {"", 0},
                                                     {"-2", 0xFFFF'FFFE},
                                                     {"100002000", 0xFFFF'FFFF},
                                                     {"123456789ABCDEF012345", 0xFFFF'FFFF}};
    for (const auto& [text, address] : addresses) {
        dbgShowCode(text);
        EXPECT_EQ(state.disasmTop, address) << text;
    }

    // Four times the last two would wrap around to 4.
    const std::pair<const char*, Cycles> counts[] = {
        {"1000", 4000}, {"A", 0}, {"1073741825", 0x7FFF'FFFC}, {"-1073741823", 0}};
    for (const auto& [text, cycles] : counts) {
        dbgSetNopTarget(text);
        EXPECT_EQ(state.nopTargetCycles, cycles) << text;
        EXPECT_FALSE(state.runToAddress);
    }
}

TEST_F(DebuggerPageTest, BothPanelsScrollAcrossTheEndsOfTheAddresses) {
    for (const u32 edge : {0u, 0x8000'0000u}) {
        // The ControlTab of the round before left the keys with the dump.
        state.focus = DebuggerPanel::Disassembly;
        state.disasmTop = state.memoryTop = state.memoryCursor = edge;
        // The second Up takes the cursor 8 bytes back and the top with it; Down returns the cursor
        // to the edge without scrolling, hence the offset of 8.
        press({Up, ControlTab, Up, Down});
        EXPECT_EQ(state.disasmTop, edge - 2);
        EXPECT_EQ(state.memoryTop, edge - 8);
        EXPECT_EQ(panels.caret.offset, 8u);
    }
}

TEST_F(DebuggerPageTest, AClickInTheMarginTogglesABreakpoint) {
    dbgShowCode("12FC0100");
    clickLine(2);
    clickLine(0);
    dbgClickDisassembly(PANEL_MARGIN, PANEL_ROW_HEIGHT);
    // The list keeps the order of the clicks and drops the top byte 12 of the address shown.
    EXPECT_EQ(state.breakpoints, std::vector({AFTER_CALL, LOOP}));
    EXPECT_TRUE(panels.disassembly[2].breakpoint);

    clickLine(2);
    EXPECT_EQ(state.breakpoints, std::vector{LOOP});
    EXPECT_FALSE(panels.disassembly[2].breakpoint);

    // A full list takes no further breakpoint.
    state.breakpoints.resize(MAX_BREAKPOINTS);
    clickLine(1);
    EXPECT_FALSE(isBreakpoint(CALL));
}

TEST_F(DebuggerPageTest, TheCursorScrollsTheDumpWhenItLeavesIt) {
    editAt("2000");
    const auto expectAt = [](u32 top, u32 offset) {
        EXPECT_EQ(panels.dumpAddresses[0], dbgAddressText(top));
        EXPECT_EQ(panels.caret.offset, offset);
        EXPECT_EQ(state.memoryCursor, top + offset);
    };
    press({Right, Down});
    expectAt(0x2000, 9);
    press({Up, Up, Left, Left});
    expectAt(0x1FF7, 0);
    // This click picks the last byte, at offset 127. The next two fall just outside the digits,
    // right and left, and leave the cursor there.
    dbgClickMemory(255, 255);
    dbgClickMemory(256, 0);
    dbgClickMemory(63, 0);
    expectAt(0x1FF7, 127);
    press({Right, Down});
    expectAt(0x2000, 127);
    press({PageDown, PageUp, PageUp});
    expectAt(0x1F80, 127);
}

TEST_F(DebuggerPageTest, TypesAByteDigitByDigit) {
    putWords(CODE, {0xFF71});
    dbgShowCode("2000");
    dbgShowMemory("2000");
    dbgTypeDigit(0); // The dump does not have the keys yet.
    press({ControlTab});
    EXPECT_EQ(panels.dump[0].digits + panels.dump[0].character + panels.dump[1].character, "FF.q");

    dbgTypeDigit(1);
    EXPECT_EQ(panels.dump[0].digits, "1F");
    EXPECT_EQ(panels.caret.nibble, 1);
    // With one digit typed, Left goes back to the first digit of the same byte, so 4 and E replace
    // the 1F.
    press({Left});
    dbgTypeDigit(4);
    dbgTypeDigit(0xE);
    EXPECT_EQ(ramWord(CODE), 0x4E71);
    EXPECT_EQ(panels.dump[0].character, 'N');
    EXPECT_EQ(panels.caret.offset, 1u);
    EXPECT_TRUE(panels.disassembly[0].text.starts_with("nop "));
}

// Two digits finish the last byte and the third lands on the byte after it, without scrolling.
// That byte is at 0xFC0080 + 128 = LOOP, in the program, and still reads 52 because the panel
// shows what memory holds and not what was typed.
TEST_F(DebuggerPageTest, TypingGoesOnBelowTheLastRowAndShowsWhatTheMemoryKept) {
    editAt("FC0080");
    dbgClickMemory(255, 255);
    for (int digit = 0; digit < 3; ++digit)
        dbgTypeDigit(0xF);
    EXPECT_EQ(state.memoryTop, 0xFC'0080u);
    EXPECT_EQ(panels.caret.offset, DUMP_BYTES);
    EXPECT_EQ(panels.dump.at(DUMP_BYTES).digits, "52");
}

// The byte is changed behind the page's back. The caret keys leave the old 00 on show, and the
// toggle, which fills the panels again, brings the 41.
TEST_F(DebuggerPageTest, MovingTheCaretReadsNoMemory) {
    editAt("2000");
    ramByte(CODE) = 0x41;
    press({Right, Down, Erase, Home});
    EXPECT_EQ(panels.dump[0].digits, "00");
    dbgToggleBreakOnIrq(0);
    EXPECT_EQ(panels.dump[0].digits, "41");
}

} // namespace
} // namespace korvo
