// The FDI file, which describes tracks field by field: sectors may have any number, order and size.
//
//   $000  "Formatted Disk Image file"     $098  for each track, its type and its size in 256-byte pages
//   $08E  last track, $090 last side      $200  the tracks' data
//
// Two kinds of track are understood: plain ST tracks of 9 or 10 sectors, and decoded MFM, which is a stream
// of commands.

#pragma once

#include "base/result.h"
#include "disk/tracks.h"

namespace korvo {

/// What the header claims, possible or not. Nothing if it is no FDI header.
std::optional<Geometry> probeFdi(ByteSpan head);

Result<Surface> decodeFdiTracks(ByteSpan file, const Geometry& geometry);

} // namespace korvo
