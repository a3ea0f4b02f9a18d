/*
 * Keeps the list of known ROM images, tells their kind from the first four bytes of the file, and
 * marks which are in use. A new path must pass checkListable and readHeader before insertEntry
 * puts it in front with a fresh id. A restored path whose file fails goes in as Unreadable, and
 * romListReread can later turn it into a normal entry. Additions shift the other entries, so
 * callers name an entry by its id and not by its position.
 */
#include "machine/rom_list.h"

#include "base/byte_stream.h"
#include "base/file.h"
#include "base/text.h"

#include <algorithm>
#include <utility>

namespace korvo {
namespace {

/// A TOS starts with a branch over its header, which has had two sizes.
constexpr u16 TOS_BRANCH = 0x602E;
// In both words $60 is the 68000's BRA and the low byte its distance from the next word: $1E lands
// at 2 + 30 = 32, and $2E at 2 + 46 = 48.
constexpr u16 EARLY_TOS_BRANCH = 0x601E;
constexpr u32 DIAGNOSTIC_MAGIC = 0xFA52'235F;
constexpr u32 APPLICATION_MAGIC = 0xABCD'EF42;

std::optional<RomKind> kindOf(ByteSpan header) {
    const u32 magic = ByteReader(header).be32();
    if (highWord(magic) == TOS_BRANCH || highWord(magic) == EARLY_TOS_BRANCH)
        return RomKind::Tos;
    if (magic == DIAGNOSTIC_MAGIC)
        return RomKind::Diagnostic;
    if (magic == APPLICATION_MAGIC)
        return RomKind::Application;
    return {};
}

const RomEntry* findEntry(const auto& matches) {
    const auto entry = std::ranges::find_if(romList.entries, matches);
    return entry == romList.entries.end() ? nullptr : &*entry;
}

/// Fills the entry's header and kind from its file.
Status readHeader(RomEntry& entry) {
    const Result<Bytes> start = readFile(entry.path, entry.header.size());
    if (!start)
        return start.failure();
    // Cleared first, so that a short file leaves zeros and not old bytes behind it. An empty file
    // thus gives a magic of 0, which is no known kind.
    entry.header = {};
    std::ranges::copy(*start, entry.header.begin());
    const std::optional<RomKind> kind = kindOf(entry.header);
    if (!kind)
        return Failure{entry.path + " is neither a TOS nor a cartridge image."};
    entry.kind = *kind;
    entry.problem.clear();
    return {};
}

/// What refuses a path whatever its file holds.
Status checkListable(const std::string& path) {
    if (path.size() > MAX_ROM_PATH)
        return Failure{formatText("The path of a ROM image can have at most %zu characters.", MAX_ROM_PATH)};
    // The search ignores case, so a path that differs only in its capitals counts as listed.
    if (romListFindPath(path))
        return Failure{path + " is already in the list."};
    return {};
}

i32 insertEntry(RomEntry entry) {
    entry.id = romList.nextId++;
    romList.entries.insert(romList.entries.begin(), std::move(entry));
    return romList.entries.front().id;
}

} // namespace

Result<i32> romListAdd(const std::string& path) {
    if (const Status listable = checkListable(path); !listable)
        return listable.failure();
    RomEntry entry;
    entry.path = path;
    if (const Status read = readHeader(entry); !read)
        return read.failure();
    return insertEntry(std::move(entry));
}

void romListRestore(const std::string& path, bool active) {
    if (path.empty() || !checkListable(path))
        return;
    RomEntry entry;
    entry.path = path;
    if (const Status read = readHeader(entry); !read) {
        insertEntry({.kind = RomKind::Unreadable, .active = active, .path = path, .problem = read.reason()});
        return;
    }
    // Goes in inactive, so that the toggle in romListSetActive turns a cartridge on, and any other
    // active entry of its class off.
    const i32 id = insertEntry(std::move(entry));
    if (active)
        romListSetActive(id);
}

Status romListReread(i32 id) {
    const auto entry = std::ranges::find(romList.entries, id, &RomEntry::id);
    if (entry == romList.entries.end() || entry->kind != RomKind::Unreadable)
        return {};
    // readHeader overwrites the header before it knows the kind, so it works on a copy. A failure
    // then changes only the listed entry's reason.
    RomEntry again = *entry;
    Status read = readHeader(again);
    if (!read) {
        entry->problem = read.reason();
        return read;
    }
    // Its Active mark dates from before the file went away; a choice made since then stands.
    again.active = again.active && !romListFindActive(*again.romClass());
    *entry = again;
    return read;
}

void romListRemove(i32 id) {
    std::erase_if(romList.entries, [id](const RomEntry& entry) { return entry.id == id; });
}

void romListSetActive(i32 id) {
    const RomEntry* target = romListFind(id);
    // An unknown id counts as a cartridge's; no entry matches it, so the loop switches them all
    // off.
    const std::optional<RomClass> romClass = target ? target->romClass() : RomClass::Cartridge;
    // With cartridge 3 active, choosing 5 clears 3 and sets 5, and choosing 5 again clears it. A
    // TOS chosen twice stays active.
    for (RomEntry& entry : romList.entries)
        if (romClass && entry.romClass() == romClass)
            entry.active = entry.id == id && (romClass == RomClass::Tos || !entry.active);
}

const RomEntry* romListFind(i32 id) {
    return findEntry([id](const RomEntry& entry) { return entry.id == id; });
}

const RomEntry* romListFindPath(std::string_view path) {
    return findEntry([path](const RomEntry& entry) { return equalsNoCase(entry.path, path); });
}

const RomEntry* romListFindActive(RomClass romClass) {
    return findEntry(
        [romClass](const RomEntry& entry) { return entry.active && entry.romClass() == romClass; });
}

} // namespace korvo
