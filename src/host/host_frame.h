#pragma once

#include "base/types.h"

namespace korvo {

/// The ST's picture with its borders. A low-resolution pixel is two host pixels wide.
inline constexpr i32 FRAME_WIDTH = 800;
inline constexpr i32 FRAME_LINES = 300;

/// The R5G6B5 picture that a frame is drawn into. An ST line is two pitches from the next: in the back
/// buffer it owns two rows, and in the texture, whose pitch is given as half a row, one.
struct HostFrame {
    u16* pixels;
    i32 pitch; ///< In pixels.

    std::span<u16, FRAME_WIDTH> line(i32 number) const {
        return std::span<u16, FRAME_WIDTH>(pixels + 2 * number * pitch, FRAME_WIDTH);
    }

    /// The frame as seen from the second row of each line. Only the back buffer has such rows.
    HostFrame secondRows() const { return {pixels + pitch, pitch}; }
};

} // namespace korvo
