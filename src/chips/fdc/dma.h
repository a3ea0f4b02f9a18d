// What the floppy controller asks of the DMA chip. The chip's registers are described in fdc.h.

#pragma once

#include "base/types.h"

namespace korvo {

/// Stores bytes from the disk at the DMA address, if the mode lets them through and RAM is there.
void dmaToMemory(ByteSpan bytes);

/// Moves the DMA address past a transfer. The CPU sees that when the controller's next phase is due.
void dmaAdvance(std::size_t count);

} // namespace korvo
