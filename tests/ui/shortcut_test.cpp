/*
 * Types at the menu through Dear ImGui's input arrays and checks which key presses reach a button,
 * a box or a text field. The fixture puts its own Gui into the platform, so that drawing the menu
 * runs ImGui frames with no window. One helper holds a key for a frame and lets it go in the next,
 * and the helper that answers boxes relies on this to report how a box went away. The ImGui
 * context outlives each test, so a key left down would carry over into later ones.
 */
#include "menu_fixture.h"

#include "machine/rom_list.h"
#include "ui/canvas.h"
#include "ui/rom_table.h"

#include <imgui.h>

namespace korvo {
namespace {

// These are indexes into ImGui's KeysDown. They start at 1 because type() takes key 0 to mean that
// no special key is pressed.
enum Key { ENTER = 1, PAD_ENTER, ESCAPE };

/// Draws the menu for Dear ImGui with nothing to show it on, so that a test can type at it.
struct DrawnGui : Gui {
    float scale() override { return 1; }
    bool frameDue() override { return false; }
    void requestFrame(Duration /*after*/) override {}
    void beginFrame() override {
        ImGuiIO& io = ImGui::GetIO();
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        // Asked for only because this builds the font atlas, without which NewFrame asserts. The
        // pixels themselves are not used.
        io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
        io.DisplaySize = CANVAS.size();
        // A fixed step makes ImGui's time depend on the number of frames drawn and not on the
        // speed of the host.
        io.DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
    }
    void endFrame() override { ImGui::Render(); }
    void* setPicture(std::span<const u16> /*pixels*/, i32 /*width*/) override { return nullptr; }
};

/// What a key does to the first box: nothing, or closes it with or without accepting.
constexpr std::string_view NONE = "none";
constexpr std::string_view ACCEPTED = "accepted";
constexpr std::string_view CLOSED = "closed";

class Shortcuts : public MenuFixture {
protected:
    Shortcuts() {
        // The fonts are built once for the program, so the context lasts as long.
        static ImGuiContext* const context = [] {
            ImGuiContext* created = ImGui::CreateContext();
            // With no file name ImGui neither loads nor saves window positions, so one run cannot
            // affect the next.
            ImGui::GetIO().IniFilename = nullptr;
            return created;
        }();
        ImGui::SetCurrentContext(context);
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_Enter] = ENTER;
        io.KeyMap[ImGuiKey_KeyPadEnter] = PAD_ENTER;
        io.KeyMap[ImGuiKey_Escape] = ESCAPE;
        platform.gui = &gui;
    }
    // The member gui is destroyed before the base class is, so the platform must stop pointing at
    // it here.
    ~Shortcuts() override { platform.gui = &machine.host.gui; }

    /// Draws a frame in which the key goes down, with Alt held or not, and types its character if it has one.
    static void type(char character, bool alt, int key = 0) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyAlt = alt;
        // For key 0 this writes false to a slot that no mapped key uses.
        io.KeysDown[key] = key != 0;
        if (character != 0)
            io.AddInputCharacter(character);
        menuDraw();
        io.KeyAlt = false;
        io.KeysDown[key] = false;
        // The second frame shows ImGui the release. Without it, the same key typed twice would
        // look like one long press.
        menuDraw();
    }
    static void press(int key) { type(0, false, key); }

    /// Answers the box that `ask` puts up by a key, and tells how.
    static std::string_view answerBy(const std::function<void(std::function<void()>)>& ask,
                                     const std::function<void()>& key) {
        std::string_view answer = NONE;
        ask([&] { answer = ACCEPTED; });
        // The box has to be drawn once before the key, so that it is there to receive it.
        menuDraw();
        key();
        // A closed box whose callback did not run leaves the answer at NONE, which is reported as
        // CLOSED. NONE is returned only while a box is still up.
        if (dialogs.empty())
            return answer == NONE ? CLOSED : answer;
        dialogs.clear();
        return NONE;
    }

    static void putRoms() {
        for (const char* name : {"a.img", "b.img"}) {
            // copy_file throws if the target exists, so the working directory must not hold these
            // names yet.
            std::filesystem::copy_file(TestMachine::romPath("disk_colour"), name);
            ASSERT_TRUE(romListAdd(name));
        }
        reopen(MenuPage::Options);
        romTable.selected = 0;
    }

    DrawnGui gui;
};

TEST_F(Shortcuts, OnTheOptionsPageOnlyAltWithTheLetterPressesAButton) {
    loadTos();
    putRoms();
    markRam();
    // Plain letters go first, in both cases, while the state they must leave alone is still
    // untouched.
    for (const char letter : {'d', 's', 'a', 'D', 'S', 'A'})
        type(letter, false);
    EXPECT_EQ(romTable.rows.size(), 2);
    EXPECT_FALSE(romListFindActive(RomClass::Tos));
    EXPECT_TRUE(ramIsMarked());
    EXPECT_FALSE(fileBrowser.open);

    type('s', true);
    EXPECT_TRUE(romListFindActive(RomClass::Tos));
    EXPECT_FALSE(ramIsMarked());
    // Alt with a capital works like Alt with the small letter: the two rows become one.
    type('D', true);
    EXPECT_EQ(romTable.rows.size(), 1);
    type('a', true);
    EXPECT_TRUE(fileBrowser.open);
}

TEST_F(Shortcuts, AMessageBoxAnswersAltWithItsLettersAndReturnAndEscapeButNoPlainLetter) {
    const auto discard = [](std::function<void()> onDiscard) {
        askToDiscard("Disk not saved...", "Keep the disk in drive A, or discard the changes?",
                     std::move(onDiscard));
    };
    const auto question = [](std::function<void()> onYes) {
        askQuestion("Quit...", "Quit?", std::move(onYes));
    };
    // The callback is not passed on, so a note can only ever give NONE or CLOSED.
    const auto note = [](const std::function<void()>& /*onOk*/) {
        showMessage(MessageKind::Note, "Note", "Hi");
    };
    // The captures are copies, because the returned function runs after these parameters are gone.
    const auto letter = [](char typed, bool alt) { return [=] { type(typed, alt); }; };
    const auto key = [](int pressed) { return [=] { press(pressed); }; };

    // ACCEPTED means that the callback ran. Return differs between the boxes: it accepts the
    // question, but closes the discard box without discarding.
    const struct {
        std::function<void(std::function<void()>)> ask;
        std::function<void()> key;
        std::string_view answer;
    } cases[] = {
        {discard, letter('d', false), NONE},
        {discard, letter('k', false), NONE},
        {discard, letter('d', true), ACCEPTED},
        {discard, letter('K', true), CLOSED},
        {discard, key(ENTER), CLOSED},
        {discard, key(ESCAPE), CLOSED},
        {question, letter('y', false), NONE},
        {question, letter('n', false), NONE},
        {question, letter('y', true), ACCEPTED},
        {question, letter('n', true), CLOSED},
        {question, key(PAD_ENTER), ACCEPTED},
        {question, key(ESCAPE), CLOSED},
        {note, letter('o', false), NONE},
        {note, key(ENTER), CLOSED},
        {note, key(ESCAPE), CLOSED},
    };
    // The number counts from 0, so "case 4" is Return on the discard box.
    for (std::size_t number = 0; number < std::size(cases); ++number)
        EXPECT_EQ(answerBy(cases[number].ask, cases[number].key), cases[number].answer) << "case " << number;
}

TEST_F(Shortcuts, WhatIsTypedIntoAFieldStaysThere) {
    std::string entered;
    askText("Set Memory Address", "Address ", [&](const std::string& entry) { entered = entry; });
    // Two frames pass before typing, so that the field can have the keyboard when the first letter
    // comes.
    menuDraw();
    menuDraw();
    for (const char letter : {'f', 'c', '0'})
        type(letter, false);
    // The letters must not have closed the box. This is an ASSERT because front() needs a dialog
    // to be there.
    ASSERT_EQ(dialogs.size(), 1);
    // The field turns what is typed into capitals: fc0 is held as FC0.
    EXPECT_EQ(*dialogs.front().entry, "FC0");
    press(ENTER);
    EXPECT_EQ(entered, "FC0");
}

} // namespace
} // namespace korvo
