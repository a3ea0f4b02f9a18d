/*
 * Opens, closes and draws the menu, and carries out clicks on its bar. menuCurrentPage is the
 * state that everything here turns on: menuShowPage sets it, and callCurrentPage looks it up in a
 * table to find the page's functions. A click on the bar is acted on inside menuDraw, so the page
 * can change halfway through a frame.
 */
#include "ui/menu.h"

#include "base/settings.h"
#include "debugger/debugger_page.h"
#include "host/display.h"
#include "host/input.h"
#include "machine/control.h"
#include "machine/tos.h"
#include "ui/canvas.h"
#include "ui/capture_page.h"
#include "ui/debugger_view.h"
#include "ui/dialogs.h"
#include "ui/disk_page.h"
#include "ui/file_browser.h"
#include "ui/menu_bar.h"
#include "ui/options_page.h"

namespace korvo {
namespace {

struct Page {
    MenuPage button;
    /// Makes the model fresh. Must not need Dear ImGui.
    void (*open)();
    void (*draw)();
};

constexpr Page pages[] = {
    {MenuPage::Debugger, dbgPageOpen, dbgPageDraw},
    {MenuPage::Disk, diskPageOpen, diskPageDraw},
    {MenuPage::Options, optionsPageOpen, optionsPageDraw},
    {MenuPage::Capture, capturePageOpen, capturePageDraw},
};

// Takes a pointer to a member of Page, so that one loop serves both open and draw. With None no
// entry matches and nothing is called, as happens when the Run button closes the menu halfway
// through drawBarAndPage.
void callCurrentPage(void (*Page::*function)()) {
    for (const Page& page : pages)
        if (page.button == menuCurrentPage)
            return (page.*function)();
}

void quit() {
    platform.window->requestQuit();
}

void askToQuit() {
    if (settings.bConfirmQuit)
        askQuestion("Quit...", "Do you really want to quit Korvo?", quit);
    else
        quit();
}

void drawBarAndPage(bool onTop) {
    const Layer layer("menu", onTop);
    menuBarDraw();
    callCurrentPage(&Page::draw);
}

} // namespace

void menuShowPage(MenuPage page) {
    if (page == menuCurrentPage)
        return;
    // Set before open is called, since callCurrentPage finds the page by it.
    menuCurrentPage = page;
    platform.window->showCursor(page != MenuPage::None);
    if (page == MenuPage::None) {
        dinputReadKeyboard();
        return;
    }
    d3dPresentEven();
    callCurrentPage(&Page::open);
    platform.gui->requestFrame();
}

bool menuHasButton(MenuPage button) {
    return button != MenuPage::None && (button != MenuPage::Debugger || debugMode);
}

void menuClick(MenuPage button) {
    // Run and Quit are told apart first because menuHasButton is true for them too; only a real
    // page may become menuLastPage.
    if (button == MenuPage::Run) {
        menuRun();
    } else if (button == MenuPage::Quit) {
        askToQuit();
    } else if (menuHasButton(button)) {
        menuLastPage = button;
        menuShowPage(button);
    }
}

bool menuCanRun() {
    if (!tosLoaded)
        showMessage(MessageKind::Warning, "Can't run...",
                    "Unable to run, no TOS ROM selected!\nPlease select a TOS ROM in the options.");
    return tosLoaded;
}

void menuRun(RunState state) {
    if (!menuCanRun())
        return;
    menuShowPage(MenuPage::None);
    setRunState(state);
}

void menuDraw() {
    canvasPrepare();
    platform.gui->beginFrame();
    // A box that opens during this frame waits for the next, or the key that opened it would answer it.
    const bool asking = !dialogs.empty();
    const bool browsing = fileBrowser.open;
    drawBarAndPage(!asking && !browsing);
    if (asking)
        dialogDraw();
    else if (browsing)
        browserDraw();
    platform.gui->endFrame();
}

} // namespace korvo
