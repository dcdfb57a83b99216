// Message files parsed once and kept while the file on disk is unchanged (size, time and
// identity), with an index from entry number to the lines that hold its search key "{n}{".
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace atelier {

struct MesFileData {
    std::string raw;                 // the file's bytes as they were read
    std::vector<std::string> lines;  // without a leading UTF-8 byte-order mark
    bool byteOrderMark = false;      // the file began with one (kept when the file is rewritten)
    // Where each line stands in `raw`: its first byte, the end of its text and the start of the
    // next line (the line end lies between the two: CR LF, LF, or nothing on the last line).
    struct LineSpan {
        std::size_t begin = 0, end = 0, next = 0;
    };
    std::vector<LineSpan> spans;
    // Entry number -> indices (ascending) of the lines containing "{n}{" before any "//".
    std::unordered_map<std::int32_t, std::vector<std::int32_t>> keyLines;
    // For each line, how many keys it holds (before any "//"), the same key twice counting twice.
    std::vector<std::uint8_t> keysOnLine;

    // The first line at or after `from` holding the search key of n; -1 when none.
    std::int32_t firstKeyLine(std::int32_t n, std::int32_t from = 0) const;
};

// The parsed file; nullptr when it does not exist. Throws platform::IoError when it exists
// but cannot be read. Safe to call from any thread.
std::shared_ptr<const MesFileData> loadMesFile(const std::filesystem::path& file);
// Like loadMesFile, but a missing file throws platform::IoError.
std::shared_ptr<const MesFileData> requireMesFile(const std::filesystem::path& file);

// ReadMesEntry's look-up on a parsed file: the first line at or after `from` holding the key of
// n, taken apart; empty unless its number part is exactly n and its text is not empty.
// `foundLine` receives the index of the line when the entry was found. A remark after "#" is cut
// from the text unless it is asked to be kept.
enum class MesRemark { Cut, Keep };
std::string mesEntryText(const MesFileData& data, std::int32_t n, std::int32_t from, std::int32_t* foundLine = nullptr,
                         MesRemark remark = MesRemark::Cut);

// The bytes of a message file parsed as loadMesFile parses them (for a file edited in memory).
std::shared_ptr<const MesFileData> parseMesText(std::string raw);

// Drops a file from the cache (after our own writes; the time check catches everyone else's).
void forgetMesFile(const std::filesystem::path& file);

// The search key of entry n: "{n}{".
std::string mesSearchKey(std::int32_t n);

// A field cut from an entry line: a field that begins with a double quote is the quoted text
// alone (two quotes standing for one; an unclosed quote runs to the end); any other field
// comes back as it is.
std::string mesFieldValue(std::string_view field);

} // namespace atelier
