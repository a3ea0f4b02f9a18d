// Exception processing. Each function stacks a frame and leaves the PC at the exception's handler.

#pragma once

#include "cpu/cpu.h"

namespace korvo::m68k {

enum Vector : u8 {
    BUS_ERROR = 2,
    ADDRESS_ERROR = 3,
    ILLEGAL_INSTRUCTION = 4,
    ZERO_DIVIDE = 5,
    CHK_INSTRUCTION = 6,
    TRAPV_INSTRUCTION = 7,
    PRIVILEGE_VIOLATION = 8,
    TRACE = 9,
    LINE_A = 10,
    LINE_F = 11,
    SPURIOUS_INTERRUPT = 24, ///< The autovectors of levels 1-7 follow it.
    TRAP_0 = 32,
};

/// In cpu.pendingLevels.
inline constexpr u8 STOPPED = 0x01;

/// The short frame: SR and the PC. The caller charges the cycles.
void cpuException(unsigned vector);

/// The long frame of a bus or address error, and its cycles. Another while it is being stacked halts the CPU.
[[gnu::cold]] void cpuGroup0Exception(Vector vector, u32 faultAddress);

inline bool interruptAdmitted() {
    // By mask: the bit of the lowest level that gets through.
    static constexpr u8 lowestAdmitted[] = {0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x80};
    return cpu.pendingLevels >= lowestAdmitted[(cpu.SR & SR_INTERRUPT_MASK) >> 8];
}

/// Takes the highest level requested, which must be admitted, and charges for it.
void cpuAcceptInterrupt();

} // namespace korvo::m68k
