#pragma once

#include "base/types.h"

#include <array>

namespace korvo {

inline constexpr std::array<u32, 256> crc32Table = [] {
    constexpr u32 REFLECTED_POLYNOMIAL = 0xEDB8'8320;
    std::array<u32, 256> table{};
    for (u32 index = 0; index < table.size(); ++index) {
        u32 crc = index;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc >> 1 ^ (crc & 1 ? REFLECTED_POLYNOMIAL : 0);
        table[index] = crc;
    }
    return table;
}();

/// The CRC-32 of ZIP. The caller starts with all ones and inverts the last result.
constexpr u32 crc32Update(u32 crc, ByteSpan bytes) {
    for (const u8 byte : bytes)
        crc = crc >> 8 ^ crc32Table[(crc ^ byte) & 0xFF];
    return crc;
}

} // namespace korvo
