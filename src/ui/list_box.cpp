/*
 * Draws a scrolling list within one call per frame and reports what the user chose. The frame and
 * header are drawn first, then an ImGui child window provides the scrolling, and the caller's
 * DrawCell fills the rows in sight. The list doesn't change the selection: the caller stores the
 * choice and passes it in again, and followSelection then notices the difference and scrolls. For
 * that, the last subject and selection are remembered in the child window's storage.
 */
#include "ui/list_box.h"

#include "ui/widgets.h"

#include <algorithm>
#include <utility>

namespace korvo {
namespace {

constexpr float ROW_HEIGHT = 18;
constexpr float HEADER_HEIGHT = 20;
constexpr float CELL_MARGIN = 6;

Box cellOf(const ListBox& list, Box row, int column) {
    for (int before = 0; before < column; ++before)
        row = row.indented(list.columns[before].width);
    // The extra margin makes up for one of the two that inset removes. A column 100 wide gets text
    // from 6 to 100, and the next column's text starts at 106.
    if (column + 1 < std::ssize(list.columns))
        row.width = list.columns[column].width + CELL_MARGIN;
    return row.inset(CELL_MARGIN, 0);
}

/// Returns the room for the rows.
Box drawFrame(const ListBox& list) {
    fillBox(list.box, PANEL_COLOUR);
    outlineBox(list.box, EDGE_COLOUR);
    const Box inside = list.box.inset(1, 1);
    // Without columns the header has no height, and the rows get all the room.
    const Box header = inside.part(0, 0, inside.width, list.columns.empty() ? 0 : HEADER_HEIGHT);
    fillBox(header, CONTROL_COLOUR);
    for (int column = 0; column < std::ssize(list.columns); ++column)
        label(cellOf(list, header, column), list.columns[column].title);
    return inside.part(0, header.height, inside.width, inside.height - header.height);
}

/// Whether a value differs from the one that this list had in its last frame.
bool hasChanged(const char* what, int value) {
    int& last = *ImGui::GetStateStorage()->GetIntRef(ImGui::GetID(what));
    // The exchange stands first, so that the value is stored in any case. A window that appears
    // counts as changed, which brings the selection into sight when the list is shown again.
    return std::exchange(last, value) != value || ImGui::IsWindowAppearing();
}

void followSelection(const ListBox& list, float height) {
    const bool newSubject =
        hasChanged("subject", static_cast<int>(std::hash<std::string_view>()(list.subject)));
    // Asked even when the subject is new; otherwise the old selection would stay stored and pass
    // for a change one frame later.
    const bool newSelection = hasChanged("selected", list.selected);
    const float top = static_cast<float>(list.selected) * ROW_HEIGHT;
    if (newSubject)
        ImGui::SetScrollY(top + ROW_HEIGHT > height ? top - height / 2 : 0);
    else if (newSelection && list.selected >= 0)
        ImGui::SetScrollY(std::clamp(ImGui::GetScrollY(), top + ROW_HEIGHT - height, top));
}

std::optional<ListChoice> chooseByKey(const ListBox& list, float height) {
    const auto rows = static_cast<int>(list.rows);
    const auto page = static_cast<int>(height / ROW_HEIGHT);
    const std::initializer_list<std::pair<ImGuiKey, int>> steps = {
        {ImGuiKey_UpArrow, -1},    {ImGuiKey_DownArrow, 1}, {ImGuiKey_PageUp, -page},
        {ImGuiKey_PageDown, page}, {ImGuiKey_Home, -rows},  {ImGuiKey_End, rows}};
    for (const auto& [key, step] : steps) {
        // While a text field is in use, Home and End move its cursor; the other keys still move
        // the selection.
        const bool isFieldsKey =
            ImGui::GetIO().WantTextInput && (key == ImGuiKey_Home || key == ImGuiKey_End);
        if (!list.hasKeyboard || rows == 0 || isFieldsKey || !keyPressed(key))
            continue;
        // Home and End step by the whole length and are cut to the ends. Without a selection, -1,
        // both Up and Down lead to row 0. At an end the row stays the same and no choice is
        // reported.
        if (const int row = std::clamp(list.selected + step, 0, rows - 1); row != list.selected)
            return ListChoice{row};
    }
    return {};
}

/// True when the row is clicked.
bool drawRow(const ListBox& list, int row, Box box, const DrawCell& drawCell) {
    const bool over = mouseIsOver(box);
    const bool selected = row == list.selected;
    if (selected || over)
        fillBox(box, selected ? SELECTION_COLOUR : CONTROL_COLOUR);
    // Without columns the cell is still drawn once, over the whole row.
    for (int column = 0; column < std::max<i64>(std::ssize(list.columns), 1); ++column)
        drawCell(row, column, cellOf(list, box, column), selected ? WHITE : TEXT_COLOUR);
    return over && ImGui::IsMouseClicked(ImGuiMouseButton_Left);
}

std::optional<ListChoice> drawRows(const ListBox& list, Box room, const DrawCell& drawCell) {
    std::optional<ListChoice> choice;
    const float scroll = ImGui::GetScrollY();
    const float width = ImGui::GetContentRegionAvail().x;
    // Starts with the row that the upper edge cuts: a scroll of 50 gives row 2, drawn from 36 - 50
    // = -14 on.
    for (auto row = static_cast<int>(scroll / ROW_HEIGHT); std::cmp_less(row, list.rows); ++row) {
        const Box box = room.part(0, static_cast<float>(row) * ROW_HEIGHT - scroll, width, ROW_HEIGHT);
        if (box.y >= room.bottom())
            break;
        if (drawRow(list, row, box, drawCell))
            choice = {row, 2 - ImGui::GetMouseClickedCount(ImGuiMouseButton_Left) % 2};
    }
    return choice;
}

} // namespace

std::optional<ListChoice> listBox(const ListBox& list, const DrawCell& drawCell) {
    const Box room = drawFrame(list);
    if (list.rows == 0)
        label(room, list.hint, {DISABLED_COLOUR, Align::Centre});

    ImGui::SetCursorScreenPos(room.topLeft());
    // Only the rows in sight are drawn, so ImGui must be told the full height to know how far it
    // can scroll. It applies to the next window, hence before BeginChild.
    ImGui::SetNextWindowContentSize({0, static_cast<float>(list.rows) * ROW_HEIGHT});
    ImGui::BeginChild(list.box.name().c_str(), room.size(), false, ImGuiWindowFlags_NoNav);
    sharpenEdges();
    // Must be inside the child window, whose scroll position and storage it uses.
    followSelection(list, room.height);
    const std::optional<ListChoice> clicked = drawRows(list, room, drawCell);
    ImGui::EndChild();
    return clicked ? clicked : chooseByKey(list, room.height);
}

} // namespace korvo
