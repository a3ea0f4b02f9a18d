// Floppy images and ZIP archives. The input picks a valid file and damages it, then writes to the disk and
// formats it. No format may change another track, and whatever is saved must read the same once loaded.

#include "disk/msa.h"
#include "support/deflate.h"
#include "support/floppy.h"
#include "support/temp_folder.h"

namespace korvo {
namespace {

// Aborting is what marks an input as failing, and unlike assert it stays in force in a build with
// NDEBUG.
void require(bool holds) {
    if (!holds)
        std::abort();
}

// Near the end of the input this returns fewer bytes than asked for, perhaps none, so callers go
// by the size of the result.
Bytes take(ByteReader& in, std::size_t count) {
    const ByteSpan bytes = in.bytes(std::min(count, in.remaining()));
    return {bytes.begin(), bytes.end()};
}

/// Any byte, but mostly one of the first few.
i32 smallish(ByteReader& in) {
    // Values up to 239 fold to 0 to 12, so 27 gives 1. The other 16 read a second byte, which may
    // be anything.
    const u8 value = in.byte();
    return value < 240 ? value % 13 : in.byte();
}

/// Lays a few runs of the input over `bytes`.
Bytes overlaid(Bytes bytes, ByteReader& in) {
    for (int runs = in.byte() % 4; runs > 0 && !bytes.empty(); --runs) {
        // The shift of 0 to 15 draws places towards the start, where headers lie: 0x8000 shifted
        // by 12 is 8. The remainder keeps the place inside the file.
        const std::size_t place = (in.be16() >> in.byte() % 16) % bytes.size();
        // The run is clipped to the bytes left after `place`, so overlaying never changes the
        // length.
        std::ranges::copy(take(in, std::min<std::size_t>(in.byte(), bytes.size() - place)), &bytes[place]);
    }
    return bytes;
}

Bytes damaged(const Bytes& file, ByteReader& in) {
    Bytes bytes = overlaid(file, in);
    // One value in eight also changes the length, by a signed 16-bit amount. Growth is filled with
    // zeros, and a cut larger than the file leaves it empty.
    if (in.byte() % 8 == 7)
        bytes.resize(std::max<i64>(std::ssize(bytes) + static_cast<i16>(in.be16()), 0));
    return bytes;
}

Bytes validImage(ByteReader& in) {
    // Small disks make for quick runs.
    const u8 size = in.byte();
    // A size byte of 80 gives 79 to 86 tracks, around the usual full disk. Any other gives one to
    // three: 7 gives 1 + 7 % 3 = 2.
    const i32 tracks = size == 80 ? 79 + in.byte() % 8 : 1 + size % 3;
    const Geometry geometry = {1 + in.byte() % 2, tracks, 9 + in.byte() % 3};
    const Bytes sectors = labelledImage(geometry);
    const u8 sides = lowByte(geometry.sides);
    const u8 count = lowByte(geometry.sectorsPerTrack);
    const u8 tail = in.byte() % 4;
    switch (in.byte() % 5) {
    case 0: return sectors;
    case 1:
        // The stated total includes the tail. Two tracks on one side with 9 sectors and a tail of
        // 3 make 21, which is no whole number of tracks.
        return withParameters(joined({sectors, Bytes(tail * SECTOR_SIZE, 1)}),
                              lowWord(tracks * sides * count + tail), sides, count);
    case 2: return packMsa(sectors, geometry);
    case 3:
        // The header is 16 bytes here and 16 zeros after them. It holds the number of the last
        // track, not the count of tracks, hence the minus one.
        return joined({{0x42, 0x42, 0, 0, 0, 0, 0, 0, count, 0, 0, 0, lowByte(tracks - 1), 0, sides, 0},
                       Bytes(16),
                       sectors});
    default:
        // The input's own bytes go into the middle of the command list, between fixed ones, so the
        // track decoder meets arbitrary commands as well as valid ones.
        const Bytes commands = joined({{0}, take(in, in.byte()), {0x1D, 1}, Bytes(SECTOR_SIZE), {0xFF}});
        return fdiImage(sides, {{0xE2, commands}, {3, labelledImage({1, 1, 9})}});
    }
}

// Builds a local file header followed by the name and the data. No central directory is written,
// here or in makeFile.
Bytes zipMember(std::string_view name, const Bytes& contents, bool deflated) {
    const Bytes data = deflated ? zlibDeflate(contents, 1) : contents;
    ByteWriter out;
    out.bytes(Bytes{'P', 'K', 3, 4, 20, 0, 0, 0, lowByte(deflated ? Z_DEFLATED : 0), 0, 0, 0, 0, 0});
    // The name length is a 16-bit field, but writing it as 32 bits also fills the extra field's
    // length after it with zero.
    for (const u64 field :
         {crc32_z(0, contents.data(), contents.size()), data.size(), contents.size(), name.size()})
        out.le32(static_cast<u32>(field));
    out.text(name);
    out.bytes(data);
    return out.data();
}

/// Returns the image's path.
std::string makeFile(ByteReader& in) {
    // 0 and 1 leave the image bare, 2 stores it in an archive and 3 deflates it there.
    const u8 packing = in.byte() % 4;
    const Bytes image = damaged(validImage(in), in);
    if (packing < 2) {
        putFile("disk", image);
        return "disk";
    }
    const Bytes archive =
        joined({zipMember("read.me", {1}, false), zipMember("in/disk", image, packing == 3)});
    // The archive is damaged on top of any damage to the image inside, so its headers and
    // checksums may be wrong too.
    putFile("disks.zip", damaged(archive, in));
    // Damage can change the names, so whatever the archive now lists is probed. The answers don't
    // matter, only that the probe returns.
    for (const std::string& name : zipEntryNames("disks.zip"))
        std::ignore = probeDiskImage("disks.zip/" + name);
    // The entry may no longer exist under this name. Inserting it must then fail in the orderly
    // way that fuzz() checks.
    return "disks.zip/in/disk";
}

/// Every sector of `surface` reads from the disk, those of one track perhaps excepted.
void requireSectors(DiskImage& disk, const Surface& surface, const std::optional<SectorId>& except = {}) {
    // `except` leaves out a whole track on one side, whatever its sector number says.
    for (const Cylinder& cylinder : surface.cylinders)
        for (const Track& track : cylinder)
            for (const auto& [id, data] : track)
                if (!except || id.track != except->track || id.side != except->side)
                    require(sectorOf(disk, id) == data);
}

void useDisk(DiskImage& disk, ByteReader& in) {
    const u8 operation = in.byte() % 3;
    // The track runs from -1, so places before the first track and far past the last are tried
    // too.
    const SectorId id = {smallish(in) - 1, in.byte() % 2, smallish(in)};
    if (operation == 0) {
        std::ignore = sectorOf(disk, id);
    } else if (operation == 1) {
        const Bytes bytes = overlaid(Bytes(SECTOR_SIZE), in);
        // The sector is read back only after a write reported as Stored. Other outcomes promise
        // nothing.
        require(writeSector(disk, id, bytes) != WriteOutcome::Stored || sectorOf(disk, id) == bytes);
    } else {
        // This copy must be taken before the write. For a write-protected disk it is empty, so
        // nothing is compared afterwards.
        const Surface before = disk.writable ? disk.surface : Surface();
        writeTrack(disk, id.track, id.side,
                   overlaid(formatterTrack(id.track, id.side, id.sector % 13, 1), in));
        requireSectors(disk, before, id);
    }
}

// Saving in place may fail, but then the rescue must give a path. Sectors are looked up from the
// old surface, so extra ones in the reloaded disk go unnoticed.
void saveAndReload(DiskImage& disk) {
    const Result<Path> path = saveDiskImage(disk) ? Path(disk.path) : rescueDiskImage(disk);
    DiskImage reloaded;
    require(path && insertDisk(reloaded, *path));
    requireSectors(reloaded, disk.surface);
}

void fuzz(ByteReader in) {
    const TempFolder folder;
    DiskImage disk;
    // A refused file must leave the disk unloaded and say why. The operations below still run, on
    // that empty drive.
    if (!insertDisk(disk, makeFile(in)))
        require(!disk.loaded && !disk.errorText.empty());
    for (int operations = 0; operations < 12 && !in.atEnd(); ++operations)
        useDisk(disk, in);
    if (disk.dirty)
        saveAndReload(disk);
}

} // namespace
} // namespace korvo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvo::fuzz(korvo::ByteReader({data, size}));
    return 0;
}
