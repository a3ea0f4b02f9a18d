/*
 * Decodes an FDI file into sectors. The header yields the geometry, then two readers advance
 * together, one over the track descriptors and one over the track data. Each block goes to a
 * decoder of its own, in which an ID field opens a sector and a following data field fills it. One
 * track that cannot be decoded fails the whole file.
 */
#include "disk/fdi.h"

#include "base/byte_stream.h"

#include <algorithm>

namespace korvo {
namespace {

constexpr std::string_view signature = "Formatted Disk Image file";
constexpr std::size_t LAST_TRACK = 0x8E;
constexpr std::size_t DESCRIPTORS = 0x98;
constexpr std::size_t TRACK_DATA = 0x200;
constexpr i32 MAX_TRACK_IMAGES = 180;
constexpr std::size_t TRACK_PAGE_SIZE = 256;

enum TrackType : u8 { ST_9_SECTORS = 0x03, ST_10_SECTORS = 0x04, DECODED_MFM = 0xE2 };

constexpr u8 STANDARD_MFM = 0;

/// The numbers between these are gaps, syncs and marks, which say nothing about the sectors.
enum Command : u8 {
    RUN = 0x08,
    DECODED_RUN = 0x09,
    BITS = 0x0A,
    LONG_BITS = 0x0B,
    DECODED_BITS = 0x0C,
    LONG_DECODED_BITS = 0x0D,
    FULL_ID = 0x13,
    BARE_FULL_ID = 0x14,
    SHORT_ID = 0x15,
    BARE_SHORT_ID = 0x16,
    BAD_ID = 0x17,
    BARE_BAD_ID = 0x18,
    STANDARD_DATA = 0x19,
    SIZED_DATA = 0x1A,
    SIZED_DATA_WITH_CRC = 0x1B,
    FULL_SECTOR = 0x1C,
    SHORT_SECTOR = 0x1D,
    LAST_COMMAND = 0x1F,
    END_OF_TRACK = 0xFF,
};

/// What the long forms add to their count of bits.
constexpr std::size_t LONG_BITS_BASE = 0x1'0000;
constexpr std::size_t CRC_SIZE = 2;

// Code 0 is 128 bytes, 2 is 512 and 3 is 1024. The cap keeps the shift in range, and its 65,536
// bytes are more than the 65,280 that a track of 255 pages can hold.
std::size_t sizeFromCode(u8 code) {
    constexpr u8 LARGER_THAN_ANY_TRACK = 9;
    return std::size_t{128} << std::min(code, LARGER_THAN_ANY_TRACK);
}

// Serves one track only, as decode() moves the sectors out. `announcedSize_` belongs to the last
// ID field and tells dataField() how much to keep.
class TrackDecoder {
public:
    TrackDecoder(ByteSpan block, i32 track, i32 side) : in_(block), track_(track), side_(side) {}

    Result<Track> decode(u8 type) {
        switch (type) {
        case ST_9_SECTORS: return decodePlain(9);
        case ST_10_SECTORS: return decodePlain(10);
        case DECODED_MFM: return decodeCommands();
        default: return Failure{"Unsupported FDI Track type."};
        }
    }

private:
    Result<Track> decodePlain(i32 count) {
        for (i32 sector = 1; sector <= count; ++sector)
            standardSector(sector);
        // One check after the loop is enough, because the sectors are thrown away if the reader
        // ran out anywhere.
        if (!in_.ok())
            return Failure{"An FDI track ends before its last sector."};
        return std::move(sectors_);
    }

    Result<Track> decodeCommands() {
        if (in_.byte() != STANDARD_MFM)
            return Failure{"Only MFM Track encoding supported."};
        // The reader's state is tested as well, so a block without an end command stops the loop
        // and is refused below.
        for (u8 command = in_.byte(); command != END_OF_TRACK && in_.ok(); command = in_.byte()) {
            if (command == BAD_ID || command == BARE_BAD_ID)
                return Failure{"CRC error in sector !"};
            if (command > LAST_COMMAND)
                return Failure{"ERROR: Unknown command byte in FDI file !"};
            run(command);
        }
        // A stream with neither an ID nor a data field is refused too. One with data but no ID
        // passes as a track without sectors.
        if (!in_.ok() || (sectors_.empty() && !sawData_))
            return Failure{"ERROR: End track command (FF) not found in FDI file"};
        return std::move(sectors_);
    }

    // Must consume exactly the operands of its command, or the next operand byte would be taken
    // for a command.
    void run(u8 command) {
        switch (command) {
        case RUN:
        case DECODED_RUN: return in_.skip(2);
        case BITS:
        case DECODED_BITS: return skipBits(in_.be16());
        case LONG_BITS:
        case LONG_DECODED_BITS: return skipBits(LONG_BITS_BASE + in_.be16());
        case FULL_ID:
        case BARE_FULL_ID: return fullIdField();
        case SHORT_ID:
        // Only the sector number is stored. Track and side are those of the block's place in the
        // file.
        case BARE_SHORT_ID: return idField({track_, side_, in_.byte()}, SECTOR_SIZE);
        case STANDARD_DATA: return dataField(SECTOR_SIZE);
        case SIZED_DATA: return dataField(sizeFromCode(in_.byte()));
        case SIZED_DATA_WITH_CRC: dataField(sizeFromCode(in_.byte())); return in_.skip(CRC_SIZE);
        case FULL_SECTOR: fullIdField(); return dataField(announcedSize_);
        case SHORT_SECTOR: return standardSector(in_.byte());
        default: return;
        }
    }

    // Bits are padded to whole bytes: 17 bits take 3. A long form that stores 5 means 65,541 bits,
    // or 8,193 bytes.
    void skipBits(std::size_t count) { in_.skip((count + 7) / 8); }

    void standardSector(i32 sector) {
        idField({track_, side_, sector}, SECTOR_SIZE);
        dataField(SECTOR_SIZE);
    }

    void fullIdField() {
        // The braces matter: they make the reads happen from left to right, as track, side and
        // sector number.
        const SectorId id = {in_.byte(), in_.byte() & 1, in_.byte()};
        idField(id, sizeFromCode(in_.byte()));
    }

    // The sector starts without data. If another ID field follows first, it stays that way, and
    // findSector() will not return it.
    void idField(const SectorId& id, std::size_t size) {
        sectors_.push_back({id, {}});
        announcedSize_ = size;
    }

    /// As on a real disk, it is the ID field that says how much of the data field is read.
    void dataField(std::size_t size) {
        // The field is consumed even when it is not kept. With 512 bytes announced, a field of
        // 1024 gives its first 512; with 1024 announced, a field of 512 leaves the sector empty. A
        // second data field after the same ID does not replace the first.
        const ByteSpan data = in_.bytes(size);
        sawData_ = true;
        if (!sectors_.empty() && sectors_.back().data.empty() && data.size() >= announcedSize_)
            sectors_.back().data.assign(data.begin(), data.begin() + announcedSize_);
    }

    ByteReader in_;
    i32 track_;
    i32 side_;
    Track sectors_;
    std::size_t announcedSize_ = 0;
    bool sawData_ = false;
};

} // namespace

std::optional<Geometry> probeFdi(ByteSpan head) {
    ByteReader in(head);
    if (in.text(signature.size()) != signature)
        return {};
    const u16 lastTrack = in.seek(LAST_TRACK).be16();
    // Read as signed, so $FF means -1 and gives 0 sides, which decodeFdiTracks() refuses. A last
    // track of 79 and last side of 1 give 80 tracks and 2 sides.
    const auto lastSide = static_cast<i8>(in.byte());
    return Geometry{lastSide + 1, lastTrack + 1, 0};
}

Result<Surface> decodeFdiTracks(ByteSpan file, const Geometry& geometry) {
    // At 2 bytes each, 180 descriptors fill the 360 bytes from $098 to $200 exactly, so the table
    // cannot run into the track data.
    if (geometry.sides < 1 || geometry.sides > MAX_SIDES ||
        geometry.sides * geometry.tracks > MAX_TRACK_IMAGES)
        return Failure{"The FDI header gives an impossible geometry."};
    ByteReader descriptors(file);
    ByteReader blocks(file);
    descriptors.seek(DESCRIPTORS);
    blocks.seek(TRACK_DATA);

    Surface surface{geometry.sides, std::vector<Cylinder>(geometry.tracks)};
    for (i32 track = 0; track < geometry.tracks; ++track) {
        for (i32 side = 0; side < geometry.sides; ++side) {
            const u8 type = descriptors.byte();
            // The last block may be shorter than its pages claim. The decoder then judges whether
            // what is there is complete.
            const std::size_t size = std::min(descriptors.byte() * TRACK_PAGE_SIZE, blocks.remaining());
            Result<Track> sectors = TrackDecoder(blocks.bytes(size), track, side).decode(type);
            if (!sectors)
                return sectors.failure();
            surface.cylinders[track][side] = std::move(*sectors);
        }
    }
    return surface;
}

} // namespace korvo
