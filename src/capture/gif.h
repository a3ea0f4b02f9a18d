#pragma once

#include "capture/picture.h"

namespace korvo {

/// A GIF87a file of one image, with a full colour table that black fills up.
Bytes gifWrite(const IndexedPicture& picture);

} // namespace korvo
