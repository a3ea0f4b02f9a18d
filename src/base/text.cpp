/*
 * Builds strings from printf formats and compares text through one shared folding function, so
 * that equality and order agree on which characters match.
 */
#include "base/text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace korvo {
namespace {

int folded(char c) {
    // The cast makes bytes above 127 positive even where char is signed, so they sort after ASCII.
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : static_cast<unsigned char>(c);
}

} // namespace

std::string formatText(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);

    // A format error gives a negative length, and so an empty string.
    std::string text(std::max(length, 0), '\0');
    // The measuring pass used up the arguments, so the list is started again.
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    return text;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, folded, folded);
}

bool endsWithNoCase(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() && equalsNoCase(text.substr(text.size() - ending.size()), ending);
}

bool lessNoCase(std::string_view a, std::string_view b) {
    return std::ranges::lexicographical_compare(a, b, {}, folded, folded);
}

} // namespace korvo
