// The TOS and cartridge images that the user has made known. At most one of each class is active.

#pragma once

#include "base/result.h"
#include "base/types.h"

#include <array>
#include <optional>

namespace korvo {

inline constexpr std::size_t MAX_ROM_PATH = 255;

/// Unreadable is a listed file that could not be read, or was of no known kind, when the list was read.
enum class RomKind { Tos, Diagnostic, Application, Unreadable };
enum class RomClass { Tos, Cartridge };

struct RomEntry {
    i32 id = 0; ///< Unique within a run, and meaningless in the next.
    RomKind kind = RomKind::Tos;
    bool active = false;
    std::string path;
    std::array<u8, 64> header{}; ///< The start of the file, padded with zeros.
    std::string problem;         ///< Why an unreadable entry is so.

    /// An unreadable entry belongs to neither class, so it is never found as the active TOS or cartridge.
    std::optional<RomClass> romClass() const {
        if (kind == RomKind::Unreadable)
            return {};
        return kind == RomKind::Tos ? RomClass::Tos : RomClass::Cartridge;
    }
};

struct RomList {
    std::vector<RomEntry> entries; ///< The newest first.
    i32 nextId = 0;
};

inline RomList romList;

/// Gives the new entry's id. Refuses a path that is listed or too long, and a file of no known kind.
Result<i32> romListAdd(const std::string& path);
/// As the settings bring an entry back: one whose file has gone or has changed is kept, with its mark, as
/// unreadable, so that the user's list is not lost. Ignores an empty path and one that is listed.
void romListRestore(const std::string& path, bool active);
/// Reads an unreadable entry's file again, which may since have come back. Does nothing to any other entry.
Status romListReread(i32 id);
void romListRemove(i32 id);

/// Makes a TOS the active one; toggles a cartridge, and deactivates the others. An unknown id deactivates
/// every cartridge; an unreadable entry's id changes nothing.
void romListSetActive(i32 id);

/// These three give null when there is no such entry. An entry lasts until the next addition or removal.
const RomEntry* romListFind(i32 id);
const RomEntry* romListFindPath(std::string_view path);
const RomEntry* romListFindActive(RomClass romClass);

} // namespace korvo
