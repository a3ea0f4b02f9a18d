/*
 * Works out what disk an image holds from its first 512 bytes and its size; the file's name plays
 * no part in that. recognise() collects a reading from each prober and takes the first that has a
 * geometry, so MSA, FDI and DIM go before the boot sector, and the bare size comes last.
 * probeDiskImage() then adds how full the file is and whether it can be written, while
 * probeRawImage() puts the same question to bytes already in memory.
 */
#include "disk/probe.h"

#include "base/byte_stream.h"
#include "base/text.h"
#include "disk/fdi.h"
#include "disk/msa.h"

#include <algorithm>
#include <array>

namespace korvo {
namespace {

constexpr std::array imageEndings = {".msa", ".st", ".dim", ".fdi"};

constexpr u16 DIM_IDENTIFIER = 0x4242;
constexpr std::size_t DIM_GEOMETRY = 0x08;
constexpr i32 DIM_MOST_TRACKS = 85;

/// The boot sector's parameter block.
constexpr std::size_t BPB_TOTAL_SECTORS = 0x13;
constexpr std::size_t BPB_SECTORS_PER_TRACK = 0x18;
constexpr u16 BPB_MOST_SECTORS = 1826;

constexpr u64 MOST_SECTORS = 1828;
constexpr i32 MOST_SINGLE_SIDED_SECTORS = 912;
constexpr i32 FEWEST_USUAL_TRACKS = 79;
constexpr i32 MOST_USUAL_TRACKS = 86;

std::optional<Geometry> probeDim(ByteSpan head) {
    ByteReader in(head);
    const u16 identifier = in.le16();
    const u16 sectorsPerTrack = in.seek(DIM_GEOMETRY).le16();
    const u16 firstTrack = in.le16();
    const u16 lastTrack = in.le16();
    const u16 sides = in.le16();
    if (identifier != DIM_IDENTIFIER || firstTrack != 0 || lastTrack >= DIM_MOST_TRACKS ||
        sectorsPerTrack > MAX_SECTORS_PER_TRACK || sides > MAX_SIDES)
        return {};
    // The sides are stored as a count, but the tracks as the number of the last, hence the 1 added
    // to that alone.
    return Geometry{sides, lastTrack + 1, sectorsPerTrack};
}

/// Many disks have code or rubbish where the parameters belong, so they count only if the size agrees.
std::optional<Geometry> probeBootSector(ByteSpan head, u64 fileSize) {
    ByteReader in(head);
    const u16 total = in.seek(BPB_TOTAL_SECTORS).le16();
    const u16 sectorsPerTrack = in.seek(BPB_SECTORS_PER_TRACK).le16();
    const u16 sides = in.le16();
    // Ruling out zero sides and short tracks also keeps the division below from dividing by zero.
    // 1440 sectors, 9 to a track on 2 sides, give 1440 / 18 = 80 tracks.
    if (sectorsPerTrack < MIN_SECTORS_PER_TRACK || sectorsPerTrack > MAX_SECTORS_PER_TRACK || sides == 0 ||
        sides > MAX_SIDES || total > BPB_MOST_SECTORS || total * SECTOR_SIZE != fileSize)
        return {};
    return Geometry{sides, total / (sectorsPerTrack * sides), sectorsPerTrack};
}

/// 720 KB is 72 tracks of 10 sectors as well as 80 of 9, so a usual number of tracks decides.
std::optional<Geometry> probeSize(u64 fileSize) {
    if (fileSize % SECTOR_SIZE != 0 || fileSize / SECTOR_SIZE > MOST_SECTORS)
        return {};
    const auto total = static_cast<i32>(fileSize / SECTOR_SIZE);
    const i32 sides = total <= MOST_SINGLE_SIDED_SECTORS ? 1 : 2;
    std::optional<Geometry> best;
    // 1440 sectors on two sides make 720 each: 11 does not divide them, 10 gives 72 tracks and is
    // kept for want of better, and 9 gives 80, which is usual and replaces it. At most one reading
    // can be usual, since 79 to 86 tracks come to 711-774 sectors a side at 9, 790-860 at 10 and
    // 869-946 at 11.
    for (i32 sectorsPerTrack = MAX_SECTORS_PER_TRACK; sectorsPerTrack >= MIN_SECTORS_PER_TRACK;
         --sectorsPerTrack) {
        const i32 tracks = total / sides / sectorsPerTrack;
        const bool usual = tracks >= FEWEST_USUAL_TRACKS && tracks <= MOST_USUAL_TRACKS;
        if (total / sides % sectorsPerTrack == 0 && (usual || !best))
            best = {sides, tracks, sectorsPerTrack};
    }
    return best;
}

/// Fills in the geometry and the format.
std::optional<DiskImageInfo> recognise(ByteSpan head, u64 fileSize) {
    if (head.size() < SECTOR_SIZE)
        return {};
    const std::pair<DiskFormat, std::optional<Geometry>> readings[] = {
        {DiskFormat::Msa, probeMsa(head)},      {DiskFormat::Fdi, probeFdi(head)},
        {DiskFormat::Dim, probeDim(head)},      {DiskFormat::Raw, probeBootSector(head, fileSize)},
        {DiskFormat::Raw, probeSize(fileSize)},
    };
    for (const auto& [format, geometry] : readings)
        if (geometry)
            return DiskImageInfo{.geometry = *geometry, .fileSize = fileSize, .format = format};
    return {};
}

} // namespace

Result<DiskImageInfo> probeDiskImage(const std::string& path) {
    const Result<ZipStream> file = openImageFile(path);
    return file ? probeDiskImage(*file) : file.failure();
}

Result<DiskImageInfo> probeDiskImage(const ZipStream& file) {
    // A file shorter than a sector gives a shorter head, which recognise() refuses.
    const Result<Bytes> head = zipRead(file, SECTOR_SIZE);
    if (!head)
        return head.failure();
    std::optional<DiskImageInfo> info = recognise(*head, file.size);
    if (!info)
        return Failure{"Unknown image format."};
    // A file of 368640 bytes for a disk of 737280 is 50 percent full. Where the geometry has no
    // sector count, the disk's size is 0 and the default of 100 stays.
    if (const std::size_t diskSize = info->geometry.size(); file.size < diskSize)
        info->fillPercent = static_cast<float>(file.size) * 100 / static_cast<float>(diskSize);
    info->writable = (info->format == DiskFormat::Raw || info->format == DiskFormat::Msa) && !file.isMember &&
                     !isReadOnlyFile(file.archive);
    return *info;
}

bool hasImageEnding(std::string_view name) {
    return std::ranges::any_of(imageEndings,
                               [&](const char* ending) { return endsWithNoCase(name, ending); });
}

bool namesDiskImage(const std::string& path) {
    return hasImageEnding(path) || isArchiveMember(path);
}

std::optional<Geometry> probeRawImage(ByteSpan file) {
    const std::optional<DiskImageInfo> info = recognise(file, file.size());
    // Bytes that begin like a zip archive would load as its first member, not as a raw image.
    if (!info || info->format != DiskFormat::Raw || startsLikeZip(file))
        return {};
    return info->geometry;
}

} // namespace korvo
