// A list that scrolls. Only the rows in sight are drawn, so its length costs nothing.

#pragma once

#include "ui/canvas.h"

#include <functional>

namespace korvo {

struct Column {
    const char* title;
    float width; ///< The last column takes whatever is left.
};

struct ListBox {
    Box box;
    std::size_t rows = 0;
    int selected = -1; ///< Is scrolled into sight when it changes.
    std::span<const Column> columns{};
    /// Names what is listed. When it changes, the list starts from the top.
    std::string_view subject{};
    /// Whether the arrow, page, Home and End keys move the selection.
    bool hasKeyboard = false;
    /// Shown in place of no rows.
    std::string_view hint{};
};

struct ListChoice {
    int row = 0;
    int clicks = 0; ///< 2 for a double click, 0 for a key.
};

using DrawCell = std::function<void(int row, int column, Box cell, Colour text)>;

/// The row that the user clicked or moved to. A list without columns has one cell to a row.
std::optional<ListChoice> listBox(const ListBox& list, const DrawCell& drawCell);

} // namespace korvo
