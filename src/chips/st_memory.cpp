/*
 * Lays out the three areas back to back in one block, and builds longer accesses from ramWord()
 * and ramByte(), so that they wrap as those do.
 */
#include "chips/st_memory.h"

#include "base/bits.h"

#include <algorithm>
#include <new>

namespace korvo {

bool allocateStMemory() {
    constexpr u32 BLOCK_SIZE = RAM_SPACE + ROM_SPACE + CARTRIDGE_SPACE;
    // All but the block returns to its default, ramSizeBytes included, and the pointers stay null
    // if the allocation fails.
    stMemory = {.block = std::move(stMemory.block)};
    try {
        stMemory.block.resize(BLOCK_SIZE / 2);
    } catch (const std::bad_alloc&) {
        return false;
    }
    stMemory.ramBase = reinterpret_cast<u8*>(stMemory.block.data());
    stMemory.romBase = stMemory.ramBase + RAM_SPACE;
    stMemory.cartridgeBase = stMemory.romBase + ROM_SPACE;
    std::fill_n(stMemory.ramBase, BLOCK_SIZE, u8{0});
    return true;
}

u32 ramLong(u32 address) {
    return makeLong(ramWord(address), ramWord(address + 2));
}

void copyToRam(u32 address, ByteSpan bytes) {
    // The block holds each word's bytes swapped, so a plain memory copy would exchange every pair.
    for (const u8 byte : bytes)
        ramByte(address++) = byte;
}

Bytes copyFromRam(u32 address, std::size_t count) {
    Bytes bytes(count);
    for (u8& byte : bytes)
        byte = ramByte(address++);
    return bytes;
}

} // namespace korvo
