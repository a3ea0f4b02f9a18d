#pragma once

namespace korvo {

/// Handles the host's events and does what `runState` calls for, a frame at a time, until asked to quit.
/// While the ST runs, the end of each frame sets the pace; otherwise the loop sleeps.
void mainLoop();

} // namespace korvo
