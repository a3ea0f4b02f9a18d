// Where the display lies in the frame, and the tricks that move its edges.
//
//   trick             write            at                          effect
//   top border        60 Hz            the end of line 33          the display starts at line 34, not 63
//   bottom border     60 Hz            about line 262              it goes on below line 262
//   left border       high resolution  the start of a line         the line takes 26 bytes more
//   right border      60 Hz            the end of a display line   44 bytes more
//   short line        60 Hz            just before that            2 bytes fewer
//   line ended early  high resolution  a third into a line         106 bytes fewer

#pragma once

#include "chips/timing.h"
#include "chips/video/video_log.h"

namespace korvo {

inline constexpr i32 FIRST_DISPLAY_LINE = 63;
inline constexpr i32 FIRST_OVERSCAN_LINE = 34;
inline constexpr i32 FIRST_BOTTOM_BORDER_LINE = 263;

/// The cycles of a line between which it fetches screen data, a word every four.
struct LineBorders {
    Cycles displayStart = 96;
    Cycles displayEnd = 416;
};

/// The cycles of the frame in which a switch to 60 Hz opens the top or the bottom border.
struct TrickWindow {
    Cycles first;
    Cycles last;

    constexpr bool holds(Cycles stamp) const { return first <= stamp && stamp <= last; }
};

inline constexpr TrickWindow topBorderWindow = {33 * CYCLES_PER_LINE + 288, 34 * CYCLES_PER_LINE + 16};
inline constexpr TrickWindow bottomBorderWindow = {261 * CYCLES_PER_LINE + 292, 263 * CYCLES_PER_LINE + 96};

/// A write at `cycle` of any line, and what it does to that line.
struct LineTrick {
    Cycles cycle;
    VideoEventCode code;
    Cycles startShift;
    Cycles endShift;
};

inline constexpr LineTrick syncTricks[] = {
    {356, VideoEventCode::LineShort, 0, -4}, {372, VideoEventCode::LineShort, 0, -4},
    {376, VideoEventCode::LineShort, 0, -4}, {380, VideoEventCode::LineShort, 0, -4},
    {384, VideoEventCode::LineShort, 0, -4}, {388, VideoEventCode::RightBorder, 0, 88},
};

inline constexpr LineTrick shiftModeTricks[] = {
    {8, VideoEventCode::LeftBorder, -52, 0},      {12, VideoEventCode::LeftBorder, -52, 0},
    {16, VideoEventCode::LeftBorder, -52, 0},     {164, VideoEventCode::LineEndEarly, 0, -212},
    {168, VideoEventCode::LineEndEarly, 0, -212}, {172, VideoEventCode::LineEndEarly, 0, -212},
    {176, VideoEventCode::LineEndEarly, 0, -212},
};

} // namespace korvo
