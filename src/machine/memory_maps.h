// The ST's address space, as region lists for the CPU.
//
//   $000000  RAM. Reads end with the fitted size; writes are taken from $8 to $3FFFFF whatever is fitted.
//   $FA0000  the cartridge
//   $FC0000  the TOS, unless its header names another place; a long one stops short of the I/O bus
//   $FF8000  the I/O bus
//
// Elsewhere a read gives all ones and a write is a bus error. The only protection is that user mode may not
// read words below $10. Writes to the 64 KB on display also pass through the screen window into the video
// log.

#pragma once

#include "base/types.h"

namespace korvo {

inline constexpr u32 CARTRIDGE_ADDRESS = 0xFA'0000;

/// Builds the lists over stMemory and gives them to the CPU, with the peripherals' reset line.
void buildMemoryMaps();

/// Applies a value of the RAMSize setting. The RAM's contents stay as they are.
void setRamSize(i32 setting);
void mapTos(u32 base, u32 size);
void moveScreenWindow(u32 address);

} // namespace korvo
