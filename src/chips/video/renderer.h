// Draws the frame that has just been emulated, by playing the video log back against the beam.
//
// The picture is lines 21 to 320 of the frame, and of each line the 400 cycles from cycle 56 on. An event
// takes effect at its very pixel in the border, and at a group of four pixels inside the screen data.

#pragma once

#include "host/host_frame.h"

namespace korvo {

/// Uses up the video log. The second host row of each line is treated as the line mode setting says.
void renderFrame(HostFrame frame);

} // namespace korvo
