/*
 * Draws the file browser's dialog from the shared fileBrowser state, which is read afresh in each
 * frame. Typing and Cancel change that state directly, while moving, choosing and opening go
 * through browserGo, browserSelect and browserAccept. No state is kept here between frames.
 */
#include "ui/file_browser.h"
#include "ui/list_box.h"
#include "ui/widgets.h"

namespace korvo {
namespace {

constexpr float NAME_WIDTH = 84;

void drawPlace(Box row) {
    label(row, "Look in :", {MUTED_COLOUR});
    // The folder gets the width between the caption and the Up button, less a gap of 8.
    label(row.part(NAME_WIDTH, 0, buttonIn(row, 1).x - row.x - NAME_WIDTH - 8, row.height),
          fileBrowser.folder.native());
    // The root has no relative path, so the last argument is false there.
    if (button(buttonIn(row, 1), "Up", fileBrowser.folder.has_relative_path()))
        browserGo("..");
    if (button(buttonIn(row, 0), "Home"))
        browserGo("~");
}

void drawEntry(int row, int /*column*/, Box cell, Colour text) {
    const BrowserEntry& entry = fileBrowser.entries[row];
    iconLabel(cell, entry.isFolder ? Icon::Folder : Icon::File, entry.name, text);
}

void drawEntries(Box box) {
    const std::optional<ListChoice> choice = listBox({.box = box,
                                                      .rows = fileBrowser.entries.size(),
                                                      .selected = fileBrowser.selected,
                                                      .subject = fileBrowser.folder.native(),
                                                      .hasKeyboard = true,
                                                      .hint = "No files here"},
                                                     drawEntry);
    // Selecting comes first, so that a double click accepts the row it was made on.
    if (choice)
        browserSelect(choice->row);
    if (choice && choice->clicks == 2)
        browserAccept();
}

void drawName(Box row) {
    label(row, "File name :", {MUTED_COLOUR});
    if (textField(row.indented(NAME_WIDTH), fileBrowser.typed)) {
        // A typed name replaces the choice in the list, with -1 for no row, and a complaint about
        // the earlier name no longer applies.
        fileBrowser.selected = -1;
        fileBrowser.complaint.clear();
    }
}

void drawButtons(Box row) {
    // Everything left of the Open button, less a gap. A complaint takes the place of the file type
    // here until it is cleared.
    const Box note = row.part(0, 0, buttonIn(row, 1).x - row.x - 8, row.height);
    if (fileBrowser.complaint.empty()) {
        label(note, "Files of type :", {MUTED_COLOUR});
        label(note.indented(NAME_WIDTH), "All Files");
    } else {
        label(note, fileBrowser.complaint, {WARNING_COLOUR});
    }
    if (defaultButton(buttonIn(row, 1), "Open"))
        browserAccept();
    if (button(buttonIn(row, 0), "Cancel") || keyPressed(ImGuiKey_Escape, false))
        fileBrowser.open = false;
}

} // namespace

void browserDraw() {
    const Layer layer("browser", true);
    const Box inside = dialogFrame(fileBrowser.title, {600, 420}).inset(14, 14);
    drawPlace(inside.part(0, 0, inside.width, 24));
    drawName(inside.part(0, 334, inside.width, 24));
    // Stands above the name field but is drawn after it, so a selection cleared by typing is gone
    // from the list in the same frame.
    drawEntries(inside.part(0, 32, inside.width, 290));
    drawButtons(inside.part(0, 368, inside.width, 24));
}

} // namespace korvo
