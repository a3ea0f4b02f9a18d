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

/// An empty drive is no error, and the menu says so when there is no TOS to run.
void loadMedia() {
    if (!insertDisk(driveA, settings.DriveA)) {
        settings.DriveA = DEFAULT_DISK;
        std::ignore = insertDisk(driveA, settings.DriveA);
    }
    const RomEntry* tos = romListFindActive(RomClass::Tos);
    std::ignore = tosLoad(tos ? tos->path : DEFAULT_ROM);
    cartridgeLoad();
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

void resumeLastRun() {
    resetMachine(true);
    profileCalibrate();
    const bool resumed = static_cast<bool>(snapshotLoadDefault());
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
    loadMedia();
    if (!openHostMedia()) {
        releaseHostMedia();
        return EXIT_NO_HOST_MEDIA;
    }

    resumeLastRun();
    openPermanentMessages();
    mainLoop();
    shutDown();
    return 0;
}

void saveAtSuddenExit() {
    if (runState != RunState::Stopped)
        std::ranges::for_each(saveEverything(), logMessage);
}

} // namespace korvo
