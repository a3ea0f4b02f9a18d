// Walking the region lists, and reaching the host memory behind them.

#pragma once

#include "cpu/memory_map.h"

#include <cstring>

namespace korvo::m68k {

/// The first entry from `region` on that holds a 24-bit address, or null.
template <class Region> const Region* findRegion(const Region* region, u32 address) {
    for (;; ++region) {
        if (address > region->high) // Never true of the entry that ends the list.
            continue;
        if (address >= region->low) [[likely]]
            return region;
        if (region->low == END_OF_LIST)
            return nullptr;
    }
}

/// Host bytes as they lie, at any alignment.
template <class T> T loadRaw(const u8* host) {
    T value;
    std::memcpy(&value, host, sizeof value);
    return value;
}

template <class T> T loadHost(const u8* base, std::size_t offset) {
    if constexpr (sizeof(T) == 1)
        return base[offset ^ 1];
    else
        return std::rotl(loadRaw<T>(base + offset), 16); // Exchanges a long's words and leaves a word alone.
}

template <class T> void storeHost(u8* base, std::size_t offset, T value) {
    if constexpr (sizeof(T) == 1) {
        base[offset ^ 1] = value;
    } else {
        value = std::rotl(value, 16);
        std::memcpy(base + offset, &value, sizeof value);
    }
}

} // namespace korvo::m68k
