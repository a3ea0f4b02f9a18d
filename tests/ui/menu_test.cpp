#include "menu_fixture.h"

#include "ui/captions.h"

namespace korvo {
namespace {

using Menu = MenuFixture;

TEST_F(Menu, RemembersThePageAndHasADebuggerOnlyOnRequest) {
    menuClick(MenuPage::Options);
    menuClick(MenuPage::Debugger);
    EXPECT_EQ(menuCurrentPage, MenuPage::Options);
    EXPECT_EQ(menuLastPage, MenuPage::Options);

    debugMode = true;
    menuClick(MenuPage::Debugger);
    menuShowPage(MenuPage::None);
    EXPECT_EQ(menuLastPage, MenuPage::Debugger);
}

TEST_F(Menu, RunsOnlyWithATos) {
    menuShowPage(MenuPage::Disk);
    menuClick(MenuPage::Run);
    EXPECT_EQ(answer(), CANT_RUN);
    EXPECT_EQ(menuCurrentPage, MenuPage::Disk);

    loadTos();
    menuClick(MenuPage::Run);
    EXPECT_EQ(runState, RunState::Running);
    EXPECT_EQ(menuCurrentPage, MenuPage::None);
    EXPECT_FALSE(machine.host.window.cursorVisible);

    menuShowPage(menuLastPage);
    EXPECT_TRUE(machine.host.window.cursorVisible);
}

TEST_F(Menu, QuitsAfterAskingUnlessToldNotTo) {
    bool& quit = machine.host.window.quit;
    menuClick(MenuPage::Quit);
    EXPECT_EQ(answer(false), "Quit...|Do you really want to quit Korvo?");
    EXPECT_FALSE(quit);
    menuClick(MenuPage::Quit);
    answer(true);
    EXPECT_TRUE(std::exchange(quit, false));

    settings.bConfirmQuit = 0;
    menuClick(MenuPage::Quit);
    EXPECT_TRUE(quit);
}

TEST(Captions, AnAmpersandMarksTheShortcutUnlessDoubled) {
    EXPECT_EQ(parseCaption("Set &Active").text, "Set Active");
    EXPECT_EQ(parseCaption("Set &Active").shortcut, 4);
    EXPECT_EQ(parseCaption("Load && Run").text, "Load & Run");
    EXPECT_FALSE(parseCaption("Load && Run").shortcut);
}

TEST(Captions, BytesThatAreNotUtf8AreLatin1) {
    EXPECT_EQ(asUtf8("démo Игра"), "démo Игра");
    EXPECT_EQ(asUtf8("d\xE9mo \xA3 caf\xE9"), "démo £ café");
}

TEST(Captions, ALongTextLosesWholeCharactersFromItsMiddle) {
    const auto atMost = [](std::size_t bytes) {
        return [=](std::string_view text) { return text.size() <= bytes; };
    };
    EXPECT_EQ(shortened("/games/disk.st", atMost(14)), "/games/disk.st");
    EXPECT_EQ(shortened("/games/disk.st", atMost(13)), "/game…sk.st");
    EXPECT_EQ(shortened("абвгдежз", atMost(12)), "аб…жз");
    EXPECT_EQ(shortened("abc", atMost(0)), "…");
}

} // namespace
} // namespace korvo
