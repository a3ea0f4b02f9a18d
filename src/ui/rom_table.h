// The machine's ROM list as the options page shows it: a row for each image, decoded from its header.

#pragma once

#include "base/types.h"

#include <array>
#include <string>

namespace korvo {

/// File name, type, base, version, date, country and whether it is active.
inline constexpr std::size_t ROM_COLUMNS = 7;

struct RomRow {
    i32 id = 0;
    std::array<std::string, ROM_COLUMNS> texts;
};

struct RomTable {
    std::vector<RomRow> rows; ///< By file name.
    int selected = -1;
};

inline RomTable romTable;

void romTableOpen();

/// Lets the user choose a file, and adds it.
void romTableBrowse();
/// These two work on the selected row.
void romTableDelete();
/// Makes a cold reset. A TOS that cannot be loaded leaves the machine and the list as they were. The file
/// of an entry that was unreadable is read again first.
void romTableSetActive();

} // namespace korvo
