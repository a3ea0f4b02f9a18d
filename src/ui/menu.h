// The front end, which is there while the ST stands still: a bar of six buttons with one page below it.
//
// Each page is a model (`x_page.h`), whose functions do what a click does and need no screen, and a view
// (`x_view.cpp`), which draws the model with the widgets and hands it the clicks.

#pragma once

#include "host/run_state.h"

namespace korvo {

/// The buttons of the bar. The first four are also its pages.
enum class MenuPage { None = -1, Debugger, Disk, Options, Capture, Run, Quit };

/// None while the menu is closed.
inline MenuPage menuCurrentPage = MenuPage::None;
/// The page that the menu opens with.
inline MenuPage menuLastPage = MenuPage::Disk;
/// Set by "-debug". Without it the bar has no Debugger button.
inline bool debugMode = false;

/// Opens a page, which starts afresh from the settings, or closes the menu for None.
void menuShowPage(MenuPage page);

bool menuHasButton(MenuPage button);
void menuClick(MenuPage button);

/// Whether there is a TOS to run. Tells the user when there is not.
bool menuCanRun();
/// Closes the menu and lets the ST run, if it can.
void menuRun(RunState state = RunState::Running);

/// Draws one frame of the open menu and acts on the input that has come since the last.
void menuDraw();

} // namespace korvo
