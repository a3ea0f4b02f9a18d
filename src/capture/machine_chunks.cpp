/*
 * Saves and loads the state of the machine as a whole: model, disk and TOS, then CPU and
 * breakpoints, then RAM. The MAIN and CPU chunks pass their fixed fields through one function for
 * both directions, which keeps the two layouts equal. Whatever can be refused, the TOS file
 * included, is read and unpacked while loading; the returned steps then work from captured copies.
 */
#include "capture/machine_chunks.h"

#include "base/settings.h"
#include "base/text.h"
#include "chips/fdc/fdc.h"
#include "chips/st_memory.h"
#include "chips/timing.h"
#include "cpu/cpu.h"
#include "debugger/debugger.h"
#include "disk/disk_image.h"
#include "host/osd.h"
#include "machine/memory_maps.h"
#include "machine/rom_list.h"
#include "machine/tos.h"

#include <algorithm>

namespace korvo {
namespace {

constexpr u32 MAIN_VERSION = 2;
constexpr i32 NO_TOS_ID = -1;

struct MainChunk {
    u32 version = MAIN_VERSION;
    i32 machine = 0;
    std::string creator = versionText;
    std::string diskPath;
    i32 tosId = NO_TOS_ID; ///< Means nothing outside the run that wrote it.
    std::string tosPath;

    bool namesTos() const { return version >= 2; }
};

void mainFields(auto& stream, MainChunk& chunk) {
    snapshotFields(stream, chunk.version, chunk.machine, chunk.creator, chunk.diskPath);
    // The version has to be handled first: when loading, this tests the number just read from the
    // stream.
    if (chunk.namesTos())
        snapshotFields(stream, chunk.tosId, chunk.tosPath);
}

void activateTos(const TosImage& image) {
    tosInstall(image);
    // The entry must have exactly this path and be a TOS. Otherwise the image is installed all the
    // same, and the list's active entry stays as it was.
    const RomEntry* entry = romListFindPath(image.path);
    if (entry && entry->path == image.path && entry->romClass() == RomClass::Tos)
        romListSetActive(entry->id);
}

/// A snapshot may come from anywhere. A file that it names goes into the drive only if it is a disk image
/// by its name, since its program would write sectors over any other file.
void insertSnapshotDisk(const std::string& path) {
    // An empty path means that the snapshot names no disk, which is no reason for the refusal
    // message.
    if (path.empty() || namesDiskImage(path)) {
        // A disk that is away leaves the drive empty, but its path is kept for when it is back.
        settings.DriveA = path;
        std::ignore = insertDisk(driveA, path);
        return;
    }
    settings.DriveA.clear();
    std::ignore = diskImageRelease(driveA);
    osdSetText(OSD_FLOPPY_SLOT, formatText("Refused to insert %s: not a disk image", path.c_str()));
}

void applyModelAndDisk(const MainChunk& chunk) {
    settings.Machine = chunk.machine;
    insertSnapshotDisk(chunk.diskPath.substr(0, MAX_SETTING_PATH));
    // The disk may have been written since the snapshot was saved, and its TOS must read it anew.
    fdcDiskChanged();
}

/// Returns whether the breakpoints follow.
bool registerFields(auto& stream, CpuContext& context) {
    const u32 version = snapshotVersion(stream, 2);
    for (std::size_t i = 0; i < context.D.size(); ++i) {
        // Each round handles a D register, an A register and one interrupt byte: pendingLevels
        // goes with D[0] and A[0], levelVectors[0] with D[1] and A[1], and so on. This order is
        // the file's layout.
        u8& interruptByte = i == 0 ? context.pendingLevels : context.levelVectors[i - 1];
        snapshotFields(stream, context.D[i], context.A[i], interruptByte);
    }
    snapshotFields(stream, context.ASP, context.PC, context.Odometer, context.SR);
    return version >= 2;
}

std::vector<u32> readBreakpoints(ByteReader& in) {
    std::vector<u32> breakpoints;
    // Stops once the reader has failed, so a damaged count does not go on adding entries.
    for (u32 count = snapshotReadLong(in); count > 0 && in.ok(); --count)
        breakpoints.push_back(snapshotReadLong(in) & ADDRESS_MASK);
    // Entries beyond the limit are dropped only now, because a loader must read its chunk to the
    // end. min() keeps a short list from being padded with zeros.
    breakpoints.resize(std::min(breakpoints.size(), MAX_BREAKPOINTS));
    return breakpoints;
}

} // namespace

void mainSaveChunk(ByteWriter& out) {
    // With no active entry the id is stored as -1. The path is stored either way, and loading goes
    // by the path alone.
    const RomEntry* activeTos = romListFindActive(RomClass::Tos);
    MainChunk chunk = {.machine = settings.Machine,
                       .diskPath = settings.DriveA,
                       .tosId = activeTos ? activeTos->id : NO_TOS_ID,
                       .tosPath = tosPath};
    mainFields(out, chunk);
}

Result<ChunkApply> mainLoadChunk(ByteReader& in) {
    MainChunk chunk;
    mainFields(in, chunk);
    // Tested before in.ok(), so that a newer chunk whose layout does not fit still gets this
    // message.
    if (chunk.version > MAIN_VERSION)
        return Failure{"The snapshot was saved by a newer version of Korvo."};
    // Version 1 leaves the present TOS alone. After a failed read the path may be incomplete, so
    // no file is opened for it.
    if (!in.ok() || !chunk.namesTos())
        return ChunkApply([chunk] { applyModelAndDisk(chunk); });

    const Result<TosImage> tos = tosRead(chunk.tosPath);
    if (!tos)
        return Failure{"The snapshot's TOS cannot be loaded. " + tos.reason()};
    return ChunkApply([chunk, image = *tos] {
        applyModelAndDisk(chunk);
        activateTos(image);
    });
}

void cpuSaveChunk(ByteWriter& out) {
    registerFields(out, cpu);
    snapshotField(out, debuggerState.breakpoints.size());
    for (const u32 address : debuggerState.breakpoints)
        snapshotField(out, address);
}

ChunkApply cpuLoadChunk(ByteReader& in) {
    // Starts from the live context because the chunk does not hold every member; `supervisor` and
    // `user`, for example, keep their present values.
    CpuContext loaded = cpu;
    // Version 1 yields an empty list, so applying it removes the breakpoints that are set.
    const std::vector<u32> breakpoints =
        registerFields(in, loaded) ? readBreakpoints(in) : std::vector<u32>{};
    loaded.Odometer = std::clamp(loaded.Odometer, 0, LATEST_TIME);
    // `current` is not stored but follows from the supervisor bit of the loaded SR.
    loaded.current = loaded.SR & SR_SUPERVISOR ? loaded.supervisor : loaded.user;
    return [loaded, breakpoints] {
        cpu = loaded;
        // Comes after the assignment, which can switch `current` between `supervisor` and `user`.
        cpuMapsChanged();
        debuggerState.breakpoints = breakpoints;
    };
}

void ramSaveChunk(ByteWriter& out) {
    snapshotVersion(out, 1);
    snapshotField(out, settings.RAMSize);
    snapshotWritePacked(out, {stMemory.ramBase, stMemory.ramSizeBytes});
}

ChunkApply ramLoadChunk(ByteReader& in) {
    snapshotVersion(in, 1);
    const auto sizeSetting = static_cast<i32>(snapshotReadLong(in));
    // The capture unpacks the image now, not when the step runs, so damage fails the reader while
    // the RAM is still untouched.
    return [sizeSetting, image = snapshotReadPacked(in, RAM_SPACE)] {
        settings.RAMSize = sizeSetting;
        // Sets the size before the copy, so that nothing it does to the RAM can spoil the restored
        // contents.
        setRamSize(sizeSetting);
        std::ranges::copy(image, stMemory.ramBase);
    };
}

} // namespace korvo
