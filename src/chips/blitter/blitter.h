// The STE's blitter, at $FF8A00: it combines a rectangle of source words with a rectangle of destination
// words by one of the sixteen logic operations.
//
//   $00-$1F  halftone pattern      $2E  destination X step    $3A  halftone operation
//   $20      source X step         $30  destination Y step    $3B  logic operation
//   $22      source Y step         $32  destination address   $3C  control; bit 7 starts the blit
//   $24      source address        $36  words per line        $3D  skew
//   $28-$2D  end masks             $38  lines
//
// A whole blit happens inside the write that starts it, and that instruction pays for it. The halftone,
// the end masks and the skew are stored but not applied, and the bus is not shared with the CPU. The line
// count runs down to 0 as the blit goes, and with a line count of 0 the busy bit starts nothing; the words
// per line read back as they were written.

#pragma once

#include "base/snapshot_stream.h"
#include "chips/io_page.h"

namespace korvo {

struct BlitterState {
    ShadowPage blitterRegisters = ShadowPage().with(0x00, 0x3F);
};

inline BlitterState blitter;

/// The counts allow nearly 2^32 words, an hour of ST time. A blit ends after the whole lines that cover all
/// of RAM and leaves the rest in the line count.
inline constexpr u32 MAX_BLIT_WORDS = 0x20'0000;

extern const IoRegisterTable blitterRegisterTable;

void blitterSaveChunk(ByteWriter& out);
ChunkApply blitterLoadChunk(ByteReader& in);

} // namespace korvo
