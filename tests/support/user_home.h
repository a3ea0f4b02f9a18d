#pragma once

#include "support/temp_folder.h"

namespace korvo {

/// An empty working directory that also holds the user's configuration folder.
struct UserHome : TempFolder {
    UserHome() { ::setenv("XDG_CONFIG_HOME", (path() / "config").c_str(), 1); }
};

} // namespace korvo
