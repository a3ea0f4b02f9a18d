/*
 * Keeps a disk as sectors in memory between reading its file and writing it back. Loading probes
 * the file, decodes it by format and fills the `DiskImage` only at the end. Sector and track
 * writes then change the surface and may set `dirty`, which decides whether saving has anything to
 * do. Saving and rescuing share one encoder, but only rescuing accepts a format other than the
 * disk's own.
 */
#include "disk/disk_image.h"

#include "base/text.h"
#include "disk/fdi.h"
#include "disk/msa.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace korvo {
namespace {

constexpr std::size_t DIM_HEADER_SIZE = 32;
/// Formatting adds tracks to an image up to this many.
constexpr i32 MAX_FORMATTED_TRACKS = 84;

// Records the reason and hands the failure back, so that a caller can do both in its return
// statement.
Failure refuse(DiskImage& disk, const Failure& failure) {
    disk.errorText = failure.reason;
    return failure;
}

// Loading.

Result<Surface> decodeImage(ByteSpan file, const DiskImageInfo& info) {
    switch (info.format) {
    case DiskFormat::Msa: return unpackMsa(file, info.geometry);
    case DiskFormat::Fdi: return decodeFdiTracks(file, info.geometry);
    case DiskFormat::Dim: return splitSectors(file.subspan(DIM_HEADER_SIZE), info.geometry);
    default: return splitSectors(file, info.geometry);
    }
}

// Touches `disk` only after every step that can fail, so a failed load leaves `loaded` clear in
// the emptied disk that insertDisk() passes. The path is left for insertDisk() to set.
Status loadDiskImage(DiskImage& disk, const std::string& path) {
    if (path.size() < 2)
        return Failure{"No disk image is named."};
    if (path.size() > MAX_IMAGE_PATH)
        return Failure{
            formatText("The path of a disk image can have at most %zu characters.", MAX_IMAGE_PATH)};
    const Result<ZipStream> stream = openImageFile(path);
    const Result<DiskImageInfo> info = stream ? probeDiskImage(*stream) : stream.failure();
    if (!info)
        return info.failure();
    // Checked before reading, so that an oversized file is never unpacked into memory.
    if (info->fileSize > MAX_IMAGE_FILE_SIZE)
        return Failure{"The disk image is larger than 1 MB."};
    const Result<Bytes> file = zipRead(*stream, info->fileSize);
    Result<Surface> surface = file ? decodeImage(*file, *info) : file.failure();
    if (!surface)
        return surface.failure();

    disk.loaded = true;
    disk.format = info->format;
    disk.surface = std::move(*surface);
    // Keeps the bytes beyond the geometry for encodeRaw() to put back: a file of 737,300 bytes
    // with a geometry of 737,280 leaves a tail of 20.
    if (disk.format == DiskFormat::Raw)
        disk.tail.assign(file->begin() + info->geometry.size(), file->end());
    disk.writable = info->writable;
    return {};
}

// Saving.

struct ImageFile {
    DiskFormat format;
    Bytes contents;
};

/// A raw file does not record its geometry: it is guessed at the next load, from a boot sector that the ST
/// may have wiped or filled with lies, or from the size. Blank tracks are added until the guess is right.
std::optional<Bytes> encodeRaw(const DiskImage& disk) {
    Geometry geometry = geometryOf(disk.surface);
    geometry.sectorsPerTrack = std::max(geometry.sectorsPerTrack, MIN_SECTORS_PER_TRACK);
    Bytes file = joinSectors(disk.surface, geometry.sectorsPerTrack);
    file.insert(file.end(), disk.tail.begin(), disk.tail.end());
    // Each round claims one more track, until the probe agrees or the size limit ends the attempt.
    while (probeRawImage(file) != geometry) {
        ++geometry.tracks;
        if (geometry.size() > MAX_IMAGE_FILE_SIZE)
            return {};
        // Never shrinks the file, because the tail may already reach beyond the added track.
        file.resize(std::max(file.size(), geometry.size()));
    }
    return file;
}

Bytes encodeMsa(const DiskImage& disk) {
    Geometry geometry = geometryOf(disk.surface);
    // Only a disk without any sectors gets the minimum here, while encodeRaw() raises every
    // smaller count to it.
    if (geometry.sectorsPerTrack == 0)
        geometry.sectorsPerTrack = MIN_SECTORS_PER_TRACK;
    return packMsa(joinSectors(disk.surface, geometry.sectorsPerTrack), geometry);
}

/// In the disk's own format, unless only MSA can describe it.
ImageFile encodeImage(const DiskImage& disk) {
    if (disk.format == DiskFormat::Raw)
        if (std::optional<Bytes> raw = encodeRaw(disk))
            return {DiskFormat::Raw, std::move(*raw)};
    // Also the way out for a raw disk that encodeRaw() gave up on. The format then differs from
    // the disk's, which is how saveDiskImage() notices.
    return {DiskFormat::Msa, encodeMsa(disk)};
}

/// Creates an empty file under the first of "NAME-rescued.st", "NAME-rescued-2.st" ... that is free.
std::optional<Path> claimRescueName(const Path& folder, const Path& original, DiskFormat format) {
    constexpr std::size_t LONGEST_STEM = 200;
    // The cut leaves room for the suffix, the number and the ending: 200 characters become 212
    // with "-rescued.msa".
    const std::string stem = original.stem().string().substr(0, LONGEST_STEM) + "-rescued";
    const char* ending = format == DiskFormat::Msa ? ".msa" : ".st";
    for (int number = 1;; ++number) {
        const Path path = folder / (stem + (number == 1 ? "" : formatText("-%d", number)) + ending);
        // Mode "x" fails if the file exists, so checking and claiming the name are one step and no
        // existing file is overwritten.
        if (std::FILE* file = std::fopen(path.c_str(), "wx")) {
            std::fclose(file);
            return path;
        }
        // Only a taken name is worth another number. Any other error, such as a missing folder,
        // would come back for each of them.
        if (errno != EEXIST)
            return {};
    }
}

// Sectors.

bool hasTrack(const Surface& surface, i32 track, i32 side) {
    return track >= 0 && track < std::ssize(surface.cylinders) && side >= 0 && side < surface.sides;
}

// Returns the first sector with this ID that has data. If two share an ID and the first has an
// empty data field, the second is found. `errorText` changes only when there is none.
Sector* findSector(DiskImage& disk, const SectorId& id) {
    const char* problem = "The sector is not on the disk.";
    if (hasTrack(disk.surface, id.track, id.side)) {
        for (Sector& sector : disk.surface.cylinders[id.track][id.side]) {
            if (sector.id != id)
                continue;
            if (!sector.data.empty())
                return &sector;
            problem = "FDI Track data decoding error";
        }
    }
    disk.errorText = problem;
    return nullptr;
}

WriteOutcome protect(DiskImage& disk, const char* reason) {
    disk.errorText = reason;
    return WriteOutcome::Protected;
}

/// Only a disk that could still be saved is allowed to grow.
bool hasRoomForTrack(const Surface& surface, i32 track, i32 side, i32 sectors) {
    // Tests the geometry that the whole disk would have afterwards. Formatting track 81 on a disk
    // of 80 tracks asks for 82. Tracks up to 83 may be added, and an image that already has more
    // can have its existing ones formatted again.
    const Geometry now = geometryOf(surface);
    return track >= 0 && track < std::max(now.tracks, MAX_FORMATTED_TRACKS) && side >= 0 &&
           msaCanHold({std::max(now.sides, side + 1), std::max(now.tracks, track + 1),
                       std::max({now.sectorsPerTrack, sectors, MIN_SECTORS_PER_TRACK})});
}

} // namespace

// `path` is a copy, so it survives the release below even if the caller passed `disk.path` itself.
Status insertDisk(DiskImage& disk, std::string path) {
    if (Status ejected = diskImageRelease(disk); !ejected)
        return ejected;
    if (const Status loaded = loadDiskImage(disk, path); !loaded)
        return refuse(disk, loaded.failure());
    disk.path = std::move(path);
    return {};
}

Status diskImageRelease(DiskImage& disk) {
    Status saved = saveDiskImage(disk);
    if (saved)
        diskImageDiscard(disk);
    return saved;
}

// Resets everything except the last error text, which the user may still have to see.
void diskImageDiscard(DiskImage& disk) {
    DiskImage empty;
    empty.errorText = disk.errorText;
    disk = std::move(empty);
}

Status saveDiskImage(DiskImage& disk) {
    if (!disk.dirty)
        return {};
    const ImageFile file = encodeImage(disk);
    // Both checks come before the file is touched, so a refusal leaves the old file as it was and
    // the disk still dirty.
    if (file.format != disk.format || file.contents.size() > MAX_IMAGE_FILE_SIZE)
        return refuse(disk, {"Unable to write " + disk.path + ": the file would not load again."});
    if (const Status written = replaceFile(disk.path, file.contents); !written)
        return refuse(disk, written.failure());
    // Cleared only after the file is replaced, so that a failed save can be tried again or
    // rescued.
    disk.dirty = false;
    return {};
}

// Leaves the disk in the drive, still dirty and with its old path. It is for the caller to discard
// it.
Result<Path> rescueDiskImage(DiskImage& disk) {
    namespace fs = std::filesystem;
    const ImageFile file = encodeImage(disk);
    std::error_code ignored;
    for (const Path& folder : {fs::absolute(disk.path, ignored).parent_path(), fs::current_path(ignored),
                               fs::temp_directory_path(ignored)}) {
        const std::optional<Path> path = claimRescueName(folder, disk.path, file.format);
        if (!path)
            continue;
        if (replaceFile(*path, file.contents))
            return *path;
        // Removes the empty file that claimed the name, before the next folder is tried.
        fs::remove(*path, ignored);
    }
    return refuse(disk, {"No folder would take a copy of the changed disk."});
}

ByteSpan readSector(DiskImage& disk, const SectorId& id) {
    const Sector* sector = findSector(disk, id);
    return sector ? ByteSpan(sector->data) : ByteSpan();
}

WriteOutcome writeSector(DiskImage& disk, const SectorId& id, ByteSpan source) {
    if (disk.format == DiskFormat::Fdi)
        return protect(disk, "An FDI image cannot be written to.");
    Sector* sector = findSector(disk, id);
    if (!sector)
        return WriteOutcome::NotFound;
    sector->data.assign(source.begin(), source.end());
    // On a disk that is not written back the new data stays in memory but does not count as a
    // change, so ejecting drops it without an error.
    disk.dirty = disk.writable;
    return WriteOutcome::Stored;
}

WriteOutcome writeTrack(DiskImage& disk, i32 track, i32 side, ByteSpan source) {
    if (!disk.writable)
        return protect(disk, "Only a disk that is written back to its file can be formatted.");
    Surface& surface = disk.surface;
    // The parser gets the track's former sectors, or none if the track is new.
    const Track old = hasTrack(surface, track, side) ? surface.cylinders[track][side] : Track();
    Track formatted = parseFormattedTrack(source, track, side, old);
    // Comes before any change to the surface, and also guarantees that `track` and `side` are not
    // negative for the lines below.
    if (!hasRoomForTrack(surface, track, side, static_cast<i32>(formatted.size())))
        return protect(disk, "The disk image has no room for this track.");

    surface.sides = std::max(surface.sides, side + 1);
    // Growing may leave cylinders without sectors in between: formatting track 82 on 80 cylinders
    // gives 83, with 80 and 81 empty.
    surface.cylinders.resize(std::max<std::size_t>(surface.cylinders.size(), track + 1));
    surface.cylinders[track][side] = std::move(formatted);
    disk.dirty = true;
    return WriteOutcome::Stored;
}

} // namespace korvo
