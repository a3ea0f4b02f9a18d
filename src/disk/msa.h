// The MSA file: a header of big-endian words, then every track as a length and that many bytes.
//
//   $0E0F, sectors per track, sides - 1, first track, last track
//
// A track that is as long as its sectors is stored as it is. In any other, $E5, a value and a word stand
// for that many copies of the value.

#pragma once

#include "base/result.h"
#include "disk/tracks.h"

namespace korvo {

/// What the header claims, possible or not. Nothing if it is no MSA header.
std::optional<Geometry> probeMsa(ByteSpan head);

/// Whether an MSA file of this geometry is accepted.
bool msaCanHold(const Geometry& geometry);

Result<Surface> unpackMsa(ByteSpan file, const Geometry& geometry);
Bytes packMsa(ByteSpan sectors, const Geometry& geometry);

} // namespace korvo
