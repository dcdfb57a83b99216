// The module's message files as the line descriptions read them: each file is read once and
// kept while its size and time are unchanged, with an index from entry number to its lines.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace parleyer {

struct MesLineEntry {
    int number;        // brace field 1 read leniently
    std::string text;  // brace field 2 (the first line of a longer entry)
};

struct MesFileIndex {
    std::vector<MesLineEntry> lines;                        // lines that hold an entry, file order
    std::unordered_map<int, std::vector<std::size_t>> byNumber;  // positions in `lines`
};

class MessageFileCache {
public:
    // The file's entries; nullptr when the file cannot be read.
    const MesFileIndex* get(const std::filesystem::path& path);
    // How often a file was actually read (for tests and benchmarks).
    int reads() const { return reads_; }

private:
    struct Cached {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time;
        MesFileIndex index;
    };
    std::map<std::filesystem::path, Cached> files_;
    int reads_ = 0;
};

} // namespace parleyer
