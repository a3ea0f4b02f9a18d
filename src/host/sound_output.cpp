#include "host/sound_output.h"

#include "base/settings.h"

#include <algorithm>
#include <utility>

namespace korvo {
namespace {

using namespace std::chrono_literals;

/// A cursor that stands still for this long belongs to a device that has stopped.
constexpr Duration STALL_TIME = 200ms;
/// Time lost beyond this is given up, not made up for by running fast.
constexpr Duration LONGEST_CATCH_UP = 100ms;

const char* faultText(AudioFault fault) {
    switch (fault) {
    case AudioFault::Device: return "Unable to create Direct Sound device.";
    case AudioFault::Sharing: return "Unable to set cooperative level.";
    case AudioFault::PrimaryBuffer: return "Unable to create primary audio buffer.";
    case AudioFault::Format: return "Unable to set primary audio buffer format.";
    case AudioFault::RingBuffer: break;
    }
    return "Unable to create secondary audio buffer.";
}

Duration playingTime(std::size_t samples) {
    return std::chrono::ceil<Duration>(Samples(samples));
}

u32 ringDistance(u32 from, u32 to) {
    return (to - from) % RING_SAMPLES;
}

u32 roomInRing(u32 cursor) {
    const u32 room = ringDistance(soundOutput.writePosition, cursor);
    return room == 0 && !soundOutput.ringFull ? RING_SAMPLES : room;
}

/// False when there is no card that plays.
bool waitForRoom(std::size_t needed) {
    if (!soundOutput.available)
        return false;
    u32 cursor = platform.audio->playCursor();
    if (soundOutput.stalledAt == cursor)
        return false;
    soundOutput.stalledAt.reset();

    Duration lastMove = platform.clock->now();
    while (roomInRing(cursor) < needed) {
        platform.clock->sleep(std::max<Duration>(playingTime(needed - roomInRing(cursor)), 1ms));
        const u32 previous = std::exchange(cursor, platform.audio->playCursor());
        if (cursor != previous) {
            lastMove = platform.clock->now();
        } else if (platform.clock->now() - lastMove >= STALL_TIME) {
            soundOutput.stalledAt = cursor;
            return false;
        }
    }
    soundOutput.ringFull = roomInRing(cursor) == needed;
    return true;
}

void waitForClock(std::size_t samples) {
    const Duration now = platform.clock->now();
    if (now - soundOutput.frameDue > LONGEST_CATCH_UP)
        soundOutput.frameDue = now;
    soundOutput.frameDue += playingTime(samples);
    if (soundOutput.frameDue > now)
        platform.clock->sleep(soundOutput.frameDue - now);
}

} // namespace

void dsoundInit() {
    soundOutput = {};
    const std::optional<AudioFault> fault = platform.audio->open(settings.bSoundStickyFocus);
    soundOutput.available = !fault;
    if (fault)
        platform.window->messageBox({MessageKind::Error, "Audio Error", faultText(*fault)});
}

void dsoundRelease() {
    platform.audio->close();
    soundOutput = {};
}

void dsoundRestart() {
    const bool available = soundOutput.available;
    soundOutput = {};
    soundOutput.available = available;
    soundOutput.playing = true;
    soundOutput.frameDue = platform.clock->now();
    if (available)
        platform.audio->restart();
}

void dsoundStop() {
    soundOutput.playing = false;
    if (soundOutput.available)
        platform.audio->stop();
}

void dsoundWrite(std::span<const i16> samples, bool wait) {
    if (wait && soundOutput.playing && !waitForRoom(samples.size())) {
        waitForClock(samples.size());
    } else if (soundOutput.available) {
        platform.audio->write(soundOutput.writePosition, samples);
        soundOutput.writePosition =
            static_cast<u32>(soundOutput.writePosition + samples.size()) % RING_SAMPLES;
    }
}

i32 dsoundPlayProgress() {
    if (!soundOutput.available)
        return SAMPLE_RATE / 50;
    const u32 cursor = platform.audio->playCursor();
    const u32 played = ringDistance(std::exchange(soundOutput.lastPlayCursor, cursor), cursor);
    if (std::exchange(soundOutput.progressValid, true))
        return static_cast<i32>(played);
    // Writing keeps this distance from the cursor from now on, and just behind it is the one safe place.
    soundOutput.writePosition = cursor;
    return 0;
}

} // namespace korvo
