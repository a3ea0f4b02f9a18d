#include "menu_fixture.h"

#include "chips/video/video.h"
#include "cpu/cpu.h"
#include "ui/options_page.h"
#include "ui/rom_table.h"

namespace korvo {
namespace {

constexpr const char* RESTART = "Korvo Message|You must restart Korvo to validate that change.";

class Options : public MenuFixture {
protected:
    Options() { menuShowPage(MenuPage::Options); }

    static void putTos(const Path& path, u16 version = 0x0100, u16 configuration = 7, u32 base = 0xFC'0000,
                       u32 date = 0x1120'1985) {
        ByteWriter out;
        for (const u32 field :
             {0x602E'0000u | version, base + 0x30, base, 0u, 0u, 0u, date, u32{configuration} << 16})
            out.be32(field);
        putFile(path, out.data());
    }

    /// Returns the boxes that it brought up.
    static std::vector<std::string> add(const std::string& name) {
        romTableBrowse();
        browserGo(name);
        std::vector<std::string> boxes;
        while (!dialogs.empty())
            boxes.push_back(answer());
        return boxes;
    }

    static std::vector<std::string> table() {
        std::vector<std::string> lines;
        for (const RomRow& row : romTable.rows)
            for (std::string& line = lines.emplace_back(); const std::string& text : row.texts)
                line += text + "|";
        return lines;
    }

    static bool isActive(int row) { return romTable.rows.at(row).texts.back() == "Yes"; }

    static void setActive(int row) {
        romTable.selected = row;
        romTableSetActive();
    }
};

TEST_F(Options, TheRefreshRateIsOneThatTheAdapterOffers) {
    display.adapters.front().refreshRates = {75, 50, 60, 50};
    for (const auto& [stored, line, rate] : {std::array{50, 3, 50}, {85, 0, 75}}) {
        settings.VideoRefresh = stored;
        reopen(MenuPage::Options);
        EXPECT_EQ(optionsPage.refreshRateLine, line);
        EXPECT_EQ(settings.VideoRefresh, rate);
    }
    EXPECT_THAT(optionsPage.refreshRateLines, ElementsAre("75 Hz", "50 Hz", "60 Hz", "50 Hz"));
}

TEST_F(Options, WhatIsReadAtStartUpAsksForARestartWhenItChanges) {
    display.adapters.front().refreshRates = {60, 50};
    optionsChooseAdapter(0);
    optionsChooseRefreshRate(0);
    EXPECT_THAT(dialogs, IsEmpty());

    optionsChooseAdapter(1);
    optionsChooseRefreshRate(1);
    optionsToggleStickyFocus();
    optionsToggleFullscreen();
    for (int change = 0; change < 4; ++change)
        EXPECT_EQ(answer(), RESTART);
    EXPECT_EQ(settings.VideoRefresh, 50);

    optionsToggleForceDesktop();
    EXPECT_THAT(answer(), HasSubstr("streched"));
    EXPECT_EQ(answer(), RESTART);
    optionsToggleForceDesktop();
    EXPECT_EQ(answer(), RESTART);
}

TEST_F(Options, OtherChoicesActAtOnce) {
    markRam();
    optionsChooseRamSize(0);
    EXPECT_EQ(stMemory.ramSizeBytes, 512 << 10);
    EXPECT_TRUE(ramIsMarked());

    optionsToggleArrowKeys();
    EXPECT_NE(hostInput.scancodeMap[KEY_UP], 0);

    optionsChooseMachine(true);
    EXPECT_THAT(answer(), StartsWith("Warning !|Korvo STE mode"));
    EXPECT_TRUE(isSte());

    for (const bool ready : {false, true}) {
        display.texturesReady = ready;
        optionsChooseRendering(true);
        EXPECT_EQ(settings.bUseTexture, ready);
    }
}

TEST_F(Options, AnStfmKeepsThreeBitsOfEachGunOfTheColoursThatAnSteSet) {
    constexpr u32 COLOUR_1 = 0xFF'8242;
    optionsChooseMachine(true);
    answer();
    for (const u8 byte : {u8{0x0F}, u8{0xFF}})
        cpuDebugWriteByte(COLOUR_1 + (byte == 0xFF), byte);
    videoSkipFrame(); // The frame ends before the menu is reached.
    ASSERT_EQ(cpuDebugReadWord(COLOUR_1), 0x0FFF);
    ASSERT_EQ(video.shifter.hostPalette[1], dotsByColour[0x0FFF]);

    optionsChooseMachine(false);
    EXPECT_EQ(cpuDebugReadWord(COLOUR_1), 0x0777);
    EXPECT_EQ(video.shifter.hostPalette[1], dotsByColour[0x0777]) << "and shows 8 levels";
}

TEST_F(Options, FrameSkipStaysWithinOneDigit) {
    for (const auto& [before, step, after] :
         {std::array{4, 1, 5}, {9, 1, 9}, {0, -1, 0}, {INT32_MAX, 1, 9}}) {
        settings.FrameSkip = before;
        optionsStepFrameSkip(step);
        EXPECT_EQ(settings.FrameSkip, after);
    }
}

TEST_F(Options, TheRomTableDecodesHeadersAndWarnsOfAllButTos100) {
    putTos("uk.img");
    putTos("Ste.img", 0x0162, 0xFFFE, 0xE0'0000, 0x0409'2005);
    putFile("cart.stc", Bytes{0xAB, 0xCD, 0xEF, 0x42});
    EXPECT_THAT(add("uk.img"), ElementsAre(StartsWith("Note|Don't forget")));
    EXPECT_THAT(add("cart.stc"), ElementsAre(StartsWith("TOS Warning !"), StartsWith("Note")));
    EXPECT_THAT(add("Ste.img"), ElementsAre(StartsWith("TOS Warning !"), StartsWith("Note")));
    EXPECT_THAT(table(), ElementsAre("cart.stc|Application|$FA0000|||||",
                                     "Ste.img|TOS ROM|$E00000|1.62|9/4/2005|Unknown (NTSC)||",
                                     "uk.img|TOS ROM|$FC0000|1.0|20/11/1985|United Kingdom (PAL)||"));

    romTableDelete();
    romTableDelete();
    EXPECT_THAT(table(), ElementsAre(StartsWith("cart"), StartsWith("uk")));
}

TEST_F(Options, ARefusedRomSaysWhy) {
    putTos("tos.img");
    putFile("letter.txt", "Dear Sir");
    add("tos.img");
    EXPECT_THAT(add("tos.img"), ElementsAre(HasSubstr("already in the list")));
    EXPECT_THAT(add("letter.txt"), ElementsAre(HasSubstr("neither a TOS nor a cartridge")));
    EXPECT_EQ(romTable.rows.size(), 1);
}

TEST_F(Options, SetActiveLoadsATosOrTogglesACartridgeAndResets) {
    romTableSetActive();
    EXPECT_THAT(answer(), StartsWith("Note|Please select a line"));

    putFile("cart.stc", Bytes{0xFA, 0x52, 0x23, 0x5F});
    putTos("tos.img");
    add("cart.stc");
    add("tos.img");
    setActive(1);
    EXPECT_EQ(tosPath, home + "/tos.img");
    for (const bool active : {true, false}) {
        markRam();
        setActive(0);
        EXPECT_EQ(isActive(0), active);
        EXPECT_TRUE(isActive(1));
        EXPECT_FALSE(ramIsMarked());
    }
}

TEST_F(Options, ATosThatFailsToLoadSaysWhyAndChangesNothing) {
    for (const char* name : {"a.img", "gone.img"}) {
        putTos(name);
        add(name);
    }
    setActive(0);
    markRam();
    std::filesystem::remove("gone.img");
    setActive(1);
    EXPECT_THAT(answer(), HasSubstr("gone.img"));
    EXPECT_TRUE(isActive(0));
    EXPECT_FALSE(isActive(1));
    EXPECT_TRUE(tosLoaded);
    EXPECT_TRUE(ramIsMarked());
}

TEST_F(Options, AnEntryWhoseFileWasAwayAtTheStartCanBeSetActiveOnceItIsBack) {
    romListRestore("tos.img", false);
    reopen(MenuPage::Options);
    EXPECT_THAT(table(), ElementsAre("tos.img|Unreadable||||||"));
    markRam();
    setActive(0);
    EXPECT_THAT(answer(), HasSubstr("Unable to read tos.img"));
    EXPECT_FALSE(isActive(0));
    EXPECT_TRUE(ramIsMarked());

    putTos("tos.img");
    setActive(0);
    EXPECT_THAT(table(), ElementsAre("tos.img|TOS ROM|$FC0000|1.0|20/11/1985|United Kingdom (PAL)|Yes|"));
    EXPECT_EQ(tosPath, "tos.img");
    EXPECT_FALSE(ramIsMarked());
}

TEST_F(Options, AnEntryThatComesBackKeepsItsActiveMarkOnlyIfNoOtherWasChosenSince) {
    romListRestore("old.img", true);
    putTos("new.img");
    romListRestore("new.img", false);
    reopen(MenuPage::Options);
    setActive(0); // new.img
    ASSERT_TRUE(isActive(0));

    putTos("old.img", 0x0100, 7, 0xFF'FFF0); // readable again, but no TOS can be placed there
    setActive(1);
    EXPECT_THAT(answer(), HasSubstr("where no TOS can be"));
    EXPECT_EQ(std::ranges::count_if(romList.entries, &RomEntry::active), 1);
    EXPECT_EQ(romListFindActive(RomClass::Tos)->path, "new.img");
}

TEST_F(Options, TheBrowserFollowsClicksAndTypedPaths) {
    std::filesystem::create_directories("roms/old");
    putFile("roms/latin\xE9.img", "");
    std::string chosen;
    browserOpen("", [&](const std::string& path) { chosen = path; });

    const std::pair<std::string, std::string> steps[] = {{"roms/old/", home + "/roms/old"},
                                                         {"..", home + "/roms"},
                                                         {"/", "/"},
                                                         {"..", "/"},
                                                         {"~", home},
                                                         {"~/roms", home + "/roms"},
                                                         {"missing.img", home + "/roms"}};
    for (const auto& [typed, shown] : steps) {
        browserGo(typed);
        EXPECT_EQ(fileBrowser.folder.string(), shown) << typed;
    }
    EXPECT_THAT(fileBrowser.complaint, HasSubstr("No such file"));
    EXPECT_TRUE(fileBrowser.open);

    browserSelect(1);
    browserAccept();
    EXPECT_EQ(chosen, home + "/roms/latin\xE9.img");
    EXPECT_FALSE(fileBrowser.open);
}

} // namespace
} // namespace korvo
