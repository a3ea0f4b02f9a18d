#pragma once

#include <string>
#include <string_view>

namespace korvo {

/// printf into a string.
[[gnu::format(printf, 1, 2)]] std::string formatText(const char* format, ...);

/// These three ignore the case of ASCII letters.
bool equalsNoCase(std::string_view a, std::string_view b);
bool endsWithNoCase(std::string_view text, std::string_view ending);
bool lessNoCase(std::string_view a, std::string_view b);

} // namespace korvo
