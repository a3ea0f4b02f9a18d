/*
 * Draws the banner with the buttons of the bar over it, and passes a click on one to menuClick.
 * Everything happens within one pass over the table, so a click takes effect before the buttons
 * further right are drawn.
 */
#include "ui/menu_bar.h"

#include "ui/menu.h"
#include "ui/widgets.h"

namespace korvo {
namespace {

struct BarButton {
    MenuPage button;
    const char* lettering;
    Box box;
};

/// Placed in dialog units, with the width of its lettering.
constexpr Box buttonAt(float x, float width) {
    return MENU_BAR.at(x, 10, 0, 0).part(0, 0, width, 28);
}

constexpr std::array<BarButton, 6> barButtons = {{
    {MenuPage::Debugger, "Debug", buttonAt(125, 83)},
    {MenuPage::Disk, "Disk Menu", buttonAt(185, 133)},
    {MenuPage::Options, "Options", buttonAt(287, 98)},
    {MenuPage::Capture, "Record", buttonAt(367, 92)},
    {MenuPage::Run, "Run", buttonAt(441, 49)},
    {MenuPage::Quit, "Quit", buttonAt(489, 51)},
}};

void drawButton(const BarButton& entry) {
    const Pointer pointer = sense(entry.box);
    // Read before the click is handled, so the button still looks as it did before the click, and
    // gets its underline in the next frame.
    const bool current = entry.button == menuCurrentPage;
    label(entry.box, entry.lettering,
          {current || pointer.over ? WHITE : ACCENT_COLOUR, Align::Centre, Font::Large});
    if (current)
        fillBox(entry.box.part(0, entry.box.height + 2, entry.box.width, 3).inset(4, 0), WHITE, 1.5f);
    if (pointer.clicked)
        menuClick(entry.button);
}

} // namespace

void menuBarDraw() {
    drawBanner(MENU_BAR);
    for (const BarButton& entry : barButtons)
        if (menuHasButton(entry.button))
            drawButton(entry);
}

} // namespace korvo
