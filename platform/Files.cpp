// Files and folders: case-insensitive lookup, sorted listings, the save routine, trees, times.
#include "platform/Files.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>

#include "platform/Errors.h"
#include "platform/Text.h"

namespace platform {

namespace {

char lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::vector<std::string> splitComponents(std::string_view relative)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char c : relative) {
        if (c == '\\' || c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// The name of an entry of folder matching name ignoring case: the exact name when it exists,
// else the first match in case-insensitive order, else nothing.
std::optional<std::string> findIgnoringCase(const fs::path& folder, const std::string& name)
{
    std::error_code ec;
    if (fs::exists(folder / name, ec)) return name;
    if (!fs::is_directory(folder, ec)) return std::nullopt;
    std::optional<std::string> best;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string n = it->path().filename().string();
        if (equalsIgnoringCase(n, name) && (!best || n < *best)) best = n;
    }
    return best;
}

bool wildcardMatchAt(std::string_view p, std::string_view n)
{
    std::size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == '?' || lower(p[pi]) == lower(n[ni]))) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = ni;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

fs::path& programFolderOverride()
{
    static fs::path p;
    return p;
}

} // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool lessIgnoringCase(std::string_view a, std::string_view b)
{
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        char x = lower(a[i]), y = lower(b[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    return a.size() < b.size();
}

fs::path join(const fs::path& folder, std::string_view relative)
{
    fs::path out = folder;
    bool resolving = true;
    for (const std::string& part : splitComponents(relative)) {
        if (resolving && part != "." && part != "..") {
            if (auto found = findIgnoringCase(out, part)) {
                out /= *found;
                continue;
            }
            resolving = false;
        }
        out /= part;
    }
    return out;
}

fs::path nativePath(std::string_view path)
{
    if (path.empty()) return {};
    bool absolute = path.front() == '/' || path.front() == '\\';
    return join(absolute ? fs::path("/") : fs::path(), path);
}

fs::path resolveCase(const fs::path& path)
{
    std::error_code ec;
    if (fs::exists(path, ec)) return path;
    fs::path root = path.has_root_path() ? path.root_path() : fs::path();
    return join(root, path.relative_path().generic_string());
}

bool wildcardMatch(std::string_view pattern, std::string_view name)
{
    // "*.*" and "*." behave as on Windows: the dot may stand at the very end.
    if (pattern == "*.*") return true;
    if (wildcardMatchAt(pattern, name)) return true;
    if (!pattern.empty() && pattern.back() == '.' && name.find('.') == std::string_view::npos)
        return wildcardMatchAt(pattern.substr(0, pattern.size() - 1), name);
    return false;
}

std::vector<fs::path> listFolder(const fs::path& folder, std::string_view mask, ListKind kind)
{
    std::vector<fs::path> out;
    std::error_code ec;
    fs::path dir = resolveCase(folder);
    if (!fs::is_directory(dir, ec)) return out;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        bool isDir = it->is_directory(ec);
        if ((kind == ListKind::Files && isDir) || (kind == ListKind::Folders && !isDir)) continue;
        if (wildcardMatch(mask, it->path().filename().string())) out.push_back(it->path());
    }
    std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) {
        return lessIgnoringCase(a.filename().string(), b.filename().string());
    });
    return out;
}

std::vector<fs::path> listByMask(std::string_view maskPath, ListKind kind)
{
    std::size_t cut = maskPath.find_last_of("\\/");
    if (cut == std::string_view::npos) return listFolder(fs::current_path(), maskPath, kind);
    std::string_view folder = maskPath.substr(0, cut);
    fs::path dir = folder.empty() ? fs::path("/") : nativePath(folder);
    return listFolder(dir, maskPath.substr(cut + 1), kind);
}

std::vector<fs::path> listRecursive(const fs::path& folder, std::string_view mask)
{
    std::vector<fs::path> out;
    std::error_code ec;
    fs::path dir = resolveCase(folder);
    if (!fs::is_directory(dir, ec)) return out;
    // A folder is known by its device and number, so that a link back to a folder above it is
    // not entered again (it would lead round for ever).
    using FolderId = std::pair<dev_t, ino_t>;
    auto idOf = [](const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? std::optional<FolderId>(FolderId{st.st_dev, st.st_ino}) : std::nullopt;
    };
    // The folders from `dir` down to the one whose entries are being read.
    std::vector<std::optional<FolderId>> above{idOf(dir)};
    fs::path reading = dir;  // the folder the iterator reads, for the message when it cannot
    // A link to a folder is followed, as into any folder: what it holds is listed too.
    fs::recursive_directory_iterator it(dir, fs::directory_options::follow_directory_symlink, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        above.resize(static_cast<std::size_t>(it.depth()) + 1);
        std::error_code kindEc;
        if (it->is_directory(kindEc)) {
            const std::optional<FolderId> id = idOf(it->path());
            if (id && std::find(above.begin(), above.end(), id) != above.end()) {
                it.disable_recursion_pending();
                continue;
            }
            above.push_back(id);
            reading = it->path();
            continue;
        }
        if (wildcardMatch(mask, it->path().filename().string())) out.push_back(it->path());
    }
    // A folder that cannot be read would leave its files, and every file after it, out of the
    // list without a word: the list is refused instead.
    if (ec) throw IoError("cannot list the folder \"" + reading.string() + "\": " + ec.message());
    auto less = [](const fs::path& a, const fs::path& b) {
        return lessIgnoringCase(a.string(), b.string());
    };
    std::sort(out.begin(), out.end(), less);
    out.erase(std::unique(out.begin(), out.end(),
                          [](const fs::path& a, const fs::path& b) {
                              return equalsIgnoringCase(a.string(), b.string());
                          }),
              out.end());
    return out;
}

Bytes readFile(const fs::path& path)
{
    fs::path p = resolveCase(path);
    // A folder opens as a stream too, and its "size" is no size at all: only files are read.
    std::error_code ec;
    if (fs::exists(p, ec) && !fs::is_regular_file(p, ec))
        throw IoError("cannot read \"" + path.string() + "\": it is not a file");
    std::ifstream in(p, std::ios::binary | std::ios::ate);
    if (!in) throw IoError("cannot open file \"" + path.string() + "\" for reading");
    std::streamoff size = in.tellg();
    if (size < 0) throw IoError("cannot read file \"" + path.string() + "\"");
    Bytes data(static_cast<std::size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), size))
        throw IoError("cannot read file \"" + path.string() + "\"");
    return data;
}

std::string readFileText(const fs::path& path)
{
    Bytes b = readFile(path);
    return std::string(b.begin(), b.end());
}

namespace {

// A file without any write permission is read-only for everyone, the superuser included (as the
// read-only attribute is on Windows); the system itself lets the superuser write anything.
bool isMarkedReadOnly(const fs::path& file)
{
    std::error_code ec;
    fs::file_status st = fs::status(file, ec);
    if (ec || !fs::is_regular_file(st)) return false;
    constexpr fs::perms anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (st.permissions() & anyWrite) == fs::perms::none;
}

} // namespace

std::string whyFolderNotWritable(const fs::path& folder)
{
    std::error_code ec;
    fs::path f = resolveCase(folder);
    // A folder still to be made is made below the nearest one that exists.
    while (!fs::exists(f, ec) && f.has_parent_path() && f.parent_path() != f) f = f.parent_path();
    if (!fs::exists(f, ec)) return "the folder " + folder.string() + " cannot be made";
    if (!fs::is_directory(f, ec)) return f.string() + " is not a folder";
    if (::faccessat(AT_FDCWD, f.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return "the folder " + f.string() + " is not writable";
    return {};
}

std::string whyFileNotWritable(const fs::path& path)
{
    std::error_code ec;
    fs::path f = resolveCase(path);
    if (!fs::exists(f, ec)) return whyFolderNotWritable(f.parent_path());
    if (!fs::is_regular_file(f, ec)) return f.string() + " is not a file";
    if (isMarkedReadOnly(f)) return "the file " + f.string() + " is read-only";
    if (::faccessat(AT_FDCWD, f.c_str(), W_OK, AT_EACCESS) != 0) return "the file " + f.string() + " is not writable";
    // The save routine writes a file in place where its folder cannot hold the new copy.
    return {};
}

void checkWritable(const fs::path& file)
{
    std::error_code ec;
    fs::file_status st = fs::status(file, ec);
    if (ec || !fs::exists(st)) return;
    const std::string name = file.string();
    if (!fs::is_regular_file(st)) throw IoError("cannot write \"" + name + "\": it is not a file");
    if (isMarkedReadOnly(file))
        throw IoError("cannot write file \"" + name + "\": the file is read-only");
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0)
        throw IoError("cannot write file \"" + name + "\": " + std::strerror(errno));
}

namespace {

std::string errnoText(int err)
{
    return std::strerror(err);
}

[[noreturn]] void failToWrite(const fs::path& target, const std::string& why)
{
    throw IoError("cannot write file \"" + target.string() + "\": " + why);
}

// An open file, closed at the end of its scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset(int fd)
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Closes it now: 0, or the error number of a failed close (a write the system held back can
    // fail only there, on some file systems).
    int close()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int fd_;
};

// The file a save writes: the path found ignoring letter case, and the real file behind a
// symbolic link (the link stays a link). A link that leads round in a circle, or through more
// links than the system follows, names no file: refused, so that no link of the user's is
// replaced by a plain file.
fs::path realTarget(const fs::path& path)
{
    fs::path real = resolveCase(path);
    std::error_code ec;
    constexpr int kMostLinks = 40;  // as many as the system follows in one path
    for (int hops = 0; fs::is_symlink(real, ec); ++hops) {
        fs::path to = fs::read_symlink(real, ec);
        if (hops == kMostLinks || ec)
            throw IoError("cannot write file \"" + path.string() + "\": " +
                          (ec ? ec.message() : "it is a link that leads round in a circle, or through too many links"));
        real = to.is_absolute() ? to : real.parent_path() / to;
    }
    return real;
}

// Creates and opens a new file of a name no other file has in `folder` (so no file of the user's
// is ever touched); 0, or the error number when the folder does not allow it. A file that will
// replace an existing one is made private (it takes the old file's mode when it is put in place);
// a new file is made as any new file of the user's is.
int createUniqueFile(const fs::path& folder, const std::string& stem, bool replacing, fs::path& made, Fd& fd)
{
    static std::atomic<unsigned> counter{0};
    for (;;) {
        fs::path p = folder / (stem + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        const int f = ::open(p.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
        if (f >= 0) {
            made = p;
            fd.reset(f);
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
}

std::string tempStem(const fs::path& target)
{
    // Cut so that the temporary name fits where the target's name does (255 bytes at most).
    return "." + target.filename().string().substr(0, 200) + ".save";
}

// Removes a temporary file at the end of its scope unless it was put in place.
struct TempRemover {
    fs::path path;
    ~TempRemover()
    {
        if (!path.empty()) ::unlink(path.c_str());
    }
};

// What a save writes: bytes in memory, or the first `size` bytes of an open file.
struct Content {
    const char* bytes = nullptr;
    int fd = -1;
    std::uint64_t size = 0;
};

// Writes the content at the start of `out`, every piece checked. Empty on success, else why not.
std::string writeContent(int out, const Content& c)
{
    std::vector<char> buffer;
    std::uint64_t at = 0;
    while (at < c.size) {
        const char* piece = nullptr;
        std::size_t n = 0;
        if (c.bytes) {
            piece = c.bytes + at;
            n = static_cast<std::size_t>(std::min<std::uint64_t>(c.size - at, std::uint64_t(1) << 30));
        } else {
            buffer.resize(256 * 1024);
            const ssize_t got = ::pread(c.fd, buffer.data(),
                                        static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), c.size - at)),
                                        static_cast<off_t>(at));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return "cannot read what is written into it: " + errnoText(errno);
            if (got == 0) return "what is written into it ended early (it changed while it was read)";
            piece = buffer.data();
            n = static_cast<std::size_t>(got);
        }
        for (std::size_t done = 0; done < n;) {
            const ssize_t w = ::pwrite(out, piece + done, n - done, static_cast<off_t>(at + done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) return errnoText(errno);
            if (w == 0) return errnoText(ENOSPC);
            done += static_cast<std::size_t>(w);
        }
        at += n;
    }
    return {};
}

// The new file, written whole, takes the old one's place: its mode and, where this user may give
// it, its owner; it reaches the disk before the rename, so a crash leaves the old file or the new.
void putInPlace(const fs::path& target, const fs::path& temp, Fd& fd)
{
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
            // Only the superuser may give a file away; the new file stays this user's.
        }
        if (::fchmod(fd.get(), old.st_mode & 07777) != 0) failToWrite(target, errnoText(errno));
    }
    if (::fsync(fd.get()) != 0) failToWrite(target, errnoText(errno));
    if (int err = fd.close()) failToWrite(target, errnoText(err));
    if (::rename(temp.c_str(), target.c_str()) != 0) failToWrite(target, errnoText(errno));
}

// The fallback where no file can be made in the target's folder but the target itself may be
// written: the content is written into the target in place. A failure there would destroy the
// only copy, so the space the new content needs is reserved before any byte of the target
// changes; where it cannot be reserved and the content is longer than the old file, the save is
// refused. A full disk found then leaves the file as it was.
void writeInPlace(const fs::path& target, const Content& c)
{
    Fd out(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    if (out.get() < 0) failToWrite(target, errnoText(errno));
    struct stat st {};
    if (::fstat(out.get(), &st) != 0) failToWrite(target, errnoText(errno));
    if (!S_ISREG(st.st_mode)) failToWrite(target, "it is not a file");
    const auto oldSize = static_cast<std::uint64_t>(st.st_size);
    if (c.size > 0) {
        const int rc = ::posix_fallocate(out.get(), 0, static_cast<off_t>(c.size));
        if (rc != 0) {
            // A reservation that got part of the way is given back; the contents are untouched.
            if (::ftruncate(out.get(), static_cast<off_t>(oldSize)) != 0) {
            }
            const bool unsupported = rc == EOPNOTSUPP || rc == EINVAL;
            if (!unsupported)
                failToWrite(target, errnoText(rc) + " (its folder is not writable, so it is written in place; the "
                                                    "space for it could not be had, and the file was left as it was)");
            if (c.size > oldSize)
                failToWrite(target, "its folder is not writable, so it would be written in place, and the file system "
                                    "cannot reserve the space for it first; the file was left as it was");
        }
    }
    if (std::string why = writeContent(out.get(), c); !why.empty())
        failToWrite(target, why + " (it was being written in place: it may be damaged)");
    if (::ftruncate(out.get(), static_cast<off_t>(c.size)) != 0 || ::fsync(out.get()) != 0)
        failToWrite(target, errnoText(errno));
    if (int err = out.close()) failToWrite(target, errnoText(err));
}

// The save routine on any content: the real target of a link, a file that may not be written
// refused, a temporary file beside the target renamed over it, or the in-place fallback.
void saveContent(const fs::path& path, const Content& c)
{
    const fs::path target = realTarget(path);
    checkWritable(target);
    std::error_code ec;
    const bool exists = fs::exists(target, ec);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    fs::path temp;
    Fd fd;
    const int err = createUniqueFile(folder, tempStem(target), exists, temp, fd);
    if ((err == EACCES || err == EPERM) && exists) return writeInPlace(target, c);
    if (err) failToWrite(target, errnoText(err));
    TempRemover remover{temp};
    if (std::string why = writeContent(fd.get(), c); !why.empty()) failToWrite(target, why);
    putInPlace(target, temp, fd);
    remover.path.clear();
}

} // namespace

void writeFileAtomic(const fs::path& path, const void* data, std::size_t size)
{
    saveContent(path, Content{static_cast<const char*>(data), -1, size});
}

StreamedSave::StreamedSave(const fs::path& path)
{
    target_ = realTarget(path);
    checkWritable(target_);
    std::error_code ec;
    const bool exists = fs::exists(target_, ec);
    const fs::path folder = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
    Fd fd;
    int err = createUniqueFile(folder, tempStem(target_), exists, temp_, fd);
    if ((err == EACCES || err == EPERM) && exists) {
        // The folder may not be written, the file may: the new content is made in the system's
        // temporary folder and written into the file in place at the end.
        direct_ = true;
        std::error_code tec;
        const fs::path temp = fs::temp_directory_path(tec);
        err = tec ? tec.value() : createUniqueFile(temp, tempStem(target_), true, temp_, fd);
        if (err)
            failToWrite(target_, "its folder is not writable, so its new contents are made in the temporary folder "
                                 "first, and no file can be made there (\"" +
                                     (tec ? std::string("TMPDIR") : temp.string()) + "\": " + errnoText(err) + ")");
    }
    if (err) failToWrite(target_, errnoText(err));
}

StreamedSave::~StreamedSave()
{
    if (committed_) return;
    std::error_code ec;
    fs::remove(temp_, ec);
}

void StreamedSave::commit()
{
    if (committed_) return;
    Fd fd(::open(temp_.c_str(), (direct_ ? O_RDONLY : O_RDWR) | O_CLOEXEC));
    if (fd.get() < 0) failToWrite(target_, errnoText(errno));
    if (direct_) {
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) failToWrite(target_, errnoText(errno));
        writeInPlace(target_, Content{nullptr, fd.get(), static_cast<std::uint64_t>(st.st_size)});
        fd.close();
        std::error_code ec;
        fs::remove(temp_, ec);
    } else {
        putInPlace(target_, temp_, fd);
    }
    committed_ = true;
}

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        std::size_t end = nl;
        if (end > start && text[end - 1] == '\r') --end;
        lines.emplace_back(text.substr(start, end - start));
        start = nl + 1;
    }
    return lines;
}

std::vector<std::string> readLines(const fs::path& path)
{
    return splitLines(readFileText(path));
}

void writeLines(const fs::path& path, const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    writeFileAtomic(path, out);
}

bool copyFile(const fs::path& from, const fs::path& to, bool overwrite)
{
    std::error_code ec;
    fs::path src = resolveCase(from);
    fs::path dst = resolveCase(to);
    if (!fs::is_regular_file(src, ec)) return false;
    if (fs::exists(dst, ec) && !overwrite) return false;
    // Streamed from the source through the save routine: a copy that fails leaves the target as
    // it was (no short file), and nothing of the source is held whole in memory.
    Fd in(::open(src.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    try {
        saveContent(dst, Content{nullptr, in.get(), static_cast<std::uint64_t>(st.st_size)});
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool copyTree(const fs::path& from, const fs::path& to, bool overwrite)
{
    std::error_code ec;
    fs::path src = resolveCase(from);
    if (!fs::is_directory(src, ec)) return copyFile(src, to, overwrite);
    bool ok = ensureFolder(to);
    for (fs::recursive_directory_iterator it(src, ec), end; !ec && it != end; it.increment(ec)) {
        fs::path rel = fs::relative(it->path(), src, ec);
        if (it->is_directory(ec))
            ok = ensureFolder(to / rel) && ok;
        else
            ok = copyFile(it->path(), to / rel, overwrite) && ok;
    }
    return ok && !ec;
}

bool deleteTree(const fs::path& path)
{
    std::error_code ec;
    fs::remove_all(resolveCase(path), ec);
    return !ec;
}

bool ensureFolder(const fs::path& path)
{
    std::error_code ec;
    fs::create_directories(resolveCase(path), ec);
    return fs::is_directory(resolveCase(path), ec);
}

namespace {

std::chrono::system_clock::time_point timeOf(const struct statx_timestamp& t)
{
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::seconds(t.tv_sec) +
                                                                        std::chrono::nanoseconds(t.tv_nsec)));
}

struct statx attributesOf(const fs::path& path)
{
    struct statx st {};
    if (::statx(AT_FDCWD, resolveCase(path).c_str(), 0, STATX_MTIME | STATX_BTIME, &st) != 0)
        throw IoError("cannot read the attributes of \"" + path.string() + "\": " + errnoText(errno));
    return st;
}

} // namespace

std::chrono::system_clock::time_point fileModifiedTime(const fs::path& path)
{
    return timeOf(attributesOf(path).stx_mtime);
}

std::chrono::system_clock::time_point fileCreatedTime(const fs::path& path)
{
    const struct statx st = attributesOf(path);
    return timeOf((st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_mtime);
}

bool isPlainName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find_first_of("\\/:") != std::string_view::npos) return false;
    return true;
}

std::string whyNotAPlainName(std::string_view name)
{
    constexpr std::size_t kLongestName = 255;  // bytes, as the file systems of Linux hold them
    if (name.empty()) return "it is empty";
    if (name == "." || name == "..") return "it names a folder, not a file in it";
    if (name.find('\0') != std::string_view::npos) return "it holds a NUL";
    if (const std::size_t at = name.find_first_of("\\/"); at != std::string_view::npos)
        return "it holds the separator \"" + std::string(1, name[at]) + "\"";
    if (name.find(':') != std::string_view::npos) return "it holds \":\", which names a drive";
    if (name.size() > kLongestName)
        return "it is " + std::to_string(name.size()) + " bytes long; a file name holds at most " +
               std::to_string(kLongestName);
    return {};
}

fs::path fileInFolder(const fs::path& folder, std::string_view name)
{
    if (std::string why = whyNotAPlainName(name); !why.empty())
        throw IoError("\"" + std::string(name) + "\" cannot be the name of a file: " + why);
    return folder / fs::path(std::string(name));
}

bool isContainedRelativePath(std::string_view relative)
{
    if (relative.empty()) return false;
    if (relative.front() == '\\' || relative.front() == '/') return false;
    if (relative.find(':') != std::string_view::npos) return false;
    for (const std::string& part : splitComponents(relative))
        if (part == "..") return false;
    return true;
}

namespace {

// A folder made in the system's temporary folder and removed, with what it holds, at exit.
struct PrivateTempFolder {
    fs::path path;
    ~PrivateTempFolder()
    {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

} // namespace

fs::path privateTempFolder()
{
    static std::mutex lock;
    static PrivateTempFolder folder;
    std::lock_guard<std::mutex> g(lock);
    if (folder.path.empty()) {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "vorlane-XXXXXX").string();
        if (ec || !::mkdtemp(pattern.data()))
            throw IoError("cannot make a temporary folder in \"" + fs::path(pattern).parent_path().string() +
                          "\": " + (ec ? ec.message() : errnoText(errno)));
        folder.path = pattern;
    }
    return folder.path;
}

fs::path programFolder()
{
    if (!programFolderOverride().empty()) return programFolderOverride();
    // The link the system keeps to the running program gives its folder as bytes, whatever they are.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path();
    if (QCoreApplication::instance()) return fs::path(toFileName(QCoreApplication::applicationDirPath()));
    return fs::current_path();
}

void setProgramFolder(const fs::path& folder)
{
    programFolderOverride() = folder;
}

} // namespace platform
