#pragma once

#include <string_view>
#include <vector>

namespace korvo {

/// The whole program, from start-up to shutdown, on whichever platform there is. Returns its exit code.
int runApplication(const std::vector<std::string_view>& arguments);

} // namespace korvo
