/*
 * Draws the disk page anew in each frame and acts on the input as it goes. The lists, buttons and
 * boxes report a choice or a click, which is passed straight to the diskPage functions, to
 * treeToggle or resetMachine, or into the settings. The tree comes before the images, so a newly
 * selected folder already shows its images in the same frame. diskPage.treeHasKeyboard decides
 * which of the two lists the keys move, and a choice in either list claims them for it.
 */
#include "base/settings.h"
#include "disk/disk_image.h"
#include "machine/control.h"
#include "ui/captions.h"
#include "ui/disk_page.h"
#include "ui/list_box.h"
#include "ui/widgets.h"

#include <algorithm>

namespace korvo {
namespace {

constexpr Box TREE = PAGE.at(5, 25, 240, 265);
constexpr Box IMAGES = PAGE.at(255, 25, 125, 265);
constexpr Box FLOPPY = PAGE.at(390, 26, 0, 0).part(0, 0, 200, 209);
constexpr Box DRIVE = PAGE.at(386, 157, 143, 170);
constexpr Box FOOT = PAGE.at(5, 295, 375, 32);

// A single column is also the last one, so it fills the list whatever its width. Having a column
// is what gives the list its header.
constexpr std::array<Column, 1> imageColumns = {{{"Filename", 150}}};

constexpr float TREE_INDENT = 16;
/// A deep tree is squeezed into this width, which leaves the rest to the names.
constexpr float MAX_TREE_INDENTS = 176;
constexpr float FIELD_HEIGHT = 15;

/// Where an item's expand button, icon and name go.
Box indentedItem(int item, Box row, float indent) {
    // Depth 0 gives -4, which takes back part of the margin that the list leaves inside a cell.
    return row.indented(static_cast<float>(diskPage.tree.items[item].depth) * indent - 4);
}

/// True when the mouse is over the item's expand button.
bool drawTreeItem(const TreeItem& item, Box box, Colour text) {
    const Box expander = box.part(0, 0, TREE_INDENT, box.height);
    // An item without children has no button, so a click in that place counts as one on the row.
    const bool overExpander = item.hasChildren && mouseIsOver(expander);
    if (item.hasChildren)
        drawIcon(item.expanded ? Icon::Down : Icon::Right, expander.centred(14, 14),
                 overExpander ? WHITE : MUTED_COLOUR);
    iconLabel(box.indented(TREE_INDENT), item.isArchive ? Icon::Archive : Icon::Folder, item.name, text);
    return overExpander;
}

// Right expands a folded item and Left folds an expanded one. Right on an item without children
// reads its folder again, which may have filled since.
void toggleByKey(FolderTree& tree) {
    if (diskPage.treeHasKeyboard && tree.selected >= 0 &&
        keyPressed(tree.items[tree.selected].expanded ? ImGuiKey_LeftArrow : ImGuiKey_RightArrow))
        treeToggle(tree, tree.selected);
}

void drawTree() {
    FolderTree& tree = diskPage.tree;
    // There must be at least one item, or this dereferences the end. treeOpen sees to that by
    // adding "/", so diskPageOpen has to come before the first drawing.
    const int deepest = std::ranges::max_element(tree.items, {}, &TreeItem::depth)->depth;
    // Down to depth 10 the indent stays at 16, as 176 / 11 = 16. With items at depth 21 it is 176
    // / 22 = 8.
    const float indent = std::min(TREE_INDENT, MAX_TREE_INDENTS / static_cast<float>(deepest + 1));
    int expanderUnderMouse = -1;
    const std::optional<ListChoice> choice =
        listBox({.box = TREE,
                 .rows = tree.items.size(),
                 .selected = tree.selected,
                 .hasKeyboard = diskPage.treeHasKeyboard},
                [&](int item, int /*column*/, Box cell, Colour text) {
                    // Only noted here and acted on after listBox has returned, since toggling
                    // would change the items while their rows are being drawn.
                    if (drawTreeItem(tree.items[item], indentedItem(item, cell, indent), text))
                        expanderUnderMouse = item;
                });
    if (!choice)
        return toggleByKey(tree);

    diskPage.treeHasKeyboard = true;
    // A key comes with 0 clicks, so a mouse that happens to rest on an expand button doesn't turn
    // a move of the selection into a toggle. A double click on a name selects with its first click
    // and toggles with its second.
    if (choice->clicks == 2 || (choice->clicks > 0 && choice->row == expanderUnderMouse))
        treeToggle(tree, choice->row);
    else
        diskPageSelectFolder(choice->row);
}

void drawImages() {
    const std::optional<ListChoice> choice =
        listBox({.box = IMAGES,
                 .rows = diskPage.images.size(),
                 .selected = diskPage.selectedImage,
                 .columns = imageColumns,
                 .subject = settings.Directory,
                 .hasKeyboard = !diskPage.treeHasKeyboard,
                 .hint = diskPage.tree.selected >= 0 ? "No disk images here" : ""},
                [](int image, int /*column*/, Box cell, Colour text) {
                    label(cell, diskPage.images[image], {text});
                });
    if (choice) {
        diskPage.treeHasKeyboard = false;
        // Keys lead here as well as clicks, so walking through the list probes the images on the
        // way, and inserts them if AutoInsertDiskA is set.
        diskPageClickImage(choice->row);
    }
}

void field(Box box, const char* name, std::string_view value) {
    label(box, name, {MUTED_COLOUR});
    // The value gets what the name leaves of the line, less a gap of 5, and is set against the
    // right edge.
    label(box.indented(textSize(name).x + 5), value, {.align = Align::Right});
}

void drawInformation(Box box) {
    const DiskInformation& info = diskPage.information;
    const std::initializer_list<std::pair<const char*, std::string_view>> fields = {
        {"Filename :", info.filename},
        {"File Size :", info.fileSize},
        {"File Format :", info.fileFormat},
        {"Tracks :", info.tracks},
        {"Sectors :", info.sectors},
        {"Sides :", info.sides},
        {"Capacity :", ""},
        {"Compression :", info.compression},
        {"Write Flush :", info.writeFlush}};
    // The box has no height of its own; the rows run on downwards. Title and nine fields take 10 *
    // 15 = 150 units from 50 on, which ends at 200, just above the reset buttons at 207. One more
    // field would run into them.
    Rows rows(box, FIELD_HEIGHT);
    label(rows.next(), "Disk Information :", {.font = Font::Bold});
    for (const auto& [name, value] : fields)
        field(rows.next(), name, value);
}

void drawDrive() {
    const std::string name = driveA.loaded ? fileNameOf(driveA.path) : "";
    drawFloppy(FLOPPY, driveA.loaded, name);
    // An empty drive shows the box unticked, whatever the setting holds; the setting itself is
    // kept for the next disk.
    const bool isProtected = driveA.loaded && settings.FloppyAProtected;
    const Box protection = PAGE.at(512, 31, 8, 8);
    if (checkBox(protection, "", isProtected, driveA.loaded))
        settings.FloppyAProtected = !isProtected;
    tooltip(protection, "Write protection");

    field(DRIVE.part(0, 0, DRIVE.width, FIELD_HEIGHT), "Image :", name);
    // Two halves and the gap fill the width: 143 / 2 - 3 = 68.5, and 68.5 + 6 + 68.5 = 143.
    const Box half = DRIVE.part(0, 20, DRIVE.width / 2 - 3, 22);
    // Inserts the image clicked last, even if another folder has been selected since; before any
    // click it does nothing.
    if (button(half, "Insert"))
        diskPageInsertSelected();
    if (button(half.part(half.width + 6, 0, half.width, half.height), "Eject"))
        diskPageEject();
}

void drawResets(Box box) {
    if (button(box.part(0, 0, box.width, 22), "Cold Reset ( Shift F11 )"))
        resetMachine(true);
    if (button(box.part(0, 26, box.width, 22), "Warm Reset ( F11 )"))
        resetMachine(false);
    label(box.part(0, 51, box.width, FIELD_HEIGHT), "Return to menu when running: F12",
          {MUTED_COLOUR, Align::Centre});
}

void drawFoot() {
    // diskPageClickImage reads the first of these settings, putIntoEmptyDrive the second.
    settingBox(FOOT.part(0, 0, 230, 20), "Auto-insert image in drive A:", settings.AutoInsertDiskA);
    settingBox(FOOT.part(230, 0, 230, 20), "Ask RESET when inserting disk", settings.AutoAskReset);
    label(FOOT.part(0, 32, 120, 16), versionText, {MUTED_COLOUR});
}

} // namespace

void diskPageDraw() {
    // The titles stand above their lists: 24 units high from -28 on, they end 4 units short of the
    // list's edge.
    iconLabel(TREE.part(0, -28, IMAGES.x - TREE.x, 24), Icon::Folder,
              "Select the directory containing disk images ( *.st *.msa etc.)");
    iconLabel(IMAGES.part(0, -28, IMAGES.width, 24), Icon::Floppy, "ATARI Floppy image");
    // Comes before the lists, so that both see the new owner of the keyboard in this frame and a
    // key never moves the two at once.
    if (keyPressed(ImGuiKey_Tab))
        diskPage.treeHasKeyboard = !diskPage.treeHasKeyboard;
    drawTree();
    drawImages();
    drawDrive();
    drawInformation(DRIVE.part(0, 50, DRIVE.width, 0));
    drawResets(DRIVE.part(0, 207, DRIVE.width, 0));
    drawFoot();
}

} // namespace korvo
