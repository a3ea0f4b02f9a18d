// The snapshot chunks that belong to no chip.
//
//   "MAIN"  the model, and the paths of the disk and of the TOS; version 1 has no TOS
//   "68K!"  the CPU's registers and the debugger's breakpoints; version 1 has no breakpoints
//   "RAM!"  the RAMSize setting and the RAM, packed, in host words

#pragma once

#include "base/result.h"
#include "base/snapshot_stream.h"

namespace korvo {

void mainSaveChunk(ByteWriter& out);
/// Fails for a newer version and for a TOS that cannot be loaded. The step that it returns ejects the disk.
Result<ChunkApply> mainLoadChunk(ByteReader& in);

void cpuSaveChunk(ByteWriter& out);
ChunkApply cpuLoadChunk(ByteReader& in);

void ramSaveChunk(ByteWriter& out);
ChunkApply ramLoadChunk(ByteReader& in);

} // namespace korvo
