/*
 * Reads and writes MSA images track by track. probeMsa() turns the header into a geometry, with
 * which unpackMsa() expands the tracks into one run of sectors and splits that into a surface;
 * packMsa() starts from plain sectors and writes the file. Both directions share one rule: a
 * stored length equal to the track size means plain bytes, any other means packed ones.
 */
#include "disk/msa.h"

#include "base/byte_stream.h"

#include <algorithm>

namespace korvo {
namespace {

constexpr u16 IDENTIFIER = 0x0E0F;
constexpr std::size_t HEADER_SIZE = 10;

/// An ID field counts tracks in a byte, and no floppy is denser than 36 sectors.
constexpr i32 MOST_TRACKS = 256;
constexpr i32 MOST_SECTORS = 36;

constexpr u8 RUN_MARK = 0xE5;
constexpr std::size_t RUN_RECORD_SIZE = 4;

/// Goes by the bytes that come out, not by the stored length. A run ends with its track.
void unpackTrack(ByteReader& in, std::size_t trackSize, Bytes& out) {
    if (in.be16() == trackSize) {
        const ByteSpan stored = in.bytes(trackSize);
        out.insert(out.end(), stored.begin(), stored.end());
        return;
    }
    const std::size_t trackEnd = out.size() + trackSize;
    // Stops at the track's full size or once the reader has failed, so a file that is cut short
    // ends the loop too.
    while (out.size() < trackEnd && in.ok()) {
        if (const u8 byte = in.byte(); byte != RUN_MARK) {
            out.push_back(byte);
        } else {
            const u8 value = in.byte();
            out.resize(std::min(out.size() + in.be16(), trackEnd), value);
        }
    }
}

std::size_t leadingRun(ByteSpan bytes) {
    return std::ranges::find_if(bytes, [&](u8 byte) { return byte != bytes[0]; }) - bytes.begin();
}

Bytes packTrack(ByteSpan rest) {
    ByteWriter out;
    while (!rest.empty()) {
        const std::size_t run = leadingRun(rest);
        // A record takes four bytes, so only a run of five or more gains by it: five zeros become
        // E5 00 00 05. A single $E5 needs a record all the same, E5 E5 00 01, or it would be read
        // as a mark.
        const std::size_t count = run > RUN_RECORD_SIZE ? run : 1;
        if (count == 1 && rest[0] != RUN_MARK) {
            out.byte(rest[0]);
        } else {
            out.byte(RUN_MARK);
            out.byte(rest[0]);
            out.be16(static_cast<u16>(count));
        }
        rest = rest.subspan(count);
    }
    return out.data();
}

} // namespace

std::optional<Geometry> probeMsa(ByteSpan head) {
    ByteReader in(head);
    const u16 identifier = in.be16();
    const u16 sectorsPerTrack = in.be16();
    const u16 lastSide = in.be16();
    const u16 firstTrack = in.be16();
    const u16 lastTrack = in.be16();
    if (identifier != IDENTIFIER || firstTrack != 0)
        return {};
    // The header holds the last side and the last track, counted from 0: 1 and 79 mean 2 sides of
    // 80 tracks.
    return Geometry{lastSide + 1, lastTrack + 1, sectorsPerTrack};
}

bool msaCanHold(const Geometry& geometry) {
    const auto [sides, tracks, sectorsPerTrack] = geometry;
    return sides <= MAX_SIDES && tracks <= MOST_TRACKS && sectorsPerTrack <= MOST_SECTORS &&
           geometry.size() <= MAX_IMAGE_FILE_SIZE;
}

Result<Surface> unpackMsa(ByteSpan file, const Geometry& geometry) {
    // With no sectors the size would be 0, and the loop below would accept the file without
    // reading a track.
    if (geometry.sectorsPerTrack == 0 || !msaCanHold(geometry))
        return Failure{"The MSA header gives an impossible geometry."};
    ByteReader in(file);
    in.skip(HEADER_SIZE);
    Bytes sectors;
    while (sectors.size() < geometry.size() && in.ok())
        unpackTrack(in, geometry.trackSize(), sectors);
    if (!in.ok())
        return Failure{"The MSA file ends before its last track."};
    return splitSectors(sectors, geometry);
}

Bytes packMsa(ByteSpan sectors, const Geometry& geometry) {
    ByteWriter out;
    out.be16(IDENTIFIER);
    for (const i32 field : {geometry.sectorsPerTrack, geometry.sides - 1, 0, geometry.tracks - 1})
        out.be16(lowWord(field));
    for (ByteReader in(sectors); !in.atEnd();) {
        const ByteSpan plain = in.bytes(geometry.trackSize());
        const Bytes packed = packTrack(plain);
        // Packed bytes of exactly the track's size would be taken for plain ones, so they have to
        // be shorter.
        const ByteSpan shorter = packed.size() < plain.size() ? packed : plain;
        out.be16(static_cast<u16>(shorter.size()));
        out.bytes(shorter);
    }
    // A shorter file would not be recognised, and what follows the last track is never read.
    Bytes file = out.data();
    file.resize(std::max(file.size(), SECTOR_SIZE));
    return file;
}

} // namespace korvo
