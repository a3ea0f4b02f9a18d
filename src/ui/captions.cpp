/*
 * Prepares texts for the screen byte by byte, keeping cuts and conversions on the borders of UTF-8
 * characters. Shortcut marks are taken out of captions, names of unknown encoding are converted,
 * and long texts are cut to the longest version that the caller's test accepts.
 */
#include "ui/captions.h"

#include "base/types.h"

#include <algorithm>
#include <bit>

namespace korvo {
namespace {

constexpr std::string_view ELLIPSIS = "…";

bool isContinuation(char byte) {
    return (byte & 0xC0) == 0x80;
}

/// Of the UTF-8 character that the text starts with, or 0 when it starts with none.
std::size_t characterLength(std::string_view text) {
    // The leading one bits give the length: none for ASCII, two for 0xC3. A stray continuation
    // byte has one, which fits no character.
    const std::size_t length = std::countl_one(static_cast<u8>(text.front()));
    if (length == 0)
        return 1;
    const bool whole = length >= 2 && length <= std::min<std::size_t>(4, text.size()) &&
                       std::ranges::all_of(text.substr(1, length - 1), isContinuation);
    return whole ? length : 0;
}

/// Keeps about `kept` bytes, half from each end.
std::string withoutMiddle(std::string_view text, std::size_t kept) {
    std::size_t headEnd = kept / 2;
    std::size_t tailStart = text.size() - (kept - headEnd);
    // Both cuts move outwards off continuation bytes, so fewer than `kept` bytes may stay.
    while (headEnd > 0 && isContinuation(text[headEnd]))
        --headEnd;
    while (tailStart < text.size() && isContinuation(text[tailStart]))
        ++tailStart;
    return std::string(text.substr(0, headEnd)).append(ELLIPSIS).append(text.substr(tailStart));
}

} // namespace

Caption parseCaption(std::string_view marked) {
    Caption caption;
    for (std::size_t i = 0; i < marked.size(); ++i) {
        // A "&" at the very end has nothing to mark and stays as text. With several marks the last
        // one counts.
        if (marked[i] == '&' && i + 1 < marked.size() && marked[++i] != '&')
            caption.shortcut = caption.text.size();
        caption.text += marked[i];
    }
    return caption;
}

std::string asUtf8(std::string_view name) {
    std::string text;
    while (!name.empty()) {
        const std::size_t length = characterLength(name);
        // A byte such as 0xE9 on its own becomes the pair 0xC3 0xA9.
        const auto byte = static_cast<u8>(name.front());
        if (length > 0)
            text += name.substr(0, length);
        else
            text += {static_cast<char>(0xC0 | byte >> 6), static_cast<char>(0x80 | (byte & 0x3F))};
        name.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return text;
}

std::string shortened(std::string_view text, const std::function<bool(std::string_view)>& fits) {
    if (fits(text))
        return std::string(text);
    std::size_t fitting = 0;
    // A binary search over the number of bytes kept, which relies on shorter texts fitting
    // whenever longer ones do. For 10 bytes of which 6 fit, step 8 fails, 4 and 2 are added, 1
    // fails.
    for (std::size_t step = std::bit_floor(text.size()); step > 0; step /= 2)
        if (fitting + step < text.size() && fits(withoutMiddle(text, fitting + step)))
            fitting += step;
    return withoutMiddle(text, fitting);
}

std::string fileNameOf(std::string_view path) {
    return std::string(path.substr(path.rfind('/') + 1));
}

} // namespace korvo
