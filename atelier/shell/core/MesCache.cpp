// The message-file cache and its entry index.
#include "atelier/shell/core/MesCache.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <system_error>

#include <sys/stat.h>
#include <time.h>

#include "platform/Errors.h"
#include "platform/Files.h"

namespace atelier {

namespace {

struct Stamp {
    long long size = -1;
    long long mtimeNs = 0;
    long long ctimeNs = 0;
    unsigned long long inode = 0;
    bool operator==(const Stamp&) const = default;
};

// A file written less than a second before it was read may be written again with the same
// size and time stamp (time stamps are coarse): such a "racy" entry keeps the bytes it was
// parsed from and is compared by content until its time stamp is safely in the past.
struct CacheEntry {
    Stamp stamp;
    std::shared_ptr<const MesFileData> data;
    bool racy = false;
};

constexpr long long kRacyWindowNs = 1000000000LL;

long long nowNs()
{
    struct timespec ts {};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

std::mutex g_lock;
std::unordered_map<std::string, CacheEntry> g_cache;
constexpr std::size_t kMaxCachedFiles = 64;

bool stampOf(const std::filesystem::path& p, Stamp& s)
{
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode)) return false;
    s.size = static_cast<long long>(st.st_size);
    s.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    s.ctimeNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    s.inode = static_cast<unsigned long long>(st.st_ino);
    return true;
}

// Records every "{digits}{" of the line whose digits are the decimal text of a 32-bit number
// (no leading zeros, optional minus), i.e. every search key the line contains, up to the
// line's first "//": a key in a comment (a commented-out line or a note after an entry) names
// no entry, for the readers and the writers alike.
void indexLine(const std::string& line, std::int32_t index, MesFileData& data)
{
    const std::size_t comment = line.find("//");
    std::size_t pos = line.find('{');
    while (pos != std::string::npos && pos < comment) {
        std::size_t p = pos + 1;
        std::size_t start = p;
        if (p < line.size() && line[p] == '-') ++p;
        std::size_t digits = p;
        while (p < line.size() && line[p] >= '0' && line[p] <= '9') ++p;
        std::size_t nd = p - digits;
        bool ok = nd > 0 && nd <= 10 && p + 1 < line.size() && line[p] == '}' && line[p + 1] == '{';
        if (ok && nd > 1 && line[digits] == '0') ok = false;           // "{012}{" is no key
        if (ok && nd == 1 && line[digits] == '0' && digits != start) ok = false;  // "{-0}{"
        if (ok) {
            long long v = 0;
            auto r = std::from_chars(line.data() + start, line.data() + p, v);
            if (r.ec == std::errc() && v >= INT32_MIN && v <= INT32_MAX) {
                auto& lines = data.keyLines[static_cast<std::int32_t>(v)];
                if (lines.empty() || lines.back() != index) lines.push_back(index);
                // Every key counts, an entry's own again too: "{5}{a}{5}{b}" is read as one text
                // "a5b", which no rewrite of "{5}{a}" alone could keep.
                std::uint8_t& count = data.keysOnLine[static_cast<std::size_t>(index)];
                if (count < 255) ++count;
            }
        }
        pos = line.find('{', pos + 1);
    }
}

} // namespace

std::shared_ptr<const MesFileData> parseMesText(std::string raw)
{
    auto data = std::make_shared<MesFileData>();
    data->raw = std::move(raw);
    const std::string_view text = data->raw;
    // Lines end at LF; a CR right before it belongs to the line end, any other CR to the text.
    std::size_t start = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        data->byteOrderMark = true;
        start = 3;
    }
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        MesFileData::LineSpan span;
        span.begin = start;
        if (nl == std::string_view::npos) {
            span.end = span.next = text.size();
        } else {
            span.end = nl > start && text[nl - 1] == '\r' ? nl - 1 : nl;
            span.next = nl + 1;
        }
        data->lines.emplace_back(text.substr(span.begin, span.end - span.begin));
        data->spans.push_back(span);
        start = span.next;
    }
    data->keysOnLine.assign(data->lines.size(), 0);
    for (std::size_t i = 0; i < data->lines.size(); ++i)
        indexLine(data->lines[i], static_cast<std::int32_t>(i), *data);
    return data;
}

std::int32_t MesFileData::firstKeyLine(std::int32_t n, std::int32_t from) const
{
    auto it = keyLines.find(n);
    if (it == keyLines.end()) return -1;
    auto at = std::lower_bound(it->second.begin(), it->second.end(), from);
    return at == it->second.end() ? -1 : *at;
}

std::string mesSearchKey(std::int32_t n)
{
    return "{" + std::to_string(n) + "}{";
}

std::string mesFieldValue(std::string_view field)
{
    if (field.empty() || field.front() != '"') return std::string(field);
    std::string out;
    std::size_t i = 1;
    while (i < field.size()) {
        if (field[i] == '"') {
            if (i + 1 < field.size() && field[i + 1] == '"') {
                out += '"';
                i += 2;
                continue;
            }
            break;
        }
        out += field[i++];
    }
    return out;
}

std::shared_ptr<const MesFileData> loadMesFile(const std::filesystem::path& file)
{
    std::filesystem::path p = platform::resolveCase(file);
    Stamp s;
    if (!stampOf(p, s)) {
        std::error_code ec;
        if (std::filesystem::exists(p, ec) && !std::filesystem::is_regular_file(p, ec))
            throw platform::IoError("\"" + file.string() + "\" is not a file");
        return nullptr;
    }
    std::string key = p.string();
    {
        std::lock_guard<std::mutex> g(g_lock);
        auto it = g_cache.find(key);
        if (it != g_cache.end() && it->second.stamp == s && !it->second.racy) return it->second.data;
    }
    const long long readAt = nowNs();
    std::string raw = platform::readFileText(p);
    Stamp after;
    const bool unchanged = stampOf(p, after) && after == s;
    std::shared_ptr<const MesFileData> data;
    {
        std::lock_guard<std::mutex> g(g_lock);
        auto it = g_cache.find(key);
        if (unchanged && it != g_cache.end() && it->second.stamp == s && it->second.racy &&
            raw == it->second.data->raw) {
            if (readAt - s.mtimeNs > kRacyWindowNs && readAt - s.ctimeNs > kRacyWindowNs) it->second.racy = false;
            return it->second.data;
        }
    }
    data = parseMesText(std::move(raw));
    std::lock_guard<std::mutex> g(g_lock);
    // Kept only when the file did not change while it was read.
    if (unchanged) {
        if (g_cache.size() >= kMaxCachedFiles) g_cache.clear();
        CacheEntry e{s, data, false};
        if (readAt - s.mtimeNs <= kRacyWindowNs || readAt - s.ctimeNs <= kRacyWindowNs) e.racy = true;
        g_cache[key] = std::move(e);
    }
    return data;
}

std::shared_ptr<const MesFileData> requireMesFile(const std::filesystem::path& file)
{
    auto data = loadMesFile(file);
    if (!data) throw platform::IoError("File not found: \"" + file.string() + "\"");
    return data;
}

void forgetMesFile(const std::filesystem::path& file)
{
    std::string key = platform::resolveCase(file).string();
    std::lock_guard<std::mutex> g(g_lock);
    g_cache.erase(key);
}

} // namespace atelier
