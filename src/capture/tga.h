#pragma once

#include "capture/picture.h"

namespace korvo {

/// A TGA file of 16-bit pixels, not compressed.
Bytes encodeTga(const TrueColourPicture& picture);

/// A colour-mapped, run-length TGA file.
Bytes encodeTga(const IndexedPicture& picture);

} // namespace korvo
