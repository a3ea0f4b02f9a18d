/*
 * Draws what soundOutBuffer holds as columns two pixels wide, each a bar from its own line to the
 * next column's, so that the trace has no gaps.
 */
#include "chips/sound/scope.h"

#include "chips/sound/mixer.h"

#include <algorithm>

namespace korvo {
namespace {

constexpr i32 COLUMNS = FRAME_WIDTH / 2;
constexpr i32 ZERO_LINE = 149;
constexpr i32 MIN_SAMPLES = 8;

constexpr u16 ZERO_COLOUR = 0xFF00;
constexpr u16 TRACE_COLOUR = 0xFFFF;

/// The line of the trace at the left edge of a column.
i32 traceLine(i32 column) {
    const i32 step = (mixer.scopeSampleCount << 16) / COLUMNS;
    // The last column's right edge can fall one past the final sample.
    const i32 index = std::min(column * step >> 16, mixer.scopeSampleCount - 1);
    return ZERO_LINE - (mixer.soundOutBuffer[index] >> 8);
}

} // namespace

void drawSoundScope(const HostFrame& frame) {
    if (mixer.scopeSampleCount < MIN_SAMPLES)
        return;
    std::ranges::fill(frame.line(ZERO_LINE), ZERO_COLOUR);
    for (i32 column = 0; column < COLUMNS; ++column) {
        const auto [top, bottom] = std::minmax({traceLine(column), traceLine(column + 1)});
        for (i32 line = top; line <= bottom; ++line)
            std::ranges::fill(frame.line(line).subspan(2 * column, 2), TRACE_COLOUR);
    }
}

} // namespace korvo
