// Plays the ST's sound through a ring of 8,192 bytes, and with that keeps the ST in real time: each frame
// waits until the sound card has made room for its samples. Without a working card it waits for the clock.

#pragma once

#include "platform/platform.h"

namespace korvo {

/// Positions in the ring count samples.
struct SoundOutput {
    bool available = false;
    bool playing = false;
    u32 writePosition = 0;
    bool ringFull = false; ///< The last write ended at the play cursor, which otherwise means an empty ring.
    u32 lastPlayCursor = 0;
    bool progressValid = false;
    std::optional<u32> stalledAt; ///< Where the play cursor was when it stopped moving.
    Duration frameDue{};          ///< When the next frame ends, while the clock sets the pace.
};

inline SoundOutput soundOutput;

/// A failure is shown to the user, and the ST then runs without sound.
void dsoundInit();
void dsoundRelease();

/// Plays from silence.
void dsoundRestart();
void dsoundStop();

/// Takes at most RING_SAMPLES.
void dsoundWrite(std::span<const i16> samples, bool wait);
/// The samples played since the last call.
i32 dsoundPlayProgress();

} // namespace korvo
