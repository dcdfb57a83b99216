// Ini files as Windows reads and writes them: "[section]" headings and "key=value" lines,
// section and key names compared ignoring letter case, values taken without surrounding blanks
// and without one pair of enclosing quotes, no escapes. Writing keeps every other line as it
// was, replaces a key's line in place or adds it at the end of its section; a value the reader
// would trim or unquote (blanks at an end, a pair of quotes around it) is written inside double
// quotes, so it reads back as it was. A line break cannot be kept: see readsBack.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runeslate {

class IniFile {
public:
    IniFile() = default;
    // Reads the file; a missing file gives an empty ini. Throws IoError when it cannot be read.
    static IniFile load(const std::filesystem::path& path);
    static IniFile parse(std::string_view text);

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    // The value as a number; the fallback when the key is missing or not a number.
    int readInteger(std::string_view section, std::string_view key, int fallback) const;
    // True for any number but 0; the fallback when missing or not a number.
    bool readBool(std::string_view section, std::string_view key, bool fallback) const;

    void writeString(std::string_view section, std::string_view key, std::string_view value);
    // Whether `value`, written by writeString, reads back from the file as it is: false for a
    // value holding a line break (it would end the line there and start another). Callers
    // refuse such a value, naming it, before anything is written.
    static bool readsBack(std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, int value);
    void writeBool(std::string_view section, std::string_view key, bool value);

    std::string text() const;
    // Writes the whole file atomically.
    void save(const std::filesystem::path& path) const;

private:
    std::vector<std::string> lines_;
};

// Splits a text by the comma-text rule: fields separated by commas or blanks (any character
// up to " "), a field enclosed in double quotes may hold either ("" inside stands for one
// quote); a comma at the very end gives a last empty field.
std::vector<std::string> SplitCommaText(std::string_view text);

} // namespace runeslate
