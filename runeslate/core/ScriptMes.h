// Runeslate's own reading of message files: an entry is a line made of exactly the entry number
// in braces directly followed by the text in braces ("{5}{Open the door}"); multi-line entries,
// entries with an empty text and lines with anything besides the two brace pairs are not entries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace runeslate {

// Called with the text of an error box (OK button).
using MessageSink = std::function<void(const std::string&)>;

// The entries of one message file, read once.
class ScriptMesFile {
public:
    // Parses file bytes.
    static ScriptMesFile parse(const std::string& text);
    // Reads the file; throws IoError when it cannot be read.
    static ScriptMesFile read(const std::filesystem::path& path);

    std::size_t count() const { return count_; }
    // The text of the first entry numbered n, nothing when no line has it.
    std::optional<std::string> entry(std::int32_t n) const;

private:
    std::size_t count_ = 0;
    std::map<std::int32_t, std::string> first_;
};

// The error text shown when a message file is missing.
std::string MissingMesMessage(const std::filesystem::path& path);

// Number of entries; 0 (after the error box) when the file does not exist.
std::size_t CountMesEntries(const std::filesystem::path& path, const MessageSink& errorBox);
// The text of entry n, empty when no line has it. When the file does not exist: the error box,
// then the file error (IoError).
std::string GetMesEntry(std::int32_t n, const std::filesystem::path& path, const MessageSink& errorBox);

} // namespace runeslate
