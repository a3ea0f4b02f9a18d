#pragma once

#include "capture/picture.h"

namespace korvo {

/// A TGA file of 16-bit pixels, not compressed.
Bytes screenshotWriteTga16(const TrueColourPicture& picture);

/// A colour-mapped, run-length TGA file.
Bytes screenshotWriteTga8(const IndexedPicture& picture);

} // namespace korvo
