/*
 * Checks how settings and the ROM list are read from Korvo.ini and written back. Most tests load a
 * text, look at the globals it fills, then save and look at the file again. A save also fills a
 * second store, which is read when the file is gone, and some tests delete the file to reach it.
 * The ini texts are deliberately awkward, as users may edit the file by hand.
 */
#include "app/settings_file.h"

#include "base/settings.h"
#include "base/text.h"
#include "machine/rom_list.h"
#include "support/user_home.h"

#include <gmock/gmock.h>

namespace korvo {
namespace {

using testing::HasSubstr;

struct SettingsFileTest : testing::Test {
    SettingsFileTest() {
        // The space after the second byte also ends the escape; a letter such as "a" there would
        // be read as one more hex digit.
        putFile("a.img", "\x60\x2E a TOS");
        putFile("b.img", "\x60\x1E another");
    }

    static void load(std::string_view ini) {
        putFile("Korvo.ini", ini);
        settingsLoad();
    }

    UserHome home;
};

TEST_F(SettingsFileTest, TheFirstSaveWritesEveryDefaultInOrder) {
    settingsLoad();
    ASSERT_TRUE(settingsSave());
    // The whole file is compared, so a new setting, another default or a different order has to be
    // entered here too.
    EXPECT_EQ(
        fileText("Korvo.ini"),
        "[ROMS]\nCount=0\n"
        "[Graphics]\nForceVBLSync=0\nFrameSkip=0\nVideoDevice=0\nVideoAdapter=0\nVideoRefresh=0\n"
        "bFullscreen=0\nbAskFullscreen=1\nbConfirmQuit=1\nnCurrentSlot=-1\nbForceDesktop=0\n"
        "[Machine]\nRAMSize=2\nFastDisk=0\nYMSound=1\nbDACSound=1\nbLowPass=1\nbProfile=0\n"
        "bSoundDebug=0\nbUseJoystick=0\nbArrowForJoystick=1\nbUseTexture=0\nbUseTextureFiltering=0\n"
        "g_softwareMode=1\nbDontShow=0\nbSoundStickyFocus=0\nDiskSound=1\nMachine=0\nbDefautMemRun=1\n"
        "[Disks]\nDriveA=\nDriveB=\nDirectory=\nAutoInsertDiskA=1\nFloppyAProtected=0\nAutoAskReset=1\n");
}

TEST_F(SettingsFileTest, ReadsAFileEditedByHandAndKeepsWhatIsNotItsOwn) {
    // Names match in any case and a number ends at the first character that does not belong to it,
    // so "5 times" is 5. A RAMSize of 7 is brought down to 3, and the one under [Other] is
    // ignored.
    load("; mine\r\n[ graphics ]\r\nbFullscreen = 5\r\nForceVBLSync=5 times\r\nnCurrentSlot=3\r\n"
         "[Other]\r\nRAMSize=0\r\n[MACHINE]\r\nRAMSize=7\r\n;YMSound=0\r\nbdacsound=0\r\n[Last]\nno end");
    EXPECT_EQ(settings.ForceVBLSync, 5);
    EXPECT_EQ(settings.nCurrentSlot, -1);
    EXPECT_EQ(settings.RAMSize, 3);
    EXPECT_EQ(settings.YMSound, 1);
    EXPECT_EQ(settings.bDacSound, 0);

    ASSERT_TRUE(settingsSave());
    // Foreign lines keep their "\r\n" while the program's own are written with "\n". The last line
    // had no end and must get one before a new section follows.
    for (const char* kept :
         {"; mine\r\n[Graphics]\n", "bFullscreen=1\n", "[Other]\r\nRAMSize=0\r\n", "no end\n["})
        EXPECT_THAT(fileText("Korvo.ini"), HasSubstr(kept));
}

TEST_F(SettingsFileTest, BothStoresGiveBackTextsAndTheRomList) {
    load("[ROMS]\nCount=3\nROM0=a.img\nROM1=gone.img\nROM2=b.img\nActive2=1\n");
    settings.DriveA = " \"odd\" = name ;.st ";
    settings.DriveB = "\"quoted\"";
    // Written as it is, this value would smuggle a section and a setting into the file. It comes
    // back empty instead.
    settings.Directory = "two\n[Machine]\nMachine=1";
    ASSERT_TRUE(settingsSave());

    // The pass with the file has to come first, because the other deletes it and so reads the
    // second store.
    for (const bool fromIni : {true, false}) {
        if (!fromIni)
            std::filesystem::remove("Korvo.ini");
        settingsLoad();
        EXPECT_EQ(settings.DriveA, " \"odd\" = name ;.st ");
        EXPECT_EQ(settings.DriveB, "\"quoted\"");
        EXPECT_EQ(settings.Directory, "");
        ASSERT_EQ(romList.entries.size(), 3u);
        EXPECT_EQ(romList.entries[0].path, "a.img");
        EXPECT_EQ(romList.entries[1].path, "gone.img");
        EXPECT_EQ(romListFindActive(RomClass::Tos), &romList.entries[2]);
    }
}

TEST_F(SettingsFileTest, TheRomListKeepsEntriesWhoseFilesHaveGoneOrChanged) {
    putFile("empty.img", "");
    putFile("garbage.img", "Not a ROM at all");
    putFile("cartridge.img", "\xAB\xCD\xEF\x42 a cartridge");
    // Both a.img and gone.img are marked active, but only the one that can be read is found as the
    // active TOS. The other keeps its mark in the file.
    const std::pair<const char*, int> stored[] = {
        {"a.img", 1}, {"gone.img", 1}, {"empty.img", 0}, {"garbage.img", 1}, {"cartridge.img", 1}};
    std::string lines;
    for (int i = 0; const auto& [path, active] : stored) {
        lines += formatText("ROM%d=%s\nActive%d=%d\n", i, path, i, active);
        ++i;
    }
    load("[ROMS]\nCount=5\n" + lines);
    ASSERT_EQ(romList.entries.size(), 5u);
    EXPECT_EQ(romListFindActive(RomClass::Tos)->path, "a.img");
    EXPECT_EQ(romListFindActive(RomClass::Cartridge)->path, "cartridge.img");
    EXPECT_THAT(romListFindPath("gone.img")->problem, HasSubstr("Unable to read gone.img"));
    EXPECT_THAT(romListFindPath("garbage.img")->problem, HasSubstr("neither"));

    // With the old file gone, the lines must be written anew from the list and cannot merely be
    // left standing.
    std::filesystem::remove("Korvo.ini");
    ASSERT_TRUE(settingsSave());
    EXPECT_THAT(fileText("Korvo.ini"), HasSubstr("[ROMS]\nCount=5\n"));
    // The line end is part of each text sought, so a longer value cannot match. The loop stops
    // when the next start equals the size.
    for (std::size_t line = 0; line < lines.size(); line = lines.find('\n', line) + 1)
        EXPECT_THAT(fileText("Korvo.ini"), HasSubstr(lines.substr(line, lines.find('\n', line) + 1 - line)));
}

TEST_F(SettingsFileTest, WildValuesNeitherStallNorPointElsewhere) {
    // A loop that trusted Count would run two thousand million times. The overlong path is dropped
    // rather than cut, as a cut path could name another file.
    load("[ROMS]\nCount=2147483647\nROM0=a.img\n[Disks]\nDriveA=" + std::string(600, 'x') +
         "\n[Machine]\nFastDisk=99999999999999999999\n[");
    EXPECT_EQ(romList.entries.size(), 1u);
    EXPECT_EQ(settings.DriveA, "");
}

TEST_F(SettingsFileTest, AFailedSaveIsReportedAndLeavesTheOldFile) {
    load("[Machine]\nMachine=1\n");
    // The full disk lasts only as long as the lambda, so the checks below run with room again.
    const Status saved = [] {
        const FullDisk full(100);
        return settingsSave();
    }();
    ASSERT_FALSE(saved);
    EXPECT_THAT(saved.reason(), HasSubstr("Korvo.ini"));
    EXPECT_EQ(fileText("Korvo.ini"), "[Machine]\nMachine=1\n");
}

} // namespace
} // namespace korvo
