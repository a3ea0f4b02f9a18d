// The disassembler: the 68000's instructions, and the 68010's MOVEC, RTD and MOVE from CCR.
//
// It checks no addressing modes: an instruction is printed with whatever mode its fields hold. A word that
// is no instruction becomes a "dc.w". Memory is read as the CPU would read it, I/O registers included.

#pragma once

#include "base/types.h"

#include <string>

namespace korvo {

/// The text of the instruction at `address`, which moves on to the next one.
std::string disasmNext(u32& address);

/// The address of the instruction after the one at `address`.
u32 disasmAt(u32 address);

/// The address of an instruction that ends at `address`, or of the word before it when none is found.
u32 disasmBefore(u32 address);

} // namespace korvo
