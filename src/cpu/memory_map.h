// How the 68000 sees memory: for each kind of access, a short list of address ranges, each served by
// plain host memory or by a handler. A read stops at the first match; a write reaches every match,
// unless the first is exclusive.
//
// Memory is held as host 16-bit words, so that a word access is one load. The byte at an address
// therefore lies at its host position xor 1. A region of host memory starts at an even address and owns
// whole words, even if `high` is the first byte of one.

#pragma once

#include "base/types.h"

#include <bit>

namespace korvo {

static_assert(std::endian::native == std::endian::little,
              "emulated memory is laid out for little-endian hosts");

/// The 68000 has 24 address lines.
inline constexpr u32 ADDRESS_MASK = 0xFF'FFFF;

/// What one access takes. A long is two of them.
inline constexpr Cycles BUS_CYCLE = 4;

/// `low` of the entry that ends a list. A value-initialised region is such an entry.
inline constexpr u32 END_OF_LIST = 0xFFFF'FFFF;

struct MemoryRegion;

/// The access functions of a region; a read list needs `read`, a write list `write`. `stamp` is the cycle
/// of the access. A handler may use the calls that cpu.h lists for handlers, and nothing else of the CPU.
struct MemoryHandler {
    u16 (*read)(u32 address, const MemoryRegion& region, Cycles stamp) = nullptr;
    void (*write)(u32 address, u16 data, const MemoryRegion& region, Cycles stamp) = nullptr;
    /// Optional: does what two calls of `write` would, the second a bus cycle after the first.
    void (*writeLong)(u32 address, u32 data, Cycles stamp) = nullptr;
};

struct MemoryRegion {
    u32 low = END_OF_LIST;
    u32 high = END_OF_LIST; ///< Inclusive.
    MemoryHandler handler = {};
    u8* hostBase = nullptr; ///< Where `low` lies, for a region without a handler.
    /// In a write list: the handler does all that is to be done, so the later entries need not be tried.
    bool exclusive = false;
};

struct FetchRegion {
    u32 low = END_OF_LIST;
    u32 high = END_OF_LIST;
    const u8* hostBase = nullptr;
};

struct MemoryMaps {
    const FetchRegion* fetch = nullptr;
    const MemoryRegion* readByte = nullptr;
    const MemoryRegion* readWord = nullptr;
    const MemoryRegion* writeByte = nullptr;
    const MemoryRegion* writeWord = nullptr;
};

} // namespace korvo
