// Builders of floppy images and of what goes into them.

#pragma once

#include "base/byte_stream.h"
#include "disk/disk_image.h"
#include "support/temp_folder.h"

#include <algorithm>

namespace korvo {

/// A sector that says where it belongs, and which of a disk's `edition`s it is from.
inline Bytes labelledSector(const SectorId& id, u8 edition = 0) {
    Bytes bytes(SECTOR_SIZE, edition);
    std::ranges::copy(Bytes{0x60, lowByte(id.track), lowByte(id.side), lowByte(id.sector)}, bytes.begin());
    bytes.back() = 0xE5;
    return bytes;
}

/// A raw image of labelled sectors. Its boot sector has no parameters.
inline Bytes labelledImage(const Geometry& geometry, u8 edition = 0) {
    ByteWriter out;
    for (i32 track = 0; track < geometry.tracks; ++track)
        for (i32 side = 0; side < geometry.sides; ++side)
            for (i32 sector = 1; sector <= geometry.sectorsPerTrack; ++sector)
                out.bytes(labelledSector({track, side, sector}, edition));
    return out.data();
}

inline Bytes withParameters(Bytes image, u16 totalSectors, u8 sides, u8 sectorsPerTrack) {
    std::ranges::copy(Bytes{lowByte(totalSectors), highByte(totalSectors)}, &image[0x13]);
    std::ranges::copy(Bytes{sectorsPerTrack, 0, sides, 0}, &image[0x18]);
    return image;
}

/// What a formatter gives to Write track: labelled sectors, last first, as tight as eleven need to be.
inline Bytes formatterTrack(i32 track, i32 side, i32 sectors, u8 edition = 0) {
    ByteWriter out;
    for (i32 sector = sectors; sector >= 1; --sector) {
        out.bytes(Bytes{0x4E, 0, 0, 0xF5, 0xF5, 0xF5, 0xFE, lowByte(track), lowByte(side), lowByte(sector), 2,
                        0xF7});
        out.bytes(Bytes{0x4E, 0, 0, 0xF5, 0xF5, 0xF5, 0xFB});
        out.bytes(labelledSector({track, side, sector}, edition));
        out.byte(0xF7);
    }
    Bytes bytes = out.data();
    bytes.resize(RAW_TRACK_SIZE, 0x4E);
    return bytes;
}

struct FdiTrack {
    u8 type;
    Bytes data;
};

inline Bytes fdiImage(i32 sides, const std::vector<FdiTrack>& tracks) {
    Bytes file(0x200);
    std::ranges::copy(asBytes("Formatted Disk Image file"), file.begin());
    file[0x8F] = lowByte(static_cast<i32>(tracks.size()) / sides - 1);
    file[0x90] = lowByte(sides - 1);
    std::size_t descriptor = 0x98;
    for (const auto& [type, data] : tracks) {
        const std::size_t pages = (data.size() + 255) / 256;
        file[descriptor++] = type;
        file[descriptor++] = static_cast<u8>(pages);
        file.insert(file.end(), data.begin(), data.end());
        file.resize(file.size() - data.size() + 256 * pages);
    }
    return file;
}

inline Bytes joined(std::initializer_list<Bytes> pieces) {
    ByteWriter out;
    for (const Bytes& piece : pieces)
        out.bytes(piece);
    return out.data();
}

inline Bytes sectorOf(DiskImage& disk, const SectorId& id) {
    const ByteSpan bytes = readSector(disk, id);
    return {bytes.begin(), bytes.end()};
}

/// A 720 KB disk that mtools has formatted, holding one file whose text is its name.
inline bool putDosDisk(const std::string& image, const std::string& file) {
    std::filesystem::remove(image);
    putFile(file, file);
    return std::system(
               ("mformat -C -i " + image + " -f 720 :: && mcopy -i " + image + " " + file + " ::").c_str()) ==
           0;
}

/// The paths of the files that mtools finds on a disk, a line each.
inline std::string dosFiles(const std::string& image) {
    if (std::system(("mdir -b -i " + image + " :: > listing").c_str()) != 0)
        return "unreadable";
    return fileText("listing");
}

} // namespace korvo
