#pragma once

#include "base/types.h"

namespace korvo {

/// Every frame has this shape, also when the ST selects 60 Hz.
inline constexpr Cycles CYCLES_PER_LINE = 512;
inline constexpr i32 LINES_PER_FRAME = 313;
inline constexpr Cycles CYCLES_PER_FRAME = CYCLES_PER_LINE * LINES_PER_FRAME;

} // namespace korvo
