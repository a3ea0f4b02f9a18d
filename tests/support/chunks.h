/*
 * Runs one chunk's save or load function alone, applying a load only if it has read exactly the
 * bytes given.
 */
#pragma once

#include "base/snapshot_stream.h"

#include <gtest/gtest.h>

namespace korvo {

inline Bytes saveChunk(ChunkSaveFn save) {
    ByteWriter out;
    save(out);
    return out.data();
}

inline void loadChunk(ChunkLoadFn load, ByteSpan data) {
    ByteReader in(data);
    const ChunkApply apply = load(in);
    ASSERT_TRUE(in.ok() && in.atEnd());
    apply();
}

} // namespace korvo
