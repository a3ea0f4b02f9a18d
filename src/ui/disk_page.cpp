/*
 * Leads from a folder to a disk in drive A. Selecting a tree item lists its images, clicking an
 * image probes it, and inserting loads it into a separate DiskImage before the drive is touched.
 * Inserting and ejecting both pass through ejectThen, which runs the rest at once or from a
 * dialog's answer, so code after that call can't count on the drive having changed. The page's
 * state is in the global diskPage, and settings.DriveA is updated together with driveA.
 */
#include "ui/disk_page.h"

#include "base/settings.h"
#include "base/text.h"
#include "chips/fdc/fdc.h"
#include "disk/disk_image.h"
#include "machine/control.h"
#include "ui/captions.h"
#include "ui/dialogs.h"
#include "ui/menu.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace korvo {
namespace {

/// In the order of DiskFormat.
constexpr std::array formatNames = {"Standard ST Disk Image.", "MSA Disk Image.", "FCopy Disk Image.",
                                    "FDI Image"};

std::vector<std::string> imagesIn(const TreeItem& item) {
    // An archive's path ends with "/", so parent_path only strips that: "/a/games.zip/" becomes
    // "/a/games.zip".
    std::vector<std::string> names =
        item.isArchive ? zipEntryNames(Path(item.path).parent_path()) : readFolder(item.path).files;
    std::erase_if(names, std::not_fn(hasImageEnding));
    sortNames(names);
    return names;
}

DiskInformation describe(const std::string& filename, const DiskImageInfo& info) {
    // The format is an index into formatNames, so a new DiskFormat needs its name there too, or
    // the lookup runs past the end.
    return {.filename = filename,
            .fileSize = std::to_string(info.fileSize / 1024) + "KB",
            .fileFormat = formatNames[static_cast<int>(info.format)],
            .tracks = std::to_string(info.geometry.tracks),
            .sectors = std::to_string(info.geometry.sectorsPerTrack),
            .sides = std::to_string(info.geometry.sides),
            .compression = formatText("%.02f%%", info.fillPercent),
            .writeFlush = info.writable ? "Supported" : "Not supported"};
}

/// Empties the drive and goes on, but only with the user's leave if that costs changes to the disk.
void ejectThen(const std::function<void()>& next) {
    // A dialog may call this long after ejectThen has returned, so it holds its own copy of next.
    // hadDisk is read here, before diskImageRelease gets to work on the drive.
    const auto goOn = [next, hadDisk = driveA.loaded] {
        diskImageDiscard(driveA);
        settings.DriveA.clear();
        if (hadDisk)
            fdcDiskChanged();
        next();
    };
    if (const Status ejected = diskImageRelease(driveA); !ejected)
        askToDiscard("Disk not saved...",
                     formatText("The changes to %s could not be written back.\n%s\n\n"
                                "Keep the disk in drive A, or discard the changes?",
                                fileNameOf(driveA.path).c_str(), ejected.reason().c_str()),
                     goOn);
    else
        goOn();
}

void resetAndRun() {
    if (!menuCanRun())
        return;
    // Comes after the check, so a machine that can't run isn't reset either.
    resetMachine(true);
    menuRun();
}

void refuseDisk(const std::string& path, const Status& refusal) {
    showMessage(MessageKind::Error, "Can't insert...",
                formatText("Unable to insert %s.\n%s", fileNameOf(path).c_str(), refusal.reason().c_str()));
}

/// Whether two names lead to one file, as a relative and a full path may.
bool isSameFile(const std::string& one, const std::string& other) {
    std::error_code ignored;
    // Paths inside an archive are no files to the host, so equivalent fails and yields false for
    // them; only the comparison of the texts can match those.
    return one == other || std::filesystem::equivalent(one, other, ignored);
}

void putIntoEmptyDrive(DiskImage&& disk) {
    driveA = std::move(disk);
    // Taken from driveA, because disk has just been moved from.
    settings.DriveA = driveA.path;
    fdcDiskChanged();
    if (settings.AutoAskReset)
        askQuestion(driveA.path, "Do you want to RESET and run the ST ?", resetAndRun);
}

} // namespace

void diskPageOpen() {
    diskPage = {};
    diskPage.tree = treeOpen(settings.Directory);
    // Nothing is selected when the saved folder is empty or wasn't found; the list of images then
    // stays empty.
    if (diskPage.tree.selected >= 0)
        diskPageSelectFolder(diskPage.tree.selected);
}

void diskPageSelectFolder(int item) {
    diskPage.tree.selected = item;
    // An item's path ends with "/", which diskPageClickImage relies on when it appends the image's
    // name.
    settings.Directory = diskPage.tree.items[item].path;
    diskPage.images = imagesIn(diskPage.tree.items[item]);
    diskPage.selectedImage = -1;
}

void diskPageClickImage(int image) {
    const std::string& name = diskPage.images[image];
    const std::string path = settings.Directory + name;
    diskPage.selectedImage = image;
    // Clicking the same image again keeps its texts; another image clears them down to the name.
    if (std::exchange(diskPage.diskSelectedPath, path) != path)
        diskPage.information = {.filename = name};
    if (driveA.loaded && driveA.path == path)
        return;

    const Result<DiskImageInfo> info = probeDiskImage(path);
    diskPage.information = info ? describe(name, *info)
                                : DiskInformation{.filename = name, .fileFormat = "Unknown image format."};
    if (info && settings.AutoInsertDiskA)
        diskPageInsertSelected();
}

/// The new disk is loaded before the old one leaves, so that one that cannot be loaded costs the drive
/// nothing.
void diskPageInsertSelected() {
    const std::string path = diskPage.diskSelectedPath;
    if (path.empty())
        return;
    // Shared, because the function that holds it must be copyable and may wait in a dialog after
    // this call has ended.
    auto next = std::make_shared<DiskImage>();
    if (const Status loaded = insertDisk(*next, path); !loaded)
        return refuseDisk(path, loaded);
    // Ejecting writes the old disk back, and when that is this very file, by whatever name, only a second
    // load sees its changes.
    const bool reload = driveA.loaded && isSameFile(driveA.path, path);
    ejectThen([next, reload] {
        if (const Status loaded = reload ? insertDisk(*next, next->path) : Status(); !loaded)
            return refuseDisk(next->path, loaded);
        putIntoEmptyDrive(std::move(*next));
    });
}

void diskPageEject() {
    ejectThen([] {});
}

} // namespace korvo
