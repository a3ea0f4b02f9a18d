#pragma once

#include <string_view>
#include <vector>

namespace korvo {

/// The whole program, from start-up to shutdown, on whichever platform there is. Returns its exit code.
int runApplication(const std::vector<std::string_view>& arguments);

/// For atexit(). When the display goes away, as at a log-out, its library ends the process from within
/// the main loop. Does nothing after a normal shutdown.
void saveAtSuddenExit();

} // namespace korvo
