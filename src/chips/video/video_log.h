#pragma once

#include "base/types.h"

#include <limits>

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
};

/// The delta of the event that closes the log: no beam ever gets that far.
inline constexpr Cycles END_OF_VIDEO_LOG = std::numeric_limits<Cycles>::max();

/// Twice as many events as a frame has bus cycles.
inline constexpr std::size_t VIDEO_LOG_CAPACITY = 80'000;

} // namespace korvo
