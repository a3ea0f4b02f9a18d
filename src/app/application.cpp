#include "app/application.h"

#include "app/main_loop.h"
#include "app/settings_file.h"
#include "base/settings.h"
#include "base/text.h"
#include "capture/folders.h"
#include "capture/recorder.h"
#include "capture/snapshot.h"
#include "disk/disk_image.h"
#include "host/display.h"
#include "host/input.h"
#include "host/osd.h"
#include "host/sound_output.h"
#include "machine/control.h"
#include "machine/profile.h"
#include "machine/rom_list.h"
#include "machine/tos.h"
#include "platform/user_folder.h"
#include "ui/menu.h"

#include <algorithm>

namespace korvo {
namespace {

constexpr const char* DEFAULT_DISK = "KorvoDefault.ST";
constexpr const char* DEFAULT_ROM = "KorvoDefault.ROM";

constexpr int EXIT_NO_HOST_MEDIA = -1;

void warn(const char* title, const std::string& text) {
    platform.window->messageBox({MessageKind::Warning, title, text});
}

/// The default disk is the choice of a user who has made none. It may stand in for this run for an image that
/// cannot be opened, but the user's choice stays for when the image is back, as when its folder is on a stick
/// that is not in.
void insertStartDisk() {
    if (settings.DriveA.empty())
        settings.DriveA = DEFAULT_DISK;
    if (insertDisk(driveA, settings.DriveA))
        return;
    osdSetText(OSD_FLOPPY_SLOT, "Unable to open " + settings.DriveA);
    if (settings.DriveA != DEFAULT_DISK)
        std::ignore = insertDisk(driveA, DEFAULT_DISK);
}

/// What the user must be told at the start: each active image that could not be loaded, and why.
struct StartNews {
    std::vector<std::string> problems;
    bool builtInRomStandsIn = false;
};

/// Loads the active TOS, or else the built-in ROM. Gives whether the built-in ROM stands in for a TOS that
/// the user chose.
bool loadTos(std::vector<std::string>& problems) {
    const RomEntry* tos = romListFindActive(RomClass::Tos);
    // An unreadable entry may have been the TOS, when no other is active.
    bool chosenIsAway = !tos && !problems.empty();
    if (tos) {
        const Status loaded = tosLoad(tos->path);
        if (loaded)
            return false;
        problems.push_back(loaded.reason());
        chosenIsAway = true;
    }
    return tosLoad(DEFAULT_ROM) && chosenIsAway;
}

/// The list keeps the images that cannot be loaded.
StartNews loadRoms() {
    StartNews news;
    for (const RomEntry& entry : romList.entries)
        if (entry.active && entry.kind == RomKind::Unreadable)
            news.problems.push_back(entry.problem);
    news.builtInRomStandsIn = loadTos(news.problems);
    if (const Status loaded = cartridgeLoad(); !loaded)
        news.problems.push_back(loaded.reason());
    return news;
}

bool openHostMedia() {
    if (!d3dInit() || !dinputInit())
        return false;
    dsoundInit();
    return true;
}

void releaseHostMedia() {
    setRunState(RunState::Stopped);
    dsoundRelease();
    dinputRelease();
    d3dRelease();
}

/// Once, at the start, so that nothing the user chose is lost without a word: what could not be loaded, and
/// where the last session will be kept if it could not be resumed.
void tellWhatWasMissing(StartNews news, const Status& resumed) {
    const std::optional<Path> setAside = snapshotDefaultSetAside();
    if (setAside && news.problems.empty())
        news.problems.push_back(resumed.reason());
    if (news.problems.empty())
        return;
    std::string text;
    for (const std::string& problem : news.problems)
        text += (text.empty() ? "" : "\n") + problem;
    if (news.builtInRomStandsIn)
        text += "\n\nThe built-in ROM runs for this session.";
    if (setAside)
        text += formatText("\n\nThe last session was set aside as %s.", setAside->c_str());
    warn(versionText, text);
}

/// The news are told before the machine runs and takes the mouse.
void resumeLastRun(StartNews news) {
    resetMachine(true);
    profileCalibrate();
    const Status resumed = snapshotLoadDefault();
    tellWhatWasMissing(std::move(news), resumed);
    if (resumed)
        menuLastPage = MenuPage::Capture;
    setRunState(resumed && settings.bDefautMemRun ? RunState::Running : RunState::Menu);
}

void openPermanentMessages() {
    osdSlots = {};
    for (int slot = OSD_FLOPPY_SLOT; slot <= OSD_PROFILE_SLOT; ++slot)
        osdAdd("", OSD_PERMANENT, false);
}

/// Fails with what the user has to know when the changes are not in the disk's own file.
Status saveChangedDisk() {
    const Status saved = saveDiskImage(driveA);
    if (saved)
        return {};
    const Result<Path> copy = rescueDiskImage(driveA);
    if (copy)
        return Failure{
            formatText("%s\nThe changed disk was saved as %s", saved.reason().c_str(), copy->c_str())};
    return Failure{saved.reason() + "\nThe changes to the disk are lost. " + copy.reason()};
}

/// Returns what went wrong.
std::vector<Message> saveEverything() {
    std::vector<Message> problems;
    const auto check = [&](const char* title, const Status& status) {
        if (!status)
            problems.push_back({MessageKind::Error, title, status.reason()});
    };
    check("Disk Error", saveChangedDisk());
    if (tosLoaded)
        check("Snapshot Error", snapshotSaveDefault());
    if (activeRecorder)
        check("Recording Error", recorderStop());
    check("Settings Error", settingsSave());
    return problems;
}

/// Everything is saved before anything is reported, since a message box may wait for ever.
void shutDown() {
    const std::vector<Message> problems = saveEverything();
    menuShowPage(MenuPage::None);
    platform.window->showCursor(true);
    releaseHostMedia();
    for (const Message& problem : problems)
        platform.window->messageBox(problem);
}

} // namespace

int runApplication(const std::vector<std::string_view>& arguments) {
    const InstanceLock instance("Korvo Atari ST Emulator");
    if (instance.heldByAnother()) {
        warn("Already Running...", "Korvo is already running!");
        return 0;
    }

    debugMode = std::ranges::count(arguments, "-debug") > 0;
    settingsLoad();
    if (settings.bAskFullscreen)
        settings.bFullscreen = platform.window->messageBox(
            {MessageKind::Question, versionText, "Do you want to run Korvo in fullscreen ?"});

    if (!machinePowerOn()) {
        warn("Memory Error...", "Insufficient RAM to run Korvo!");
        return 0;
    }
    createCaptureFolders();
    // Open before anything can have a floppy message.
    openPermanentMessages();
    insertStartDisk();
    StartNews news = loadRoms();
    if (!openHostMedia()) {
        releaseHostMedia();
        return EXIT_NO_HOST_MEDIA;
    }

    resumeLastRun(std::move(news));
    mainLoop();
    shutDown();
    return 0;
}

void saveAtSuddenExit() {
    if (runState != RunState::Stopped)
        std::ranges::for_each(saveEverything(), logMessage);
}

} // namespace korvo
