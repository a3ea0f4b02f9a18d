/*
 * Times stretches of the host's work and turns every fifty intervals of a timer into an average in
 * milliseconds.
 */
#include "machine/profile.h"

#include "base/text.h"
#include "platform/platform.h"

namespace korvo {
namespace {

constexpr i32 INTERVALS_PER_AVERAGE = 50;
constexpr std::chrono::milliseconds CALIBRATION_TIME{1000};

/// Wraps after four seconds, which no interval comes near.
u32 ticks() {
    return static_cast<u32>(platform.clock->now().count());
}

} // namespace

void profileCalibrate() {
    const u32 start = ticks();
    platform.clock->sleep(CALIBRATION_TIME);
    // With a nanosecond clock about 1,000,000,000 ticks pass, still within 32 bits, and give
    // 1,000,000.
    profile.profileTicksPerMs = (ticks() - start) / u32{CALIBRATION_TIME.count()};
}

void profileStart(ProfileTimer& timer) {
    timer.startTicks = ticks();
}

void profileStop(ProfileTimer& timer) {
    // Unsigned subtraction stays right across a wrap: from $FFFFFFF0 to $10 is 32 ticks.
    timer.sumTicks += static_cast<float>(ticks() - timer.startTicks);
    if (++timer.samples < INTERVALS_PER_AVERAGE)
        return;
    // Fifty intervals of 2,000,000 ticks, at 1,000,000 a millisecond, average 2 ms.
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

} // namespace korvo
