// The two places where settings are kept. Both are text files of [sections] and key=value lines, whose names
// match without regard to case.

#pragma once

#include "base/file.h"

#include <map>
#include <optional>
#include <string>

namespace korvo {

/// Used as open(), then openSection() ... closeSection() for each section, then close(). What is missing, or
/// could not be opened, reads as the default.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    /// False when there is no file to read.
    bool open(const Path& location);
    /// Replaces the file if a section was opened for writing. Everything else in it stays as it was.
    Status close();

    /// Writing starts from an empty section.
    void openSection(std::string_view name, bool forWrite);
    void closeSection();

    i32 readInt(std::string_view key, i32 fallback) const;
    /// Empty also for a text of more than `longest` characters: the start of a path is another path.
    std::string readString(std::string_view key, std::size_t longest) const;
    void writeInt(std::string_view key, i32 value);
    /// Leaves out a text with a line break, which would be read back as more keys.
    void writeString(std::string_view key, std::string_view text);

protected:
    virtual std::optional<i32> decodeInt(std::string_view value) const = 0;
    virtual std::string encodeString(std::string_view text) const = 0;

private:
    struct NoCase {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };

    struct Section {
        std::string name; ///< Empty for what comes before the first heading.
        std::string text; ///< All of it as it stands in the file, with the heading.
    };

    void writeLine(std::string_view key, std::string_view value);

    Path location_;
    Status unreadable_; ///< Why a file that is there could not be read, and so must not be replaced.
    std::vector<Section> sections_;
    bool changed_ = false;

    std::map<std::string, std::string, NoCase> values_; ///< Of the section open for reading.
    Section* written_ = nullptr;                        ///< The section open for writing.
};

/// Korvo.ini, in the working directory. A value is whatever its reader takes it for.
class IniSettingsStore : public SettingsStore {
    std::optional<i32> decodeInt(std::string_view value) const override;
    std::string encodeString(std::string_view text) const override;
};

/// The user's own copy, for working directories without a Korvo.ini. Values have types: a text stands in
/// quotes, and is never taken for a number.
class RegistrySettingsStore : public SettingsStore {
    std::optional<i32> decodeInt(std::string_view value) const override;
    std::string encodeString(std::string_view text) const override;
};

} // namespace korvo
