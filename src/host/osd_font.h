#pragma once

#include "base/types.h"

#include <array>

namespace korvo {

inline constexpr i32 GLYPH_HEIGHT = 8;

/// A byte for each row from the top, bit 7 at the left.
using Glyph = std::array<u8, GLYPH_HEIGHT>;

/// A question mark for anything but printable ASCII.
const Glyph& osdGlyph(char character);

} // namespace korvo
