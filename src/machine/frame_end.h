// Turns the frame that the CPU has just run into picture and sound. The wait for room in the sound card's
// ring (or for the display's vertical blank) that this involves is what keeps the ST in real time.

#pragma once

#include "base/types.h"

#include <functional>

namespace korvo {

/// Whether the next interlaced frame goes into the second rows.
inline bool interlaceField = false;

/// While set, hears each frame's 882 or 735 samples, however many the sound card takes. The frame's
/// YM2149 log has not been emptied yet when it is called.
inline std::function<void(std::span<const i16>)> soundTap;

/// The scheduler's: shows and plays the frame, and gives the next one empty logs and its copy of the screen.
void endFrame();

/// To be called once a snapshot's chunks are applied. Makes anew from them what they don't hold: the copy of
/// the screen, the screen window, the video log, the display enable and the CPU's prefetch.
void resumeAfterSnapshot();

} // namespace korvo
