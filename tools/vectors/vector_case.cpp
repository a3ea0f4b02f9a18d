/*
 * Reads test vectors from text files and hands each case, or the reason there is none, to a
 * visitor. Small stream helpers split a line at its bars, and one bad line does not stop the rest
 * of the file. Memory is kept as words at even addresses, and the lookups bring any 32-bit address
 * into that form first.
 */
#include "vectors/vector_case.h"

#include "base/bits.h"
#include "base/text.h"
#include "cpu/cpu.h"

#include <fstream>
#include <set>
#include <sstream>

namespace korvo {
namespace {

// Drops the bits above the address bus and the lowest one: $FF001235 becomes $001234.
constexpr u32 WORD_ADDRESS_MASK = ADDRESS_MASK & ~1u;

/// Takes the character if it is the next one that is not blank.
bool take(std::istream& in, char expected) {
    return (in >> std::ws).peek() == expected && in.ignore();
}

bool atFieldEnd(std::istream& in) {
    return in.eof() || (in >> std::ws).eof() || in.peek() == '|';
}

/// Reads "| registers | memory".
bool parseState(std::istream& in, VectorState& state) {
    if (!take(in, '|'))
        return false;
    // A bad number is not checked for here: it fails the stream, and then the next take() cannot
    // match.
    for (u32& value : state.registers)
        in >> value;
    if (!take(in, '|'))
        return false;
    while (!atFieldEnd(in)) {
        u32 address = 0;
        // A word above FFFF fails the stream as well. An address listed twice keeps its last word.
        if (!(in >> address) || !take(in, '=') || !(in >> state.memory[address & WORD_ADDRESS_MASK]))
            return false;
    }
    return true;
}

Result<VectorCase> parseCase(const std::string& line) {
    std::istringstream in(line);
    VectorCase parsed;
    in >> parsed.cycles >> std::hex;
    // The cycles were read before the switch to hexadecimal. Requiring the end of the line here
    // rejects a further field.
    if (!parseState(in, parsed.before) || !parseState(in, parsed.after) || !in.eof())
        return Failure{"not a case"};
    return parsed;
}

void visitFile(const Path& path, const VectorVisitor& visit) {
    std::ifstream file(path);
    std::string line;
    // Blank lines are skipped but still counted, so the number matches an editor's.
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.find_first_not_of(" \t\r") != std::string::npos)
            visit(formatText("%s:%d", path.filename().c_str(), number), parseCase(line));
    }
    // Reading that stops short of the end covers a file that did not open as well as an error
    // midway.
    if (!file.eof())
        visit(path.filename(), Failure{"cannot be read"});
}

} // namespace

u16 VectorState::word(u32 address) const {
    const auto found = memory.find(address & WORD_ADDRESS_MASK);
    return found == memory.end() ? 0 : found->second;
}

u8 VectorState::byte(u32 address) const {
    // The 68000 keeps the high byte of a word at the even address.
    return address % 2 == 0 ? highByte(word(address)) : lowByte(word(address));
}

bool VectorState::isSupervisor() const {
    return registers[SR] & SR_SUPERVISOR;
}

u32 VectorState::addressRegister(unsigned number) const {
    // Register 7 is SSP in supervisor mode; otherwise A0 + 7 is 15, which is USP.
    return registers[number == 7 && isSupervisor() ? unsigned{SSP} : A0 + number];
}

void forEachVectorCase(const Path& folder, const VectorVisitor& visit) {
    // The set puts the files in order, since a directory is listed in no particular one.
    std::set<Path> files;
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code noFolder;
    for (const auto& entry : std::filesystem::directory_iterator(folder, noFolder)) {
        if (entry.path().extension() == ".txt")
            files.insert(entry.path());
    }
    for (const Path& path : files)
        visitFile(path, visit);
}

} // namespace korvo
