// Making texts fit to be shown.

#pragma once

#include <functional>
#include <optional>
#include <string>

namespace korvo {

/// A control's text, in which "&" marks the shortcut key and "&&" is one ampersand.
struct Caption {
    std::string text;
    std::optional<std::size_t> shortcut; ///< Its place in `text`.
};

Caption parseCaption(std::string_view marked);

/// Names in old archives and on old disks are seldom UTF-8. Bytes that are not are taken for Latin-1.
std::string asUtf8(std::string_view name);

/// UTF-8 text with as little as possible of its middle left out: the ends of a path say most.
std::string shortened(std::string_view text, const std::function<bool(std::string_view)>& fits);

/// What follows the last "/".
std::string fileNameOf(std::string_view path);

} // namespace korvo
