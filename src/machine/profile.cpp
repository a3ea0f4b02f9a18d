#include "machine/profile.h"

#include "base/text.h"
#include "platform/platform.h"

#include <algorithm>

namespace korvo {
namespace {

constexpr i32 INTERVALS_PER_AVERAGE = 50;
constexpr std::chrono::milliseconds CALIBRATION_TIME{1000};

constexpr i32 SCOPE_MIN_SAMPLES = 8;
constexpr i32 SCOPE_COLUMNS = FRAME_WIDTH / 2;
constexpr i32 SCOPE_ZERO_LINE = 149;
constexpr u16 SCOPE_ZERO_COLOUR = 0xFF00;
constexpr u16 SCOPE_TRACE_COLOUR = 0xFFFF;

/// Wraps after four seconds, which no interval comes near.
u32 ticks() {
    return static_cast<u32>(platform.clock->now().count());
}

void plot(const HostFrame& frame, i32 column, i32 line, u16 colour) {
    std::ranges::fill(frame.line(line).subspan(2 * column, 2), colour);
}

/// The line on which the trace crosses the left edge of a column.
i32 traceLine(std::span<const i16> samples, i32 column) {
    const std::size_t step = (samples.size() << 16) / SCOPE_COLUMNS;
    return SCOPE_ZERO_LINE - (samples[std::min(column * step >> 16, samples.size() - 1)] >> 8);
}

} // namespace

void profileCalibrate() {
    const u32 start = ticks();
    platform.clock->sleep(CALIBRATION_TIME);
    profile.profileTicksPerMs = (ticks() - start) / u32{CALIBRATION_TIME.count()};
}

void profileStart(ProfileTimer& timer) {
    timer.startTicks = ticks();
}

void profileStop(ProfileTimer& timer) {
    timer.sumTicks += static_cast<float>(ticks() - timer.startTicks);
    if (++timer.samples < INTERVALS_PER_AVERAGE)
        return;
    timer.averageMs =
        timer.sumTicks / (static_cast<float>(profile.profileTicksPerMs) * INTERVALS_PER_AVERAGE);
    timer.sumTicks = 0;
    timer.samples = 0;
}

std::string profileLine() {
    const float total = profile.profileTotal.averageMs;
    const float graphics = profile.profileGraphics.averageMs;
    const float sound = profile.profileSound.averageMs;
    return formatText("T:%.02f C:%.02f G:%.02f S:%.02f", total, total - (graphics + sound), graphics, sound);
}

void drawSoundScope(const HostFrame& frame, std::span<const i16> samples) {
    if (std::ssize(samples) < SCOPE_MIN_SAMPLES)
        return;
    for (i32 column = 0; column < SCOPE_COLUMNS; ++column) {
        plot(frame, column, SCOPE_ZERO_LINE, SCOPE_ZERO_COLOUR);
        const auto [top, bottom] = std::minmax({traceLine(samples, column), traceLine(samples, column + 1)});
        for (i32 line = top; line <= bottom; ++line)
            plot(frame, column, line, SCOPE_TRACE_COLOUR);
    }
}

} // namespace korvo
