// Message files read once and indexed by entry number.
#include "parleyer/core/MesCache.h"

#include "parleyer/core/Misc.h"
#include "platform/Files.h"

namespace parleyer {

// Compares the file's size and time with the cached copy on each call and parses again only when
// either differs. The returned pointer leads into the cache, so a later call for the same path may
// replace or erase what it points to.
const MesFileIndex* MessageFileCache::get(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        files_.erase(path);
        return nullptr;
    }
    auto size = std::filesystem::file_size(path, ec);
    if (ec) return nullptr;
    auto time = std::filesystem::last_write_time(path, ec);
    if (ec) return nullptr;
    auto found = files_.find(path);
    if (found != files_.end() && found->second.size == size && found->second.time == time)
        return &found->second.index;

    std::string text;
    try {
        text = platform::readFileText(path);
    } catch (const std::exception&) {
        return nullptr;
    }
    ++reads_;
    Cached cached;
    cached.size = size;
    cached.time = time;
    for (const auto& line : platform::splitLines(text)) {
        if (line.find('{') == std::string::npos) continue;
        auto fields = BraceFields(line);
        int number = StrToIntOr(fields[0]);
        if (number < 0) continue;  // numbers asked for are never negative
        // Taken before the push below, size() is the position the new entry will get, 0 for the
        // first; a repeated number collects its positions in file order.
        cached.index.byNumber[number].push_back(cached.index.lines.size());
        cached.index.lines.push_back({number, std::move(fields[1])});
    }
    // Map nodes stay put, so pointers handed out for other paths remain valid.
    auto& slot = files_[path] = std::move(cached);
    return &slot.index;
}

} // namespace parleyer
