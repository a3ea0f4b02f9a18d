// The CPU's data accesses. Each takes all 32 bits of the address, which a fault stacks, and puts 24 of
// them on the bus. A fault is taken before the call returns, and a read that faulted gives 0.
//
// Nearly every access goes to the same RAM as the one before. So a walk through a list that ends in plain
// memory leaves a shortcut, which serves that list until the maps change.

#pragma once

#include "cpu/regions.h"

#include <array>

namespace korvo::m68k {

/// Words and longs go through the word lists, and must be at even addresses.
template <class T> inline constexpr bool IN_WORDS = sizeof(T) > 1;

/// A stretch of addresses that one region of plain memory serves, and nothing else.
struct Shortcut {
    u8* hostBase = nullptr;
    u32 low = 0;   ///< Even, and with the top byte of the access that found it.
    u32 count = 0; ///< Of bytes or words. The stretch's last word is left out, so that a long always fits.

    /// Counted in words, an odd address rotates to an index that is out of range.
    template <class T> u32 indexOf(u32 address) const { return std::rotr(address - low, IN_WORDS<T>); }
    template <class T> std::size_t offsetOf(u32 address) const {
        return std::size_t{indexOf<T>(address)} << IN_WORDS<T>;
    }

    template <class T> bool serves(u32 address) const { return indexOf<T>(address) < count; }
    template <class T> T read(u32 address) const { return loadHost<T>(hostBase, offsetOf<T>(address)); }
    template <class T> void write(u32 address, T value) const {
        storeHost(hostBase, offsetOf<T>(address), value);
    }
};

/// Programs alternate between two places: RAM and ROM, or the two sides of the screen.
struct ShortcutPair {
    Shortcut latest;
    Shortcut previous;
};

/// By IN_WORDS.
inline std::array<ShortcutPair, 2> readShortcuts, writeShortcuts;

template <class T> T readSlowly(u32 address);
template <class T> void writeSlowly(u32 address, T value);

/// For u8, u16 and u32. The first region that holds the address answers; without one, all ones.
template <class T> inline T cpuRead(u32 address) {
    const Shortcut& shortcut = readShortcuts[IN_WORDS<T>].latest;
    if (shortcut.serves<T>(address)) [[likely]]
        return shortcut.read<T>(address);
    return readSlowly<T>(address);
}

/// Every region that holds the address takes the value; without one, a bus error.
template <class T> inline void cpuWrite(u32 address, T value) {
    const Shortcut& shortcut = writeShortcuts[IN_WORDS<T>].latest;
    if (shortcut.serves<T>(address)) [[likely]]
        return shortcut.write(address, value);
    writeSlowly(address, value);
}

/// Makes the other mode's maps the current ones.
void useMaps(const MemoryMaps& maps);

/// Takes the bus error that a handler has just asked for, if it has, and says so.
bool cpuCheckBusError(u32 faultAddress);

} // namespace korvo::m68k
