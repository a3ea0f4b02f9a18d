#pragma once

#include "debugger/debugger.h"
#include "support/test_machine.h"

#include <gtest/gtest.h>

namespace korvo {

/// A machine that stands at the start of programs/debuggee.s, under a fresh debugger.
struct DebuggedMachine : testing::Test {
    static constexpr u32 LOOP = 0xFC'0100;
    static constexpr u32 CALL = 0xFC'0102;
    static constexpr u32 AFTER_CALL = 0xFC'0106;
    static constexpr u32 SUBROUTINE = 0xFC'0200;
    static constexpr u32 VBL_HANDLER = 0xFC'0300;
    /// Free RAM, for a test's own code.
    static constexpr u32 CODE = 0x2000;

    DebuggedMachine() {
        debuggerState = {};
        machine.boot("debuggee");
        setRunState(RunState::DebugRunning);
    }

    static void putWords(u32 address, const std::vector<u16>& words) {
        for (const u16 word : words) {
            ramWord(address) = word;
            address += 2;
        }
    }

    /// As the main loop does, but gives up after a few frames.
    DebugOutcome run() {
        DebugOutcome outcome = DebugOutcome::GoOn;
        for (int frame = 0; frame < 4 && outcome == DebugOutcome::GoOn; ++frame) {
            machine.host.window.pump();
            outcome = debugRunFrame();
        }
        return outcome;
    }

    TestMachine machine;
};

} // namespace korvo
