/*
 * Keeps a settings file as a list of sections, each with its raw text, so that sections nobody
 * writes go back unchanged. Opening a section for reading parses its lines into `values_`; opening
 * it for writing empties its text, and the write calls then append lines to it. close() joins the
 * sections and replaces the file in one go. The derived stores differ only in how they decode
 * numbers and encode texts.
 */
#include "app/settings_store.h"

#include "base/byte_stream.h"
#include "base/text.h"

#include <algorithm>
#include <charconv>

namespace korvo {
namespace {

constexpr std::size_t MAX_FILE_SIZE = 0x40'0000;
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    text.remove_prefix(std::min(text.find_first_not_of(blanks), text.size()));
    // For a text of blanks alone, npos + 1 wraps to 0 and the result is empty.
    return text.substr(0, text.find_last_not_of(blanks) + 1);
}

std::string_view unquoted(std::string_view value) {
    // The size check keeps a lone quote from counting as both ends of a pair.
    const bool inQuotes = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    return inQuotes ? value.substr(1, value.size() - 2) : value;
}

std::string inQuotes(std::string_view text) {
    return '"' + std::string(text) + '"';
}

/// Takes the first line, with its end, off the text.
std::string_view takeLine(std::string_view& text) {
    // In "a=1\nb=2" the break is at 3, so four characters are taken. Without a break, the minimum
    // picks the last character and the whole text is taken.
    const std::string_view line = text.substr(0, std::min(text.find('\n'), text.size() - 1) + 1);
    text.remove_prefix(line.size());
    return line;
}

std::optional<std::string_view> headingOf(std::string_view line) {
    // A byte order mark before the first heading would otherwise hide its bracket.
    line = trimmed(line.substr(line.starts_with(BYTE_ORDER_MARK) ? BYTE_ORDER_MARK.size() : 0));
    if (!line.starts_with('['))
        return {};
    // "[ROMS]" has its bracket at 5, so four characters are taken. If the bracket is missing, the
    // rest of the line is the name.
    return trimmed(line.substr(1, line.find(']') - 1));
}

/// Nothing unless the text begins with a decimal number that fits.
std::optional<i32> leadingNumber(std::string_view text) {
    i32 number = 0;
    // Parsing stops at the first character that does not fit: "12abc" gives 12.
    if (std::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc{})
        return {};
    return number;
}

} // namespace

bool SettingsStore::NoCase::operator()(std::string_view a, std::string_view b) const {
    return lessNoCase(a, b);
}

bool SettingsStore::open(const Path& location) {
    location_ = location;
    // The nameless first section takes the lines before any heading, and makes sections_.back()
    // valid from the first line on.
    sections_.assign(1, {});
    // The read stops at the limit, so contents of just that size may have been cut short and are
    // refused.
    Result<Bytes> contents = readFile(location, MAX_FILE_SIZE);
    if (contents && contents->size() == MAX_FILE_SIZE)
        contents = Failure{formatText("%s is too large to be a settings file.", location.c_str())};
    if (!contents) {
        // A file that is not there is no error: close() may create it.
        if (std::error_code ignored; std::filesystem::exists(location, ignored))
            unreadable_ = contents.failure();
        return false;
    }

    for (std::string_view rest = ByteReader(*contents).text(contents->size()); !rest.empty();) {
        const std::string_view line = takeLine(rest);
        if (const auto heading = headingOf(line))
            sections_.push_back({std::string(*heading), {}});
        // A last line without a break gets one, so that a section added later starts on its own
        // line.
        sections_.back().text.append(line).append(line.ends_with('\n') ? "" : "\n");
    }
    return true;
}

Status SettingsStore::close() {
    if (!changed_)
        return {};
    if (!unreadable_)
        return unreadable_;
    ByteWriter out;
    for (const Section& section : sections_)
        out.text(section.text);
    return replaceFile(location_, out.data());
}

void SettingsStore::openSection(std::string_view name, bool forWrite) {
    // If a name occurs twice, the first section is used. A missing one is added with no text,
    // which adds nothing to the file unless it is written.
    auto section =
        std::ranges::find_if(sections_, [&](const Section& s) { return equalsNoCase(s.name, name); });
    if (section == sections_.end())
        section = sections_.insert(section, {std::string(name), {}});
    if (forWrite) {
        changed_ = true;
        // Points into sections_, so it holds only until another section is inserted.
        written_ = &*section;
        written_->text.assign(1, '[').append(name).append("]\n");
        return;
    }
    for (std::string_view rest = section->text; !rest.empty();) {
        const std::string_view line = takeLine(rest);
        // Splits at the first equals sign, so a path may contain others. A key that occurs twice
        // keeps its first value, as emplace() does not overwrite.
        if (const std::size_t equals = line.find('='); equals != std::string_view::npos)
            values_.emplace(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
    }
}

void SettingsStore::closeSection() {
    // Left in place, these values would win over equal keys of the next section.
    values_.clear();
    written_ = nullptr;
}

i32 SettingsStore::readInt(std::string_view key, i32 fallback) const {
    const auto found = values_.find(key);
    return found == values_.end() ? fallback : decodeInt(found->second).value_or(fallback);
}

std::string SettingsStore::readString(std::string_view key, std::size_t longest) const {
    const auto found = values_.find(key);
    const std::string_view text = found == values_.end() ? "" : unquoted(found->second);
    // The length is checked without the quotes but before the cut at a null character.
    return std::string(text.size() <= longest ? text.substr(0, text.find('\0')) : "");
}

void SettingsStore::writeInt(std::string_view key, i32 value) {
    writeLine(key, std::to_string(value));
}

void SettingsStore::writeString(std::string_view key, std::string_view text) {
    // The section was emptied on opening, so a text left out here reads back as empty.
    if (text.find_first_of("\r\n") == std::string_view::npos)
        writeLine(key, encodeString(text));
}

void SettingsStore::writeLine(std::string_view key, std::string_view value) {
    written_->text.append(key).append("=").append(value).append("\n");
}

std::optional<i32> IniSettingsStore::decodeInt(std::string_view value) const {
    if (value.empty())
        return {};
    // An empty value gives the fallback, but one that is no number gives 0. Quoted numbers count.
    return leadingNumber(unquoted(value)).value_or(0);
}

/// Quotes only what would otherwise lose its outer blanks or quotes.
std::string IniSettingsStore::encodeString(std::string_view text) const {
    // A text that is itself in quotes gets a second pair, of which reading strips only the outer
    // one.
    return unquoted(trimmed(text)) == text ? std::string(text) : inQuotes(text);
}

std::optional<i32> RegistrySettingsStore::decodeInt(std::string_view value) const {
    return leadingNumber(value);
}

std::string RegistrySettingsStore::encodeString(std::string_view text) const {
    return inQuotes(text);
}

} // namespace korvo
