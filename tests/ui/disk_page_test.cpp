#include "menu_fixture.h"

#include "support/floppy.h"
#include "ui/disk_page.h"

#include <sys/stat.h>

namespace korvo {
namespace {

namespace fs = std::filesystem;

const Bytes blankDisk(720 << 10);

class DiskPageTest : public MenuFixture {
protected:
    DiskPageTest() {
        fs::create_directory("games");
        putFile("games/a.st", blankDisk);
        putFile("games/b.st", blankDisk);
        settings.AutoAskReset = 0;
    }

    void openAt(const std::string& directory) {
        settings.Directory = home + "/" + directory;
        reopen(MenuPage::Disk);
    }

    static void click(const std::string& image) {
        ASSERT_THAT(diskPage.images, testing::Contains(image));
        diskPageClickImage(
            static_cast<int>(std::ranges::find(diskPage.images, image) - diskPage.images.begin()));
    }

    /// The items from one to another, each with a dot for every level of depth.
    static std::vector<std::string> outline(int first, int count) {
        std::vector<std::string> lines;
        for (const TreeItem& item : std::span(diskPage.tree.items).subspan(first, count))
            lines.push_back(std::string(item.depth, '.') + item.name);
        return lines;
    }

    void expectInDrive(const std::string& image) const {
        EXPECT_TRUE(driveA.loaded);
        EXPECT_EQ(driveA.path, home + "/games/" + image);
        EXPECT_EQ(settings.DriveA, driveA.path);
    }

    static void expectEmptyDrive() {
        EXPECT_FALSE(driveA.loaded);
        EXPECT_EQ(settings.DriveA, "");
    }

    static void changeDisk() {
        ASSERT_EQ(writeSector(driveA, {1, 0, 1}, Bytes(SECTOR_SIZE, 0x5A)), WriteOutcome::Stored);
    }
};

TEST_F(DiskPageTest, TheTreeShowsFoldersAndArchivesAndOpensAtTheLastFolder) {
    for (const char* name : {"games/Demos", "games/apps", "games/.hidden", "games/folder.zip"})
        fs::create_directory(name);
    putFile("games/Crack.ZIP", "");
    openAt("games/");

    const int games = diskPage.tree.selected;
    EXPECT_THAT(diskPage.images, ElementsAre("a.st", "b.st"));
    treeToggle(diskPage.tree, games);
    EXPECT_THAT(outline(games, 5), ElementsAre(".games", "..apps", "..Crack.ZIP", "..Demos", "..folder.zip"));
    EXPECT_FALSE(diskPage.tree.items[games + 4].isArchive);

    treeToggle(diskPage.tree, games + 1);
    EXPECT_FALSE(diskPage.tree.items[games + 1].hasChildren);
    treeToggle(diskPage.tree, 0);
    EXPECT_THAT(diskPage.tree.items, testing::SizeIs(2));
    EXPECT_THAT(outline(0, 2), ElementsAre(home, "/"));
    EXPECT_EQ(diskPage.tree.selected, -1);
}

TEST_F(DiskPageTest, TheSelectionStaysWithItsFolderWhileOthersOpenAndClose) {
    settings.Directory = KORVO_SOURCE_FOLDER "/src/";
    reopen(MenuPage::Disk);
    for (int toggles = 0; toggles < 3; ++toggles) {
        EXPECT_EQ(diskPage.tree.items.at(diskPage.tree.selected).path, settings.Directory);
        treeToggle(diskPage.tree, 0);
    }
}

TEST_F(DiskPageTest, AFolderThatHasGoneIsNotMistakenForOneWithALongerName) {
    openAt("game/");
    EXPECT_EQ(diskPage.tree.selected, -1);
    EXPECT_THAT(diskPage.images, IsEmpty());
}

TEST_F(DiskPageTest, LoopsPipesAndVanishedFoldersDoNoHarm) {
    fs::create_directory_symlink(".", "games/again");
    fs::create_symlink("knot.st", "games/knot.st");
    ASSERT_EQ(::mkfifo("games/pipe.st", 0600), 0);
    openAt("games/again/again/again/");
    EXPECT_THAT(diskPage.images, ElementsAre("a.st", "b.st"));

    fs::remove_all("games");
    treeToggle(diskPage.tree, diskPage.tree.selected);
    diskPageSelectFolder(diskPage.tree.selected);
    EXPECT_THAT(diskPage.images, IsEmpty());
}

TEST_F(DiskPageTest, ListsAndInsertsTheImagesOfAnArchive) {
    for (const char* name : {"games/Z.MSA", "games/c.dim", "games/d.fdi", "games/notes.txt", "games/st"})
        putFile(name, "");
    ASSERT_EQ(std::system("zip -qr games/all.zip games"), 0);
    openAt("games/all.zip/");
    EXPECT_THAT(diskPage.images,
                ElementsAre("games/a.st", "games/b.st", "games/c.dim", "games/d.fdi", "games/Z.MSA"));

    click("games/b.st");
    expectInDrive("all.zip/games/b.st");
    EXPECT_EQ(diskPage.information.writeFlush, "Not supported");
}

TEST_F(DiskPageTest, AClickDescribesTheImageAndInsertsItOnlyIfThatIsWanted) {
    putFile("games/junk.st", "junk");
    settings.AutoInsertDiskA = 0;
    openAt("games/");
    diskPageInsertSelected();
    click("a.st");
    EXPECT_EQ(diskPage.information, (DiskInformation{"a.st", "720KB", "Standard ST Disk Image.", "80", "9",
                                                     "2", "100.00%", "Supported"}));
    expectEmptyDrive();
    diskPageInsertSelected();

    settings.AutoInsertDiskA = settings.AutoAskReset = 1;
    click("junk.st");
    EXPECT_EQ(diskPage.information,
              (DiskInformation{.filename = "junk.st", .fileFormat = "Unknown image format."}));
    click("a.st");
    EXPECT_EQ(diskPage.information, DiskInformation{.filename = "a.st"});
    expectInDrive("a.st");
}

TEST_F(DiskPageTest, TheResetQuestionStartsARunOnlyOnYesAndWithATos) {
    settings.AutoAskReset = 1;
    markRam();
    openAt("games/");
    click("a.st");
    EXPECT_EQ(answer(true), home + "/games/a.st|Do you want to RESET and run the ST ?");
    EXPECT_EQ(answer(), CANT_RUN);
    EXPECT_EQ(menuCurrentPage, MenuPage::Disk);

    loadTos();
    click("b.st");
    answer(false);
    EXPECT_EQ(runState, RunState::Menu);
    EXPECT_TRUE(ramIsMarked());

    click("a.st");
    answer(true);
    EXPECT_EQ(runState, RunState::Running);
    EXPECT_FALSE(ramIsMarked());
}

TEST_F(DiskPageTest, AFailedInsertSaysWhyAndKeepsTheDiskInTheDrive) {
    putFile("games/junk.st", Bytes(1000));
    Bytes cutShort(SECTOR_SIZE);
    std::ranges::copy(Bytes{0x0E, 0x0F, 0, 9, 0, 1, 0, 0, 0, 79}, cutShort.begin());
    putFile("games/cut.msa", cutShort);
    const struct {
        const char* image;
        i32 autoInsert;
        bool pressInsert;
        const char* reason;
    } failures[] = {
        {"junk.st", 1, true, "junk.st.\nUnknown image format."},
        {"cut.msa", 1, false, "cut.msa.\nThe MSA file ends before its last track."},
        {"cut.msa", 0, true, "cut.msa.\nThe MSA file ends before its last track."},
    };
    openAt("games/");
    click("a.st");
    changeDisk();
    for (const auto& [image, autoInsert, pressInsert, reason] : failures) {
        SCOPED_TRACE(image);
        settings.AutoInsertDiskA = autoInsert;
        click(image);
        if (pressInsert)
            diskPageInsertSelected();
        EXPECT_THAT(answer(), HasSubstr(reason));
        expectInDrive("a.st");
        EXPECT_TRUE(driveA.dirty);
        EXPECT_EQ(fileBytes("games/a.st"), blankDisk);
    }
}

TEST_F(DiskPageTest, EjectingWritesChangesBack) {
    openAt("games/");
    click("a.st");
    changeDisk();
    diskPageEject();
    expectEmptyDrive();
    EXPECT_NE(fileBytes("games/a.st"), blankDisk);
}

TEST_F(DiskPageTest, InsertingTheDiskThatIsInTheDriveKeepsItsChanges) {
    openAt("games/");
    click("a.st");
    changeDisk();
    click("a.st");
    diskPageInsertSelected();
    expectInDrive("a.st");
    EXPECT_FALSE(driveA.dirty);
    EXPECT_EQ(sectorOf(driveA, {1, 0, 1}), Bytes(SECTOR_SIZE, 0x5A));
    EXPECT_NE(fileBytes("games/a.st"), blankDisk);
}

TEST_F(DiskPageTest, InsertingTheDrivesFileUnderAnotherNameKeepsItsChanges) {
    // As the default disk is named at the start: relative to the working folder.
    ASSERT_TRUE(insertDisk(driveA, "games/a.st"));
    settings.DriveA = driveA.path;
    changeDisk();
    openAt("games/");
    click("a.st");
    expectInDrive("a.st");
    EXPECT_FALSE(driveA.dirty);
    EXPECT_EQ(sectorOf(driveA, {1, 0, 1}), Bytes(SECTOR_SIZE, 0x5A));
    EXPECT_NE(fileBytes("games/a.st"), blankDisk);
}

TEST_F(DiskPageTest, ChangesThatCannotBeWrittenBackAreLostOnlyByChoice) {
    openAt("games/");
    click("a.st");
    changeDisk();
    const FullDisk fullDisk;

    diskPageEject();
    EXPECT_THAT(answer(false), HasSubstr("File too large"));
    click("b.st");
    answer(false);
    expectInDrive("a.st");
    EXPECT_TRUE(driveA.dirty);

    diskPageInsertSelected();
    answer(true);
    expectInDrive("b.st");
    changeDisk();
    diskPageEject();
    answer(true);
    expectEmptyDrive();
}

/// programs/media_change.s, which looks after drive A as a TOS does, starts with a.st in the drive.
class DiskChangeTest : public DiskPageTest {
protected:
    DiskChangeTest() {
        EXPECT_TRUE(putDosDisk("games/a.st", "FIRST"));
        EXPECT_TRUE(putDosDisk("games/b.st", "SECOND"));
        settings.FastDisk = 1;
        openAt("games/");
    }

    void start() {
        ASSERT_TRUE(insertDisk(driveA, home + "/games/a.st"));
        settings.DriveA = driveA.path;
        machine.boot("media_change");
        machine.runFrames(10);
        ASSERT_EQ(directoryReads(), 1u);
    }

    u32 added() const { return machine.result(0); }
    u32 protectChanges() const { return machine.result(1); }
    u32 protectedBlanks() const { return machine.result(2); }
    u32 directoryReads() const { return machine.result(3); }
};

TEST_F(DiskChangeTest, TheStSeesTheWriteProtectBitChangeWheneverTheDiskDoes) {
    putFile("games/junk.st", Bytes(1000));
    openAt("games/");
    const struct {
        const char* way;
        std::function<void()> change;
        u32 changes;
        u32 blanks; ///< That saw the bit set: while the drive was empty, and half a second after.
    } ways[] = {
        {"Insert",
         [] {
             settings.AutoInsertDiskA = 0;
             click("b.st");
             diskPageInsertSelected();
         },
         2, 25},
        {"a click", [] { click("b.st"); }, 2, 25},
        {"Eject, then a click",
         [this] {
             diskPageEject();
             machine.runFrames(10);
             click("b.st");
         },
         2, 35},
        {"Insert of the same disk",
         [] {
             click("a.st");
             diskPageInsertSelected();
         },
         2, 25},
        {"a failed Insert",
         [] {
             click("junk.st");
             diskPageInsertSelected();
             answer();
         },
         0, 0},
        {"a click on the disk in the drive", [] { click("a.st"); }, 0, 0},
    };
    for (const auto& [way, change, changes, blanks] : ways) {
        SCOPED_TRACE(way);
        settings.AutoInsertDiskA = 1;
        start();
        change();
        machine.runFrames(60);
        EXPECT_EQ(protectChanges(), changes);
        EXPECT_NEAR(protectedBlanks(), blanks, 1);
    }
}

TEST_F(DiskChangeTest, AFileAddedAfterASwapGoesOntoTheNewDiskAlone) {
    start();
    const Bytes first = fileBytes("games/a.st");
    click("b.st");
    machine.runFrames(40);

    ramWord(TestMachine::RESULTS + 16) = 1;
    for (int frame = 0; frame < 50 && added() == 0; ++frame)
        machine.runFrames(1);
    EXPECT_EQ(added(), 1u);
    EXPECT_EQ(directoryReads(), 2u);
    EXPECT_EQ(machine.result(5), 0x80u);
    diskPageEject();

    EXPECT_TRUE(fileBytes("games/a.st") == first);
    EXPECT_EQ(dosFiles("games/b.st"), "::/SECOND\n::/NEW.TXT\n");
}

} // namespace
} // namespace korvo
