#pragma once

#include "base/bits.h"
#include "chips/video/video_log.h"

#include <array>

namespace korvo {

/// What the beam draws in one cycle: two host pixels, the left one in the lower half. That is one pixel
/// in low resolution and two in medium resolution.
using Dot = u32;
using DotPalette = std::array<Dot, 16>;

/// R5G6B5 for a colour word $0RGB.
constexpr u16 stColourToHost(u16 colour) {
    // The STE added its fourth bit at the top of each component, but it is the least significant.
    const int levels = (colour & 0x777) << 1 | (colour & 0x888) >> 3;
    return lowWord((levels & 0xF00) << 4 | (levels & 0x0F0) << 3 | (levels & 0x00F) << 1);
}

inline constexpr auto dotsByColour = [] {
    std::array<Dot, 0x1000> dots{};
    for (u32 colour = 0; colour < dots.size(); ++colour) {
        const u16 pixel = stColourToHost(lowWord(colour));
        dots[colour] = makeLong(pixel, pixel);
    }
    return dots;
}();

/// The registers as the picture has seen them, which is up to a frame later than the CPU wrote them.
struct Shifter {
    DotPalette hostPalette{};
    u32 renderShiftMode = 0;
    i32 renderLineOffset = 0; ///< In words.

    void setColour(const VideoEvent& event) { setColour(event.colour(), swapBytes(lowWord(event.value))); }
    void setColour(std::size_t colour, u16 word) {
        hostPalette[colour] = dotsByColour[word % dotsByColour.size()];
    }

    void setLineOffset(u8 offset);
    /// Takes over what outlasts the frame: a colour, the shift mode or the line offset.
    void replay(const VideoEvent& event);
    void replay(const VideoLog& log);
};

} // namespace korvo
