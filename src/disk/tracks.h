// A floppy disk's surface, whatever file it came from: tracks of sectors that are found by their ID fields.

#pragma once

#include "base/types.h"

#include <array>

namespace korvo {

inline constexpr std::size_t SECTOR_SIZE = 512;
/// The bytes that pass the head in one turn of the disk, gaps and marks included.
inline constexpr std::size_t RAW_TRACK_SIZE = 6250;
inline constexpr std::size_t MAX_IMAGE_FILE_SIZE = 0x10'0000;

inline constexpr i32 MAX_SIDES = 2;
/// What ST formatters fit on a track.
inline constexpr i32 MIN_SECTORS_PER_TRACK = 9;
inline constexpr i32 MAX_SECTORS_PER_TRACK = 11;

struct Geometry {
    i32 sides = 0;
    i32 tracks = 0; ///< On each side.
    i32 sectorsPerTrack = 0;

    std::size_t trackSize() const { return sectorsPerTrack * SECTOR_SIZE; }
    std::size_t size() const { return trackSize() * sides * tracks; }
    bool operator==(const Geometry&) const = default;
};

struct SectorId {
    i32 track = 0;
    i32 side = 0;
    i32 sector = 0;

    bool operator==(const SectorId&) const = default;
};

struct Sector {
    SectorId id;
    Bytes data; ///< Empty when the ID field is there but its data cannot be read.
};

using Track = std::vector<Sector>;
using Cylinder = std::array<Track, MAX_SIDES>;

struct Surface {
    i32 sides = 0;
    std::vector<Cylinder> cylinders;
};

/// The smallest geometry that has room for every track.
Geometry geometryOf(const Surface& surface);

/// These two convert from and to plain sectors in the order of track, side and sector number. Sectors
/// that the source lacks become zeros.
Surface splitSectors(ByteSpan sectors, const Geometry& geometry);
Bytes joinSectors(const Surface& surface, i32 sectorsPerTrack);

/// What a track holds once the controller has written `source` over `old`: the sectors from 1 to the
/// highest that has an ID field. One without a data field keeps its old bytes.
Track parseFormattedTrack(ByteSpan source, i32 track, i32 side, Track old);

} // namespace korvo
