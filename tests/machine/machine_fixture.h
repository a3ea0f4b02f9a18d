#pragma once

#include "chips/mfp/mfp.h"
#include "support/registers.h"
#include "support/test_machine.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace korvo {

inline constexpr Registers mfpPage{mfpRegisterTable};

/// A machine that has just been reset, in which single instructions can be tried.
struct MachineFixture : testing::Test, TestMachine {
    static constexpr u32 CODE = 0x2'0000;
    static constexpr u32 BUS_ERROR_HANDLER = 0x2'1000;

    MachineFixture() { boot("count_interrupts"); }

    /// Gives the cycles that the instruction took.
    static Cycles execute(const std::vector<u16>& words) {
        std::ranges::copy(words, &ramWord(CODE));
        ramWord(8) = highWord(BUS_ERROR_HANDLER);
        ramWord(10) = lowWord(BUS_ERROR_HANDLER);
        cpu.A[7] = cpu.ASP = 0x8000;
        cpu.PC = CODE;
        cpuDropPrefetch();
        const Cycles start = cpu.Odometer;
        cpuExecute(4);
        return cpu.Odometer - start;
    }

    static bool tookBusError() { return cpu.PC == BUS_ERROR_HANDLER; }
};

} // namespace korvo
