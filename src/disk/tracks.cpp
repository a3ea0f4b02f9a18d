/*
 * Converts between a disk as one run of bytes and as sectors kept by track and side, and reads the
 * sectors out of a track that the controller has formatted. Both splitSectors() and
 * parseFormattedTrack() let resizeTrack() make the sectors first, numbered from 1, and then copy
 * data into them. A new sector n therefore sits at index n - 1, on which parseFormattedTrack()
 * relies.
 */
#include "disk/tracks.h"

#include "base/byte_stream.h"

#include <algorithm>

namespace korvo {
namespace {

/// The controller turns three $F5 into the sync pattern that announces an address mark.
constexpr std::array<u8, 3> syncBytes = {0xF5, 0xF5, 0xF5};
constexpr u8 ID_MARK = 0xFE;
constexpr u8 DATA_MARK = 0xFB;
constexpr std::size_t ID_FIELD_SIZE = 4;
constexpr std::size_t ID_SECTOR = 2;

void resizeTrack(Track& sectors, i32 track, i32 side, i32 count) {
    // The loop gives new sectors an ID and 512 bytes, as resize() alone would add them with
    // neither. After it, resize() can only cut.
    for (auto present = static_cast<i32>(sectors.size()); present < count; ++present)
        sectors.push_back({{track, side, present + 1}, Bytes(SECTOR_SIZE)});
    sectors.resize(count);
}

/// Moves on to the byte after the next sync pattern. False if there is none.
bool skipPastSync(ByteSpan& rest) {
    const auto sync = std::search(rest.begin(), rest.end(), syncBytes.begin(), syncBytes.end());
    // A pattern at the very end counts as none, so after a true result rest[0] exists and is the
    // mark.
    rest = sync == rest.end() ? ByteSpan() : ByteSpan(sync + syncBytes.size(), rest.end());
    return !rest.empty();
}

} // namespace

Geometry geometryOf(const Surface& surface) {
    std::size_t longest = 0;
    for (const Cylinder& cylinder : surface.cylinders)
        for (const Track& track : cylinder)
            longest = std::max(longest, track.size());
    return {surface.sides, static_cast<i32>(surface.cylinders.size()), static_cast<i32>(longest)};
}

Surface splitSectors(ByteSpan sectors, const Geometry& geometry) {
    Surface surface{geometry.sides, std::vector<Cylinder>(geometry.tracks)};
    ByteReader in(sectors);
    for (i32 track = 0; track < geometry.tracks; ++track) {
        for (i32 side = 0; side < geometry.sides; ++side) {
            resizeTrack(surface.cylinders[track][side], track, side, geometry.sectorsPerTrack);
            for (Sector& sector : surface.cylinders[track][side])
                std::ranges::copy(in.bytes(std::min(SECTOR_SIZE, in.remaining())), sector.data.begin());
        }
    }
    return surface;
}

Bytes joinSectors(const Surface& surface, i32 sectorsPerTrack) {
    Bytes sectors;
    for (const Cylinder& cylinder : surface.cylinders) {
        for (const Track& track : std::span(cylinder).first(surface.sides)) {
            const std::size_t trackEnd = sectors.size() + sectorsPerTrack * SECTOR_SIZE;
            for (const Sector& sector : track)
                sectors.insert(sectors.end(), sector.data.begin(), sector.data.end());
            // Brings each track to the same length: zeros fill up a shorter one, and a longer one
            // loses its tail.
            sectors.resize(trackEnd);
        }
    }
    return sectors;
}

Track parseFormattedTrack(ByteSpan source, i32 track, i32 side, Track old) {
    Track sectors = std::move(old);
    // Makes room for the highest number that is accepted from an ID field; the surplus is cut at
    // the end.
    resizeTrack(sectors, track, side, MAX_SECTORS_PER_TRACK);
    i32 current = 0; // 0 while the last ID field names no sector that an image can hold.
    i32 highest = 0;
    while (skipPastSync(source)) {
        const ByteSpan field = source.subspan(1);
        if (source[0] == ID_MARK && field.size() >= ID_FIELD_SIZE) {
            current = field[ID_SECTOR] <= MAX_SECTORS_PER_TRACK ? field[ID_SECTOR] : 0;
            highest = std::max(highest, current);
            source = field.subspan(ID_FIELD_SIZE);
        } else if (source[0] == DATA_MARK && field.size() >= SECTOR_SIZE) {
            if (current != 0)
                std::ranges::copy(field.first(SECTOR_SIZE), sectors[current - 1].data.begin());
            // Stepping over the data keeps $F5 bytes inside a sector from being taken for a sync
            // pattern.
            source = field.subspan(SECTOR_SIZE);
        }
    }
    sectors.resize(highest);
    return sectors;
}

} // namespace korvo
