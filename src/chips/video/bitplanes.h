// From the ST's interleaved bit planes to host pixels.
//
// Eight bytes of screen memory, a block, last the beam 16 cycles in either resolution, so a block is 16
// dots. Four bits decide a dot: one of each of four planes, or two of each of two. Once those bits are
// gathered into a nibble, the two resolutions differ only in the dot that a nibble stands for.

#pragma once

#include "chips/timing.h"
#include "chips/video/shifter.h"

#include <bit>
#include <cstring>

namespace korvo {

enum class Resolution { Low, Medium };

inline constexpr i32 BLOCK_BYTES = 8;
inline constexpr i32 BLOCK_DOTS = 16;
inline constexpr i32 GROUP_DOTS = 4;
inline constexpr i32 BLOCK_GROUPS = BLOCK_DOTS / GROUP_DOTS;

using DotGroup = std::array<Dot, GROUP_DOTS>;

/// Moves every bit to the position whose six-bit number is its own with the digits Low and High exchanged.
template <int Low, int High> constexpr u64 exchangeDigits(u64 bits) {
    constexpr std::array<u64, 6> withDigit = {0xAAAA'AAAA'AAAA'AAAA, 0xCCCC'CCCC'CCCC'CCCC,
                                              0xF0F0'F0F0'F0F0'F0F0, 0xFF00'FF00'FF00'FF00,
                                              0xFFFF'0000'FFFF'0000, 0xFFFF'FFFF'0000'0000};
    constexpr int DISTANCE = (1 << High) - (1 << Low);
    const u64 differing = (bits ^ bits >> DISTANCE) & withDigit[Low] & ~withDigit[High];
    return bits ^ differing ^ differing << DISTANCE;
}

/// A block with two neighbouring dots in each byte, the left one in the upper nibble.
template <Resolution R> struct ChunkyBlock {
    /// The bytes from left to right. Looking them up costs less than putting them in order.
    static constexpr std::array<int, 8> order =
        R == Resolution::Low ? std::array{7, 3, 5, 1, 6, 2, 4, 0} : std::array{3, 1, 2, 0, 7, 5, 6, 4};

    u64 bits;

    /// In memory, the upper digits of a bit's position give its plane and the lower ones its pixel. Three
    /// exchanges bring the plane to the bottom.
    static ChunkyBlock read(const u8* planes) {
        u64 words;
        std::memcpy(&words, planes, sizeof words);
        constexpr int SECOND = R == Resolution::Low ? 5 : 4;
        return {exchangeDigits<2, 4>(exchangeDigits<1, SECOND>(exchangeDigits<0, 4>(words)))};
    }

    u8 pair(i32 index) const { return reinterpret_cast<const u8*>(&bits)[order[index]]; }
};

template <Resolution R> Dot dotOf(const DotPalette& palette, u32 nibble) {
    if constexpr (R == Resolution::Low)
        return palette[nibble];
    else
        return makeLong(lowWord(palette[nibble & 3]), lowWord(palette[nibble >> 2]));
}

template <Resolution R> DotGroup groupOf(const DotPalette& palette, const ChunkyBlock<R>& block, i32 group) {
    const u8 left = block.pair(2 * group);
    const u8 right = block.pair(2 * group + 1);
    return {dotOf<R>(palette, left >> 4), dotOf<R>(palette, left & 15), dotOf<R>(palette, right >> 4),
            dotOf<R>(palette, right & 15)};
}

/// Draws runs of blocks during which no colour changes, with one look-up for every two dots.
template <Resolution R> class BlockPainter {
public:
    void colourChanged(u32 colour) {
        if constexpr (R == Resolution::Low)
            staleNibbles_ |= 1 << colour;
        else if (colour < 4)
            staleNibbles_ |= 0x1111 << colour | 0x000F << 4 * colour;
    }

    /// `count` blocks must fit into a line.
    void paint(u16* out, const u8* planes, i32 count, const DotPalette& palette) {
        follow(palette);
        // In a loop of its own, the compiler converts several blocks at a time.
        std::array<ChunkyBlock<R>, CYCLES_PER_LINE / BLOCK_DOTS> blocks;
        for (i32 block = 0; block < count; ++block)
            blocks[block] = ChunkyBlock<R>::read(planes + block * BLOCK_BYTES);
        for (i32 block = 0; block < count; ++block)
            paintBlock(out + block * 2 * BLOCK_DOTS, blocks[block]);
    }

private:
    void paintBlock(u16* out, const ChunkyBlock<R>& block) const {
        for (i32 group = 0; group < BLOCK_GROUPS; ++group) {
            const std::array pairs = {std::bit_cast<u64>(pairs_[block.pair(2 * group)]),
                                      std::bit_cast<u64>(pairs_[block.pair(2 * group + 1)])};
            std::memcpy(out + 2 * GROUP_DOTS * group, &pairs, sizeof pairs);
        }
    }

    /// A raster effect changes a colour or two on every line, so only their pairs are made anew.
    void follow(const DotPalette& palette) {
        for (; staleNibbles_ != 0; staleNibbles_ &= staleNibbles_ - 1) {
            const std::size_t nibble = std::countr_zero(staleNibbles_);
            const Dot dot = dotOf<R>(palette, static_cast<u32>(nibble));
            for (std::size_t other = 0; other < 16; ++other)
                pairs_[nibble * 16 + other][0] = pairs_[other * 16 + nibble][1] = dot;
        }
    }

    std::array<std::array<Dot, 2>, 256> pairs_{};
    u32 staleNibbles_ = 0xFFFF; ///< A bit for each whose dot is out of date in pairs_.
};

} // namespace korvo
