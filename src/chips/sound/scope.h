#pragma once

#include "host/host_frame.h"

namespace korvo {

/// Draws the last mix over the picture, as an oscilloscope would show it.
void drawSoundScope(const HostFrame& frame);

} // namespace korvo
