#pragma once

#include "base/file.h"

#include <string_view>

namespace korvo {

/// Where Korvo keeps what belongs to the user rather than to a working directory: "korvo" in the XDG
/// configuration folder. Created when it is missing.
Path userConfigFolder();

/// False when another process of this user holds the name. A claim lasts until its process ends,
/// however that happens.
bool claimInstance(std::string_view name);

} // namespace korvo
