// Pictures as the file writers take them, with the top row first.

#pragma once

#include "base/types.h"

namespace korvo {

struct Colour {
    u8 red = 0;
    u8 green = 0;
    u8 blue = 0;
};

inline constexpr std::size_t PALETTE_SIZE = 256;

template <class Pixel> struct Picture {
    u16 width = 0;
    u16 height = 0;
    std::vector<Pixel> pixels;

    /// The pixels with the rows in the opposite order.
    std::vector<Pixel> upsideDown() const {
        std::vector<Pixel> turned;
        for (auto rowEnd = pixels.end(); rowEnd != pixels.begin(); rowEnd -= width)
            turned.insert(turned.end(), rowEnd - width, rowEnd);
        return turned;
    }
};

/// X1R5G5B5 pixels.
using TrueColourPicture = Picture<u16>;

struct IndexedPicture : Picture<u8> {
    std::vector<Colour> palette; ///< At most PALETTE_SIZE.
};

} // namespace korvo
