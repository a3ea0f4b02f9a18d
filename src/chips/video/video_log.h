#pragma once

#include "base/types.h"

#include <limits>
#include <memory>

namespace korvo {

/// What an event does, and which of its fields say more.
enum class VideoEventCode : u16 {
    FirstColour = 0x00, ///< Twice the colour's number. `value`: its word, with the bytes exchanged.
    LastColour = 0x1E,
    Counter = 0x20,   ///< `value`: the address that the display continues from.
    ShiftMode = 0x22, ///< `value`: the mode.
    RightBorder = 0x24,
    LeftBorder = 0x26,
    LineEndEarly = 0x28,
    LineShort = 0x2A,
    LineOffset = 0x2C, ///< `data`: the register.
    ScreenByte = 0x2E, ///< `data` was written to the address `value`.
    ScreenWord = 0x30,
};

/// A write that changes the picture, kept until the renderer's beam comes to its cycle.
struct VideoEvent {
    Cycles delta = 0; ///< Since the event before, or since the start of the frame.
    VideoEventCode code = {};
    u16 data = 0;
    u32 value = 0;

    bool isColour() const { return code <= VideoEventCode::LastColour; }
    u32 colour() const { return static_cast<u32>(code) / 2; }
    bool isScreenWrite() const { return code >= VideoEventCode::ScreenByte; }
};

/// The delta of the event that closes the log: no beam ever gets that far.
inline constexpr Cycles END_OF_VIDEO_LOG = std::numeric_limits<Cycles>::max();

/// Twice as many events as a frame has bus cycles.
inline constexpr std::size_t VIDEO_LOG_CAPACITY = 80'000;

/// It never grows, since a program may add to it with every bus cycle.
class VideoLog {
public:
    const VideoEvent* begin() const { return events_.get(); }
    const VideoEvent* end() const { return end_; }
    /// Room is left for a long's two events and the end marker.
    bool nearlyFull() const { return end_ >= limit_; }

    void add(const VideoEvent& event) { *end_++ = event; }
    void clear() { end_ = events_.get(); }

private:
    std::unique_ptr<VideoEvent[]> events_ = std::make_unique<VideoEvent[]>(VIDEO_LOG_CAPACITY);
    VideoEvent* end_ = events_.get();
    const VideoEvent* limit_ = end_ + VIDEO_LOG_CAPACITY - 2;
};

} // namespace korvo
