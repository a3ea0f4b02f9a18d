#pragma once

#include "capture/folders.h"
#include "support/temp_folder.h"
#include "support/test_machine.h"
#include "ui/dialogs.h"
#include "ui/file_browser.h"
#include "ui/menu.h"

#include <gmock/gmock.h>

namespace korvo {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

/// A machine without a TOS, stopped at the menu, in an empty folder that is also the user's home.
class MenuFixture : public testing::Test {
protected:
    MenuFixture() {
        ::setenv("HOME", home.c_str(), 1);
        createCaptureFolders();
        menuCurrentPage = MenuPage::None;
        menuLastPage = MenuPage::Disk;
        debugMode = false;
        dialogs = {};
        fileBrowser = {};
        setRunState(RunState::Menu);
    }

    static void reopen(MenuPage page) {
        menuShowPage(MenuPage::None);
        menuShowPage(page);
    }

    static void loadTos() { ASSERT_TRUE(tosLoad(TestMachine::romPath("disk_colour"))); }

    /// Answers the first box, and returns it as "title|text".
    static std::string answer(bool accepted = true) {
        if (dialogs.empty())
            return "no box";
        const Message message = dialogs.front().message;
        dialogAnswer(accepted);
        return message.title + "|" + message.text;
    }

    /// A mark in the RAM, which a cold reset wipes.
    static void markRam() { ramWord(TestMachine::RESULTS) = MARK; }
    static bool ramIsMarked() { return ramWord(TestMachine::RESULTS) == MARK; }

    void TearDown() override { EXPECT_EQ(answer(), "no box"); }

    static constexpr u16 MARK = 0xC0DE;
    static constexpr const char* CANT_RUN =
        "Can't run...|Unable to run, no TOS ROM selected!\nPlease select a TOS ROM in the options.";

    TempFolder folder;
    const std::string home = folder.path();
    TestMachine machine;
};

} // namespace korvo
