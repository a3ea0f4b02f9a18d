// Carries `settings` and the ROM list from one run of the program to the next.

#pragma once

#include "base/result.h"

namespace korvo {

/// Reads Korvo.ini, or the user's own copy when there is none.
void settingsLoad();

/// Writes both, and fails if either could not be written.
Status settingsSave();

} // namespace korvo
