#pragma once

#include "chips/sound/ym_chip.h"

#include <string_view>

namespace korvo {

/// Stands for the envelope's shape in a frame that did not write it, since a write restarts the envelope.
inline constexpr u8 YM_SHAPE_NOT_WRITTEN = 0xFF;

/// An uncompressed YM6 file of the registers at the end of each frame. It claims 50 Hz and a 2 MHz chip
/// whatever the machine ran at.
Bytes encodeYm6(std::span<const YmSoundRegisters> frames, std::string_view title);

} // namespace korvo
