/*
 * Writes the machine's state as tagged records and reads it back in two phases. Saving asks each
 * registry entry for its bytes and replaces the file once all are gathered. Loading first parses
 * every record into a step that changes nothing yet; only when all have passed, and the disk in
 * the drive has been written back if need be, do the steps run, in registry order. Slots and the
 * default snapshot are paths on top of this, and refusedDefault carries a failed default load over
 * to the next default save.
 */
#include "capture/snapshot.h"

#include "base/text.h"
#include "capture/folders.h"
#include "capture/machine_chunks.h"
#include "capture/screenshot.h"
#include "chips/blitter/blitter.h"
#include "chips/fdc/fdc.h"
#include "chips/ikbd/ikbd.h"
#include "chips/mfp/mfp.h"
#include "chips/sound/dac.h"
#include "chips/sound/ym_chip.h"
#include "chips/video/video.h"
#include "disk/disk_image.h"
#include "machine/control.h"
#include "machine/frame_end.h"
#include "machine/scheduler.h"
#include "machine/tos.h"

#include <algorithm>
#include <map>
#include <utility>

namespace korvo {
namespace {

struct SnapshotChunk {
    std::string_view tag;
    std::function<Result<ChunkApply>(ByteReader&)> load; ///< A ChunkLoadFn, or one that can give a reason.
    ChunkSaveFn save;
};

/// In the order in which they are saved and applied.
const std::array<SnapshotChunk, 12> snapshotRegistry = {{
    {"MAIN", mainLoadChunk, mainSaveChunk},
    {"SHOT", screenshotLoadChunk, screenshotSaveChunk},
    {"68K!", cpuLoadChunk, cpuSaveChunk},
    {"MFP!", mfpLoadChunk, mfpSaveChunk},
    {"IT! ", schedulerLoadChunk, schedulerSaveChunk},
    {"FDC!", fdcLoadChunk, fdcSaveChunk},
    {"SHFT", shifterLoadChunk, shifterSaveChunk},
    {"KEYB", ikbdLoadChunk, ikbdSaveChunk},
    {"SND!", ymLoadChunk, ymSaveChunk},
    {"RAM!", ramLoadChunk, ramSaveChunk},
    {"BLT!", blitterLoadChunk, blitterSaveChunk},
    {"DAC!", dacLoadChunk, dacSaveChunk},
}};

// Several times what Korvo writes. They bound the memory that a file can claim.
constexpr std::size_t MAX_FILE_SIZE = 16 << 20;
constexpr std::size_t MAX_RECORDS = 48;

// Owns nothing: both members are views, so a record must not outlive the bytes of its file.
struct Record {
    std::string_view tag;
    ByteSpan data;
};

Record readRecord(ByteReader& in) {
    const std::string_view tag = in.text(4);
    return {tag, in.bytes(snapshotReadLong(in))};
}

Failure damaged(const Path& path) {
    return {formatText("%s is damaged or is not a snapshot.", path.c_str())};
}

Result<Bytes> readSnapshotFile(const Path& path) {
    // The one byte over the limit lets a file that is too long show itself by its size. An empty
    // file has to be refused here, since checkRecords would find nothing wrong with it and return
    // no steps.
    Result<Bytes> file = readFile(path, MAX_FILE_SIZE + 1);
    if (file && (file->empty() || file->size() > MAX_FILE_SIZE))
        return damaged(path);
    return file;
}

/// The registry's size for an unknown tag.
std::size_t chunkNumber(std::string_view tag) {
    return std::ranges::find(snapshotRegistry, tag, &SnapshotChunk::tag) - snapshotRegistry.begin();
}

Result<ChunkApply> checkRecord(const Record& record, const Path& path) {
    const std::size_t number = chunkNumber(record.tag);
    if (number == snapshotRegistry.size())
        return damaged(path);
    ByteReader in(record.data);
    Result<ChunkApply> step = snapshotRegistry[number].load(in);
    // A loader's own reason for failing is passed on as it is. Otherwise the loader must have used
    // up the record exactly: reading past its end or leaving bytes over both count as damage.
    if (step && !(in.ok() && in.atEnd()))
        return damaged(path);
    return step;
}

/// By chunk number. Whatever the file's order, the model must be set before the chips are loaded.
using Steps = std::multimap<std::size_t, ChunkApply>;

Result<Steps> checkRecords(ByteSpan file, const Path& path) {
    Steps steps;
    for (ByteReader in(file); !in.atEnd();) {
        const Record record = readRecord(in);
        // Tested before the record is added, so 48 records pass and a 49th is refused.
        if (!in.ok() || steps.size() == MAX_RECORDS)
            return damaged(path);
        Result<ChunkApply> step = checkRecord(record, path);
        if (!step)
            return step.failure();
        // Records with the same tag are all kept. A multimap holds equal keys in the order of
        // insertion, so the last one in the file is applied last.
        steps.emplace(chunkNumber(record.tag), std::move(*step));
    }
    return steps;
}

void applySteps(const Steps& steps) {
    for (const auto& [number, step] : steps)
        step();
    resumeAfterSnapshot();
}

/// Gives the rest of the load, which cannot fail.
Result<ChunkApply> checkSnapshot(const Path& path) {
    const Result<Bytes> file = readSnapshotFile(path);
    if (!file)
        return file.failure();
    Result<Steps> steps = checkRecords(*file, path);
    if (!steps)
        return steps.failure();
    const bool ejectsDisk = steps->contains(chunkNumber("MAIN"));
    // Comes after the checks, so a bad file causes no write to the disk image, and before any step
    // runs, so a failed write still leaves the machine as it was. Without a MAIN record the disk
    // stays in the drive and needs no saving.
    if (const Status saved = ejectsDisk ? saveDiskImage(driveA) : Status(); !saved)
        return Failure{"The changes to the disk in drive A would be lost. " + saved.reason()};
    // The file's bytes are freed on return, so each step must own the data it will apply, as the
    // one from screenshotLoadChunk does.
    return ChunkApply([all = std::move(*steps)] { applySteps(all); });
}

Result<ChunkApply> checkThumbnail(const Path& path) {
    const Result<Bytes> file = readSnapshotFile(path);
    if (!file)
        return file.failure();
    // Other records are passed over without being parsed, and the search ends at the first
    // picture, so success here does not mean that the snapshot would load.
    for (ByteReader in(*file); !in.atEnd();)
        if (const Record record = readRecord(in); record.tag == "SHOT")
            return checkRecord(record, path);
    return damaged(path);
}

Status applyIfGood(const Result<ChunkApply>& step) {
    if (!step)
        return step.failure();
    (*step)();
    return {};
}

Path slotPath(int slot) {
    return Path(SNAPSHOT_FOLDER) / formatText("KorvoMemoryShot_%d.Korvo", slot + 1);
}

Path defaultPath() {
    return Path(SNAPSHOT_FOLDER) / "DefaultSnapshot.Korvo";
}

/// Where the next save moves a default snapshot that could not be loaded, so that it is not overwritten.
std::optional<Path> refusedDefault;

} // namespace

Status snapshotSave(const Path& path) {
    if (!tosLoaded)
        return Failure{"No TOS is loaded."};
    ByteWriter out;
    for (const SnapshotChunk& chunk : snapshotRegistry) {
        // Each chunk gets a buffer of its own because its length has to be written ahead of its
        // bytes.
        ByteWriter data;
        chunk.save(data);
        out.text(chunk.tag);
        snapshotField(out, data.data().size());
        out.bytes(data.data());
    }
    return replaceFile(path, out.data());
}

Status snapshotLoad(const Path& path) {
    return applyIfGood(checkSnapshot(path));
}

Status snapshotSaveSlot(int slot) {
    return snapshotSave(slotPath(slot));
}

Status snapshotLoadSlot(int slot) {
    const Result<ChunkApply> step = checkSnapshot(slotPath(slot));
    // The reset must fall between the check and the steps. It also means that a chunk the file
    // lacks starts from the reset state here, while snapshotLoad leaves it as it was running.
    if (step)
        resetMachine(true);
    return applyIfGood(step);
}

Status snapshotEraseSlot(int slot) {
    const Path path = slotPath(slot);
    std::error_code error;
    if (std::filesystem::remove(path, error))
        return {};
    // remove() also returns false, but with no error set, when there was no such file.
    const std::string why = error ? error.message() : "the slot is empty";
    return Failure{formatText("Unable to delete %s: %s.", path.c_str(), why.c_str())};
}

Status snapshotReadSlotThumbnail(int slot) {
    screenCapture.loadedThumbnail.fill(0);
    return applyIfGood(checkThumbnail(slotPath(slot)));
}

Status snapshotSaveDefault() {
    // The exchange clears the name as it is used, so a later save does not move the good default
    // written below.
    if (std::error_code ignored; refusedDefault)
        std::filesystem::rename(defaultPath(), *std::exchange(refusedDefault, {}), ignored);
    return snapshotSave(defaultPath());
}

Status snapshotLoadDefault() {
    Status loaded = snapshotLoad(defaultPath());
    refusedDefault.reset();
    // A default that does not exist, as on a first run, also fails to load, but there is nothing
    // to set aside.
    if (!loaded && isNameTaken(defaultPath()))
        refusedDefault = firstFreeName(SNAPSHOT_FOLDER, "RefusedSnapshot", "Korvo");
    if (loaded)
        screenCapture.thumbnail = screenCapture.loadedThumbnail;
    return loaded;
}

std::optional<Path> snapshotDefaultSetAside() {
    return refusedDefault;
}

} // namespace korvo
