/*
 * Keeps the list of ROM images that the options page shows, and carries out its Add, Delete and
 * Set Active buttons. romList holds the entries; romTable holds only their texts and ids, sorted
 * by name, and is rebuilt from it by refill. The two differ in order, so a row leads to its entry
 * by id and not by position. Adding goes through the file browser, which is given addRom to call
 * with the chosen path.
 */
#include "ui/rom_table.h"

#include "base/byte_stream.h"
#include "base/text.h"
#include "machine/control.h"
#include "machine/memory_maps.h"
#include "machine/rom_list.h"
#include "machine/tos.h"
#include "ui/captions.h"
#include "ui/dialogs.h"
#include "ui/file_browser.h"

#include <algorithm>

namespace korvo {
namespace {

// Unscoped, so that the offsets can index the header as they are.
enum TosHeaderOffset : std::size_t {
    VERSION = 2,
    BASE = 8,
    DATE = 24,          ///< Month, day and the year's two halves, in packed decimal.
    CONFIGURATION = 28, ///< Bit 0 for PAL, and the country above it.
};

constexpr u16 TOS_1_00 = 0x0100;

constexpr std::array romKindNames = {"TOS ROM", "Diagnostic", "Application", "Unreadable"};
constexpr std::array tosCountryNames = {"USA",
                                        "Germany",
                                        "France",
                                        "United Kingdom",
                                        "Spain",
                                        "Italy",
                                        "Sweden",
                                        "Switzerland - French)",
                                        "Switzerland - German)",
                                        "Turkey",
                                        "Finland",
                                        "Norway",
                                        "Denmark",
                                        "Saudi Arabia",
                                        "Holland",
                                        "Czechoslovakia",
                                        "Hungary"};

std::string countryText(u16 configuration) {
    const std::size_t country = configuration >> 1;
    // Bit 0 is split off: 3 means country 1 and PAL, so Germany (PAL). The 17 names cover
    // countries 0 to 16, and a larger number gives Unknown.
    return formatText("%s (%s)", country < tosCountryNames.size() ? tosCountryNames[country] : "Unknown",
                      configuration & 1 ? "PAL" : "NTSC");
}

RomRow describe(const RomEntry& entry) {
    const std::string name = fileNameOf(entry.path);
    // The names must follow the order of RomKind.
    const char* kind = romKindNames[static_cast<int>(entry.kind)];
    const char* active = entry.active ? "Yes" : "";
    if (entry.kind == RomKind::Unreadable)
        return {entry.id, {name, kind, "", "", "", "", active}};
    if (entry.kind != RomKind::Tos)
        return {entry.id, {name, kind, formatText("$%X", CARTRIDGE_ADDRESS), "", "", "", active}};

    const auto& header = entry.header;
    // Packed decimal reads as decimal when printed in hex: the date bytes 04 22 19 87 become
    // 22/4/1987, and the version bytes 01 04 become 1.4.
    return {entry.id,
            {name, kind, formatText("$%X", ByteReader(header).seek(BASE).be32()),
             formatText("%X.%X", header[VERSION], header[VERSION + 1]),
             formatText("%X/%X/%X%02X", header[DATE + 1], header[DATE], header[DATE + 2], header[DATE + 3]),
             countryText(ByteReader(header).seek(CONFIGURATION).be16()), active}};
}

/// Rebuilds the rows, and selects that of an entry if it has one.
void refill(std::optional<i32> selectedId = {}) {
    romTable = {};
    std::vector<RomRow>& rows = romTable.rows;
    std::ranges::transform(romList.entries, std::back_inserter(rows), describe);
    // The search for the selected row has to wait for this, since sorting decides the row numbers.
    std::ranges::stable_sort(rows, lessNoCase, [](const RomRow& row) { return row.texts.front(); });
    for (int row = 0; row < std::ssize(rows); ++row)
        if (rows[row].id == selectedId)
            romTable.selected = row;
}

void addRom(const std::string& path) {
    const Result<i32> id = romListAdd(path);
    if (!id)
        return showMessage(MessageKind::Error, "Can't add ROM...", id.reason());
    // Selects the new row, so that Set Active can be clicked straight away.
    refill(*id);
    if (ByteReader(romListFind(*id)->header).seek(VERSION).be16() != TOS_1_00)
        showMessage(
            MessageKind::Warning, "TOS Warning !",
            "Korvo prefer TOS 1.00 version. If you encounter problems, please use a TOS 1.00 instead.");
    showMessage(MessageKind::Warning, "Note",
                "Don't forget to activate the new ROM by clicking on the Set-Active button");
}

} // namespace

void romTableOpen() {
    refill();
}

void romTableBrowse() {
    browserOpen("Add a ROM image", addRom);
}

void romTableDelete() {
    if (romTable.selected < 0)
        return;
    romListRemove(romTable.rows[romTable.selected].id);
    refill();
}

void romTableSetActive() {
    if (romTable.selected < 0)
        return showMessage(MessageKind::Warning, "Note",
                           "Please select a line in the ROM-List before clicking on the SET-Active button.");
    const i32 id = romTable.rows[romTable.selected].id;
    // The file may have changed since it was listed, so it is read again before its kind is looked
    // at.
    if (const Status read = romListReread(id); !read)
        return showMessage(MessageKind::Error, "Can't load ROM...", read.reason());
    const RomEntry& entry = *romListFind(id);
    if (entry.kind == RomKind::Tos) {
        const Result<TosImage> image = tosRead(entry.path);
        if (!image)
            return showMessage(MessageKind::Error, "Can't load TOS...", image.reason());
        tosInstall(*image);
    }
    // Each failure above returns before this point, so a ROM that can't be read neither resets the
    // machine nor becomes active.
    resetMachine(true);
    romListSetActive(entry.id);
    // Brings the Active column up to date and, by id, keeps the row selected.
    refill(entry.id);
}

} // namespace korvo
