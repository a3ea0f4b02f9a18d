// Single-instruction test vectors: a machine state, and what one instruction makes of it on a real 68000.
//
// A file holds one case a line. Every number but the first is hexadecimal:
//
//   cycles | registers before | memory before | registers after | memory after
//
// The registers are D0-D7, A0-A6, USP, SSP, SR and PC. Memory is `address=word` pairs in 16 MB of plain RAM,
// where a word that is not listed is 0.

#pragma once

#include "base/file.h"

#include <array>
#include <functional>
#include <map>

namespace korvo {

struct VectorState {
    enum Register { D0 = 0, A0 = 8, USP = 15, SSP, SR, PC, REGISTER_COUNT };

    std::array<u32, REGISTER_COUNT> registers{};
    std::map<u32, u16> memory;

    /// These take all 32 bits of an address.
    u16 word(u32 address) const;
    u8 byte(u32 address) const;

    bool isSupervisor() const;
    u32 addressRegister(unsigned number) const;
};

struct VectorCase {
    Cycles cycles = 0; ///< Of a 68000 that never waits for the bus.
    VectorState before;
    VectorState after;

    u16 opcode() const { return before.word(before.registers[VectorState::PC]); }
};

/// Gets "file:line" and the case there. A line that is no case, or a file that cannot be read, is a Failure.
using VectorVisitor = std::function<void(const std::string& place, const Result<VectorCase>&)>;

/// Visits the cases of every .txt file in a folder, in the order of their names.
void forEachVectorCase(const Path& folder, const VectorVisitor& visit);

} // namespace korvo
