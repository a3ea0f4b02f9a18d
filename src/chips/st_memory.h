// The machine block: RAM, the TOS area and the cartridge area in one allocation.
//
// It is held as host words (see cpu/memory_map.h). The chips that are bus masters (shifter, DMA, DMA
// sound, blitter) reach RAM through the functions here, past the CPU's maps and so past the video log.

#pragma once

#include "base/types.h"

namespace korvo {

/// The address space that the memory controller decodes, however much RAM is fitted.
inline constexpr u32 RAM_SPACE = 0x40'0000;
inline constexpr u32 ROM_SPACE = 0x4'0000;
inline constexpr u32 CARTRIDGE_SPACE = 0x2'0000;

/// Addresses 0-7 show the ROM's first two longs: the stack pointer and the PC after a reset.
inline constexpr u32 RESET_VECTORS_SIZE = 8;

struct StMemory {
    std::vector<u16> block;
    u8* ramBase = nullptr;
    u8* romBase = nullptr;
    u8* cartridgeBase = nullptr;
    u32 ramSizeBytes = 0x10'0000;
};

inline StMemory stMemory;

/// Makes stMemory's block all zero, allocating it the first time. False when the host has no room for it.
bool allocateStMemory();

// Addresses wrap at the end of RAM_SPACE, and word accesses ignore bit 0.

inline u8& ramByte(u32 address) {
    return stMemory.ramBase[(address % RAM_SPACE) ^ 1];
}

inline u16& ramWord(u32 address) {
    return stMemory.block[address % RAM_SPACE / 2];
}

u32 ramLong(u32 address);

/// These two take and give bytes in the 68000's order.
void copyToRam(u32 address, ByteSpan bytes);
Bytes copyFromRam(u32 address, std::size_t count);

} // namespace korvo
