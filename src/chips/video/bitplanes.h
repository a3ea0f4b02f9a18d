// From the ST's interleaved bit planes to host pixels.
//
// Eight bytes of screen memory, a block, last the beam 16 cycles in either resolution, so a block is 16
// dots. Four bits decide a dot: one of each of four planes, or two of each of two. Once those bits are
// gathered into a nibble, the two resolutions differ only in the palette that the nibble indexes.

#pragma once

#include "chips/video/shifter.h"

#include <cstring>

namespace korvo {

enum class Resolution { Low, Medium };

inline constexpr i32 BLOCK_BYTES = 8;
inline constexpr i32 BLOCK_DOTS = 16;

/// For every byte, its bits from the top down, laid out `stride` apart from bit `first` up.
constexpr std::array<u32, 256> spreadBits(int first, int stride) {
    std::array<u32, 256> table{};
    for (u32 byte = 0; byte < table.size(); ++byte)
        for (int pixel = 0; pixel < 8; ++pixel)
            table[byte] |= (byte >> (7 - pixel) & 1) << (first + pixel * stride);
    return table;
}

/// By plane.
inline constexpr std::array chunkyNibbleTable = {spreadBits(0, 4), spreadBits(1, 4), spreadBits(2, 4),
                                                 spreadBits(3, 4)};
inline constexpr std::array chunkyPairTable = {spreadBits(0, 2), spreadBits(1, 2)};

/// The nibbles of the left (0) or right (1) half of a block, the leftmost dot's lowest.
template <Resolution R> u32 gatherNibbles(const u8* block, int half) {
    const auto byte = [block](int offset) { return block[offset ^ 1]; };
    if constexpr (R == Resolution::Low) {
        return chunkyNibbleTable[0][byte(half)] | chunkyNibbleTable[1][byte(2 + half)] |
               chunkyNibbleTable[2][byte(4 + half)] | chunkyNibbleTable[3][byte(6 + half)];
    } else {
        const auto quarter = [&](int at) {
            return chunkyPairTable[0][byte(at)] | chunkyPairTable[1][byte(at + 2)];
        };
        return quarter(4 * half) | quarter(4 * half + 1) << 16;
    }
}

/// The dot for the lowest of the nibbles.
template <Resolution R> Dot dotOf(const DotPalette& palette, u64 nibbles) {
    if constexpr (R == Resolution::Low)
        return palette[nibbles & 15];
    else
        return makeLong(lowWord(palette[nibbles >> 2 & 3]), lowWord(palette[nibbles & 3]));
}

/// Draws runs of blocks during which no colour changes, with one look-up for every two dots.
template <Resolution R> class BlockPainter {
public:
    void paint(u16* out, const u8* blocks, i32 count, const DotPalette& palette) {
        if (palette != palette_)
            follow(palette);
        for (; count > 0; --count, blocks += BLOCK_BYTES, out += 2 * BLOCK_DOTS) {
            paintHalf(out, gatherNibbles<R>(blocks, 0));
            paintHalf(out + BLOCK_DOTS, gatherNibbles<R>(blocks, 1));
        }
    }

private:
    using DotPair = std::array<Dot, 2>;

    void paintHalf(u16* out, u32 nibbles) const {
        for (int pair = 0; pair < 4; ++pair)
            std::memcpy(out + 4 * pair, &pairs_[byteOf(nibbles, pair)], sizeof(DotPair));
    }

    /// A raster effect changes a colour or two on every line, so only their pairs are made anew.
    void follow(const DotPalette& palette) {
        for (u32 nibble = 0; nibble < 16; ++nibble) {
            const Dot dot = dotOf<R>(palette, nibble);
            if (dot == dotOf<R>(palette_, nibble))
                continue;
            for (u32 other = 0; other < 16; ++other)
                pairs_[other * 16 + nibble][0] = pairs_[nibble * 16 + other][1] = dot;
        }
        palette_ = palette;
    }

    DotPalette palette_{};
    std::array<DotPair, 256> pairs_{};
};

} // namespace korvo
