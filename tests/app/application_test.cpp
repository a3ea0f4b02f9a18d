/*
 * Runs the whole program on a headless host and checks what a user would find: the run state,
 * messages, memory and the files left behind. A test hands run() a script of steps, which the
 * window's pump callback takes one after another from inside the main loop before it asks the
 * program to quit. Runs within a test stand for successive starts, and what passes between them is
 * mostly in files: the settings, the default snapshot, the disk and ROM images. Globals and the
 * faults set on the host also last from one run to the next, so the order of runs matters.
 */
#include "app/application.h"

#include "base/settings.h"
#include "base/text.h"
#include "chips/st_memory.h"
#include "disk/disk_image.h"
#include "host/osd.h"
#include "host/run_state.h"
#include "machine/tos.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "platform/user_folder.h"
#include "support/user_home.h"
#include "ui/menu.h"

#include <gmock/gmock.h>

namespace korvo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::HasSubstr;

/// An address that the default ROM leaves alone.
constexpr u32 SPARE_RAM = 0x10'0000;

/// Runs the whole program on the headless host.
struct ApplicationTest : testing::Test {
    using Step = std::function<void()>;

    ApplicationTest() {
        // The members are built before this body runs, so the home already exists when the files
        // are copied.
        for (const char* file : {"KorvoDefault.ROM", "KorvoDefault.ST"})
            fs::copy(Path(KORVO_BUILD_FOLDER) / file, file);
        // Questions get a no, such as the one about full screen, unless a test changes this.
        host.window.answer = false;
    }

    /// Takes a step every ten passes of the main loop, and quits with the last.
    int run(const std::vector<Step>& steps, const std::vector<std::string_view>& arguments = {}) {
        // Page, messages and the quit flag are put back by hand because they outlive a run.
        menuLastPage = MenuPage::Disk;
        host.window.messages.clear();
        host.window.quit = false;
        std::size_t pass = 0;
        host.window.onPump = [&] {
            // Three steps are taken at passes 10, 20 and 30, and pass 30 also sets quit. An empty
            // script never sets it, and at() would throw at pass 10, so run({}) suits only starts
            // that end before the main loop.
            if (++pass % 10 == 0)
                steps.at(pass / 10 - 1)();
            host.window.quit = pass == 10 * steps.size();
        };
        return runApplication(arguments);
    }

    Step key(u8 code, bool down) {
        return [this, code, down] { host.input.events.key(code, down); };
    }

    // Press and release come within one step, so the program has to notice a key that is already
    // up again.
    Step tap(u8 code) {
        return [this, code] {
            host.input.events.key(code, true);
            host.input.events.key(code, false);
        };
    }

    // The values are captured by copy, since the step runs long after this call has returned. The
    // state is read when the step is taken.
    Step expectState(RunState state, bool captured) {
        return [this, state, captured] {
            EXPECT_EQ(runState, state);
            EXPECT_EQ(host.input.captured, captured);
        };
    }

    const Step clickRun = [] { menuClick(MenuPage::Run); };
    // The mark tells RAM that was kept, by a reset or a snapshot, from RAM that was cleared.
    const Step markRam = [] { ramWord(SPARE_RAM) = 0x1234; };
    const Step expectMark = [] { EXPECT_EQ(ramWord(SPARE_RAM), 0x1234); };

    UserHome home;
    HeadlessPlatform host;
};

TEST_F(ApplicationTest, TheFirstStartOpensTheMenuAndTheNextResumesTheMachine) {
    // "-debugger" must not pass for "-debug": the argument counts only as a whole.
    EXPECT_EQ(run({expectState(RunState::Menu, false), clickRun, markRam}, {"-debugger"}), 0);
    EXPECT_FALSE(debugMode);
    ASSERT_EQ(host.window.messages.size(), 1u);
    EXPECT_EQ(host.window.messages[0].text, "Do you want to run Korvo in fullscreen ?");
    EXPECT_THAT(fileText("Korvo.ini"), HasSubstr("DriveA=KorvoDefault.ST\n"));

    host.window.answer = true;
    // No step clicks Run here, so a running machine with the mark in its RAM can only come from
    // what the first run saved at its end.
    run({expectState(RunState::Running, true), expectMark, tap(KEY_F12), expectState(RunState::Menu, false),
         [&] {
             EXPECT_EQ(menuCurrentPage, MenuPage::Capture);
             EXPECT_TRUE(host.display.setup->fullscreen);
         }},
        {"other", "-debug"});
    EXPECT_TRUE(debugMode);
}

TEST_F(ApplicationTest, F11ResetsAndHoldsTheMachineAndShiftClearsTheRam) {
    for (const RunState running : {RunState::Running, RunState::DebugRunning}) {
        const bool debugging = running == RunState::DebugRunning;
        // The mark has to survive the plain reset and go with the shifted one. Under the debugger
        // the mouse stays free, hence !debugging.
        run({[&] { menuRun(running); }, markRam, key(KEY_F11, true),
             expectState(debugging ? RunState::DebugResetHeld : RunState::ResetHeld, !debugging),
             key(KEY_F11, false), expectState(running, true), expectMark, key(KEY_RIGHT_SHIFT, true),
             tap(KEY_F11), key(KEY_RIGHT_SHIFT, false), expectState(running, true)});
        EXPECT_EQ(ramWord(SPARE_RAM), 0);
    }
}

TEST_F(ApplicationTest, FiftyFramesTakeASecondWhateverIsThereToPaceThem) {
    const auto secondsForFiftyFrames = [&] {
        Duration start{};
        Duration end{};
        const Step wait = [] {};
        // The clock is read in steps 3 and 8, which lie five steps and so fifty passes apart. It
        // is the host's clock, so the speed of the real computer does not matter.
        run({clickRun, [] { settings.bFullscreen = true; }, [&] { start = host.clock.time; }, wait, wait,
             wait, wait, [&] { end = host.clock.time; }});
        return std::chrono::duration<double>(end - start).count();
    };
    putFile("Korvo.ini", "[Graphics]\nForceVBLSync=1\n");
    // The three cases build on each other: the promise stays for the second, and the sound fault
    // for the third, which also answers yes to full screen.
    host.display.promisesBlank = true;
    EXPECT_NEAR(secondsForFiftyFrames(), 1, 0.002) << "full screen ticked in a window";
    host.audio.fault = AudioFault::Device;
    EXPECT_NEAR(secondsForFiftyFrames(), 1, 0.002) << "no sound";
    host.window.answer = true;
    EXPECT_NEAR(secondsForFiftyFrames(), 1, 0.002) << "no sound, and a vertical blank that never comes";
}

TEST_F(ApplicationTest, NothingRunsWithoutATos) {
    run({clickRun});
    fs::remove("KorvoDefault.ROM");
    // The second start meets whatever the first one without a TOS left behind, and has to refuse
    // just the same.
    for (int start = 0; start < 2; ++start)
        run({expectState(RunState::Menu, false), clickRun, expectState(RunState::Menu, false)});
    EXPECT_FALSE(fs::exists("crashLog.txt"));
}

TEST_F(ApplicationTest, ADefaultSnapshotWhoseTosIsAwayIsNotLost) {
    fs::copy("KorvoDefault.ROM", "tos.img");
    putFile("Korvo.ini", "[ROMS]\nCount=1\nROM0=tos.img\nActive0=1\n");
    run({clickRun, markRam});
    const Bytes saved = fileBytes("MemoryShot/DefaultSnapshot.Korvo");

    fs::remove("tos.img");
    run({expectState(RunState::Menu, false)});
    EXPECT_TRUE(fileBytes("MemoryShot/RefusedSnapshot_000.Korvo") == saved);
}

TEST_F(ApplicationTest, ADamagedDefaultSnapshotIsSetAsideWithAWord) {
    run({clickRun});
    putFile("MemoryShot/DefaultSnapshot.Korvo", "damaged");
    run({expectState(RunState::Menu, false)});
    // Message 0 is the question about full screen, so the word about the snapshot is message 1.
    ASSERT_EQ(host.window.messages.size(), 2u);
    EXPECT_THAT(host.window.messages[1].text, HasSubstr("is damaged"));
    EXPECT_THAT(host.window.messages[1].text,
                HasSubstr("set aside as MemoryShot/RefusedSnapshot_000.Korvo."));
    EXPECT_EQ(fileText("MemoryShot/RefusedSnapshot_000.Korvo"), "damaged");

    // The bad file is out of the way by now: this start resumes a machine, and only the question
    // is left.
    run({expectState(RunState::Running, true)});
    EXPECT_EQ(host.window.messages.size(), 1u);
}

TEST_F(ApplicationTest, AnActiveImageThatHasGoneOrChangedIsToldOfAndKeptInTheList) {
    fs::copy("KorvoDefault.ROM", "tos.img");
    putFile("cartridge.img", Bytes{0xAB, 0xCD, 0xEF, 0x42});
    constexpr const char* ROMS = "Count=2\nROM0=tos.img\nActive0=1\nROM1=cartridge.img\nActive1=1\n";
    const std::function<void(const char*)> damages[] = {
        [](const char* file) { fs::remove(file); },
        [](const char* file) { putFile(file, ""); },
        [](const char* file) { putFile(file, std::string(1000, '?')); },
    };
    // Each of the two images is removed, emptied and filled with rubbish in turn. A lost TOS stops
    // the resume, sets the snapshot aside and brings in the built-in ROM, whereas a lost cartridge
    // only earns a message.
    for (const std::string file : {"tos.img", "cartridge.img"})
        for (const auto& damage : damages) {
            const bool isTos = file == "tos.img";
            // The good contents are put back at the end of the round, as the next one needs both
            // images whole.
            const Bytes good = fileBytes(file);
            putFile("Korvo.ini", std::string("[ROMS]\n") + ROMS);
            // Without old snapshots the refused one is numbered 000 in every round.
            fs::remove_all("MemoryShot");
            run({clickRun, markRam});

            damage(file.c_str());
            run({expectState(isTos ? RunState::Menu : RunState::Running, !isTos), clickRun,
                 expectState(RunState::Running, true),
                 [&] { EXPECT_EQ(tosPath, isTos ? "KorvoDefault.ROM" : "tos.img"); }});
            ASSERT_EQ(host.window.messages.size(), 2u) << file;
            const std::string told = host.window.messages[1].text;
            EXPECT_THAT(told, HasSubstr(file));
            EXPECT_EQ(told.find("built-in ROM runs") != std::string::npos, isTos) << told;
            EXPECT_EQ(told.find("set aside as MemoryShot/RefusedSnapshot_000.Korvo") != std::string::npos,
                      isTos)
                << told;
            // Takes the list line by line, "Count=2\n" first, so that lines in between would not
            // matter.
            for (std::string_view rest = ROMS; !rest.empty(); rest.remove_prefix(rest.find('\n') + 1))
                EXPECT_THAT(fileText("Korvo.ini"), HasSubstr(rest.substr(0, rest.find('\n') + 1)));
            putFile(file, good);
        }
}

TEST_F(ApplicationTest, AnAbsentDiskLeavesTheUsersChoiceAndSaysSo) {
    putFile("Korvo.ini", "[Disks]\nDriveA=stick/game.st\n");
    const Step expectDefaultDisk = [] {
        // The default disk stands in for the absent one in the drive only. The settings keep the
        // user's path, so the disk is found again once its file is back.
        EXPECT_TRUE(driveA.loaded);
        EXPECT_EQ(driveA.path, "KorvoDefault.ST");
        EXPECT_EQ(osdSlots[OSD_FLOPPY_SLOT].text, "Unable to open stick/game.st");
    };
    run({expectDefaultDisk});
    EXPECT_THAT(fileText("Korvo.ini"), HasSubstr("DriveA=stick/game.st\n"));

    fs::create_directory("stick");
    fs::copy("KorvoDefault.ST", "stick/game.st");
    run({[] { EXPECT_EQ(driveA.path, "stick/game.st"); }});
    EXPECT_THAT(fileText("Korvo.ini"), HasSubstr("DriveA=stick/game.st\n"));
}

TEST_F(ApplicationTest, ARomThatCrashesAtOnceLeavesALogAndF12StillWorks) {
    // Bytes 4 to 7 hold the address where the processor starts after a reset, which the log names
    // as PC: $00500000.
    putFile("KorvoDefault.ROM", Bytes{0x60, 0x2E, 1, 0, 0, 0x50, 0, 0, 0, 0xFC, 0, 0});
    // The debugger's run must come first: it is expected to leave no log, and the log of the other
    // run would still be there.
    for (const RunState running : {RunState::DebugRunning, RunState::Running}) {
        run({[&] { menuRun(running); }, expectState(running, true), tap(KEY_F12),
             expectState(RunState::Menu, false)});
        EXPECT_EQ(fileText("crashLog.txt").starts_with("PC: $00500000"), running == RunState::Running);
        // Otherwise the next run could resume the crashed machine.
        fs::remove_all("MemoryShot");
    }
}

TEST_F(ApplicationTest, EarlyEndsSaveNothing) {
    {
        // The lock is held only for this block, so the later starts get past it and fail for their
        // own reasons.
        const InstanceLock first("Korvo Atari ST Emulator");
        EXPECT_EQ(run({}), 0);
        EXPECT_EQ(host.window.messages.at(0).text, "Korvo is already running!");
    }
    host.input.fault = InputFault::Mouse;
    EXPECT_EQ(run({}), -1);
    host.display.refusesToOpen = true;
    EXPECT_EQ(run({}), -1);
    EXPECT_FALSE(fs::exists("Korvo.ini"));
    // is_empty throws for a missing folder, so this also shows that the folder was made.
    EXPECT_TRUE(fs::is_empty("MemoryShot"));
}

TEST_F(ApplicationTest, AChangedDiskIsWrittenBackAtExitOrElseSavedBesideItsFile) {
    // The sector is the last of the image, so the last byte of the file tells which value arrived.
    const auto writeLastSector = [](u8 value) -> Step {
        return [value] { writeSector(driveA, {79, 1, 9}, Bytes(512, value)); };
    };
    run({writeLastSector(1)});
    EXPECT_EQ(fileBytes("KorvoDefault.ST").back(), 1);

    // The file turns read-only after it was loaded, so only the writing at exit fails.
    run({writeLastSector(2), [] { fs::permissions("KorvoDefault.ST", fs::perms(0444)); }});
    EXPECT_EQ(fileBytes("KorvoDefault.ST").back(), 1);
    const std::string told = host.window.messages.back().text;
    // This must be an ASSERT: without a slash in the message, substr below would throw. The path
    // runs from the first slash to the end.
    ASSERT_THAT(told, HasSubstr("saved as /"));
    EXPECT_EQ(fileBytes(told.substr(told.find('/'))).back(), 2);
}

} // namespace
} // namespace korvo
