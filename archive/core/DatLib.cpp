// The archive library's operations: reading, adding, extracting, directory writing, rebuilding.
#include "archive/core/DatLib.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "archive/core/DatIo.h"
#include "archive/core/DatPack.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/GameText.h"
#include "platform/Text.h"

namespace vordat {

namespace {

// Files larger than this are compressed while streaming into the archive instead of in memory,
// so memory stays bounded whatever the size of a member.
constexpr std::uint64_t kStreamThreshold = 8u << 20;

std::string lowerKey(std::string_view name)
{
    std::string k(name);
    for (char& c : k) {
        if (c == '/') c = '\\';
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return k;
}

void indexEntry(const datfileheader& dat, std::size_t i)
{
    const datfilerec& e = dat.entries[i];
    dat.index.firstByLowerName.emplace(lowerKey(e.name), i);  // keeps the first of a name
    if (e.isFolder()) dat.index.folders.insert(e.name);
}

void ensureIndex(const datfileheader& dat)
{
    if (dat.index.indexed > dat.entries.size()) {
        dat.index = {};
    }
    for (std::size_t i = dat.index.indexed; i < dat.entries.size(); ++i) indexEntry(dat, i);
    dat.index.indexed = dat.entries.size();
}

std::int32_t sumDirBytes(const std::vector<datfilerec>& entries)
{
    std::uint64_t sum = 0;
    for (const datfilerec& e : entries) sum += kDatEntryFixedBytes + e.nameLen;
    return static_cast<std::int32_t>(sum);
}

fs::path archiveFile(const datfileheader& dat)
{
    if (dat.archivePath.empty()) throw platform::IoError("no DAT file is open");
    return platform::resolveCase(fs::path(dat.archivePath));
}

// A member in a message. Messages are in the file-name encoding, as the paths they hold, so a
// member is named as the file it would be, not by the bytes stored in the archive.
std::string named(const std::string& storedName)
{
    return "\"" + DatMemberFileName(storedName) + "\"";
}

const datfilerec& memberAt(const datfileheader& dat, std::size_t index)
{
    if (index >= dat.entries.size())
        throw platform::FormatError("there is no entry " + std::to_string(index) + " in the DAT file");
    const datfilerec& e = dat.entries[index];
    if (!e.isMember())
        throw platform::FormatError("the entry " + named(e.name) + " is not a file (flags " +
                                    std::to_string(e.flags) + ")");
    return e;
}

// Opens the archive and checks that the member's blob lies inside it.
DatIoFile openBlob(const datfileheader& dat, const datfilerec& e)
{
    DatIoFile f(archiveFile(dat), DatIoFile::Mode::Read);
    std::uint64_t size = f.size();
    if (std::uint64_t(e.offset) + e.blobSize() > size)
        throw platform::FormatError("the data of " + named(e.name) + " (offset " + std::to_string(e.offset) +
                                    ", " + std::to_string(e.blobSize()) +
                                    " bytes) lies past the end of the DAT file (" + std::to_string(size) +
                                    " bytes)");
    f.seek(e.offset);
    return f;
}

platform::Bytes readMember(const datfileheader& dat, const datfilerec& e)
{
    DatIoFile f = openBlob(dat, e);
    platform::Bytes blob(e.blobSize());
    if (!blob.empty()) f.readExact(blob.data(), blob.size());
    if (e.flags == kDatFlagStored) return blob;
    return InflateExact(blob.data(), blob.size(), e.unpackedSize, e.name);
}

// Writes the member to `target` through a temporary file beside it, so the target appears whole.
void extractTo(const datfileheader& dat, const datfilerec& e, const fs::path& target)
{
    DatIoFile in = openBlob(dat, e);
    fs::path tmp = DatTempNameBeside(target, "part");
    try {
        DatIoFile out(tmp, DatIoFile::Mode::Create);
        auto sink = [&](const std::uint8_t* p, std::size_t n) { out.write(p, n); };
        if (e.flags == kDatFlagStored) {
            thread_local std::vector<std::uint8_t> buf(256 * 1024);
            std::uint64_t left = e.unpackedSize;
            while (left) {
                std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(buf.size(), left));
                in.readExact(buf.data(), n);
                sink(buf.data(), n);
                left -= n;
            }
        } else {
            InflateStream(in, e.packedSize, e.unpackedSize, e.name, sink);
        }
        out.close();
        std::error_code ec;
        fs::rename(tmp, target, ec);
        if (ec) throw platform::IoError("cannot write file \"" + target.string() + "\": " + ec.message());
    } catch (...) {
        std::error_code ec;
        fs::remove(tmp, ec);
        throw;
    }
}

// One member made ready for appending: its zlib stream, or the note to stream it from its file.
struct Packed {
    std::string error;          // non-empty: the source could not be read
    bool stream = false;        // too large for memory: compressed while appending
    std::uint64_t unpacked = 0;
    platform::Bytes blob;
};

Packed packSource(const fs::path& source)
{
    Packed p;
    try {
        DatIoFile in(source, DatIoFile::Mode::Read);
        p.unpacked = in.size();
        if (p.unpacked > kDatMaxArchiveSize) {
            p.error = "the file is larger than 2 GiB";
        } else if (p.unpacked > kStreamThreshold) {
            p.stream = true;
        } else {
            platform::Bytes data(static_cast<std::size_t>(p.unpacked));
            if (!data.empty()) in.readExact(data.data(), data.size());
            p.blob = DeflateBytes(data.data(), data.size());
        }
    } catch (const std::exception& ex) {
        p.error = ex.what();
    }
    return p;
}

// Runs work(i) for i in 0..n-1 on several threads and hands the results to consume(i, r) on the
// calling thread in index order. At most a few results wait at a time, so memory stays bounded.
// work must not throw; an exception from consume stops the workers and is passed on.
template <typename R, typename Work, typename Consume>
void runOrdered(std::size_t n, Work work, Consume consume, const std::function<void()>& pump)
{
    unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), 16u));
    if (n < 2 || threads == 1) {
        for (std::size_t i = 0; i < n; ++i) {
            R r = work(i);
            consume(i, r);
        }
        return;
    }
    const std::size_t window = threads * 2;
    std::mutex m;
    std::condition_variable cvWork, cvDone;
    std::vector<std::optional<R>> results(n);
    std::size_t next = 0, consumed = 0;
    bool stop = false;

    auto worker = [&] {
        for (;;) {
            std::size_t i;
            {
                std::unique_lock<std::mutex> lk(m);
                cvWork.wait(lk, [&] { return stop || next >= n || next < consumed + window; });
                if (stop || next >= n) return;
                i = next++;
            }
            R r = work(i);
            {
                std::lock_guard<std::mutex> lk(m);
                results[i] = std::move(r);
            }
            cvDone.notify_one();
        }
    };
    std::vector<std::thread> pool;
    struct Joiner {
        std::vector<std::thread>& pool;
        std::mutex& m;
        bool& stop;
        std::condition_variable& cv;
        ~Joiner()
        {
            {
                std::lock_guard<std::mutex> lk(m);
                stop = true;
            }
            cv.notify_all();
            for (auto& t : pool) t.join();
        }
    } joiner{pool, m, stop, cvWork};
    for (unsigned t = 0; t < std::min<std::size_t>(threads, n); ++t) pool.emplace_back(worker);

    for (std::size_t i = 0; i < n; ++i) {
        std::optional<R> r;
        {
            std::unique_lock<std::mutex> lk(m);
            while (!results[i]) {
                cvDone.wait_for(lk, std::chrono::milliseconds(30));
                if (!results[i] && pump) {
                    lk.unlock();
                    pump();
                    lk.lock();
                }
            }
            r = std::move(results[i]);
            results[i].reset();
            consumed = i + 1;
        }
        cvWork.notify_all();
        consume(i, *r);
    }
}

// Appends members to an open archive file, keeping the directory in step; a failed write cuts the
// file back to where the member began.
class Appender {
public:
    // `pump` (may be empty) runs the window's event loop while a large member is written.
    Appender(datfileheader& dat, DatIoFile& file, std::function<void()> pump = {})
        : dat_(dat), file_(file), pump_(std::move(pump))
    {
        file_.seekEnd();
        end_ = file_.size();
    }

    // Runs `write`, which appends at `offset`; when it fails, the file is cut back to `offset`
    // so no half-written member stays behind, and the failure goes on to the caller.
    template <class Write>
    void writeOrCutBack(std::uint64_t offset, Write write)
    {
        try {
            write();
        } catch (...) {
            try {
                file_.truncate(offset);
            } catch (...) {
            }
            throw;
        }
    }

    // Whether the member needs a folder entry made for it: it lies in a folder the directory
    // has no entry for yet.
    bool needsFolderEntry(const std::string& storedName) const
    {
        std::string folder = DatFolderPart(storedName);
        return !folder.empty() && !FindDatDirEntry(dat_, folder);
    }

    void folderFor(const std::string& storedName)
    {
        if (needsFolderEntry(storedName)) AddDatDirEntry(dat_, storedName);
    }

    void append(const std::string& storedName, const Packed& p, DatIoFile* streamSource)
    {
        std::uint64_t offset = end_;
        std::uint64_t packed = 0;
        writeOrCutBack(offset, [&] {
            if (p.stream) {
                auto sink = [&](const std::uint8_t* b, std::size_t n) {
                    if (offset + packed + n > kDatMaxArchiveSize) tooLarge(storedName);
                    file_.write(b, n);
                    packed += n;
                    if (pump_) pump_();
                };
                DeflateFileStream(*streamSource, p.unpacked, sink);
            } else {
                if (offset + p.blob.size() > kDatMaxArchiveSize) tooLarge(storedName);
                file_.write(p.blob.data(), p.blob.size());
                packed = p.blob.size();
            }
            file_.flush();
        });
        record(storedName, p.unpacked, offset, packed);
    }

    // Appends the zlib stream of a compressed member of another archive as it lies there, byte
    // for byte, in pieces; the stream was checked before. The member keeps its stored name.
    void appendCopy(const std::string& storedName, const datfilerec& from, DatIoFile& source)
    {
        std::uint64_t offset = end_;
        if (offset + from.packedSize > kDatMaxArchiveSize) tooLarge(storedName);
        writeOrCutBack(offset, [&] {
            source.seek(from.offset);
            copyBuf_.resize(256 * 1024);
            std::uint64_t left = from.packedSize;
            while (left) {
                std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(copyBuf_.size(), left));
                source.readExact(copyBuf_.data(), n);
                file_.write(copyBuf_.data(), n);
                left -= n;
                if (pump_ && left) pump_();
            }
            file_.flush();
        });
        record(storedName, from.unpackedSize, offset, from.packedSize);
    }

    std::uint64_t end() const { return end_; }

private:
    [[noreturn]] static void tooLarge(const std::string& name)
    {
        throw platform::IoError("adding " + named(name) + " would make the DAT file larger than 2 GiB");
    }
    void record(const std::string& storedName, std::uint64_t unpacked, std::uint64_t offset, std::uint64_t packed)
    {
        end_ = offset + packed;
        datfilerec e;
        e.setName(storedName);
        e.nameCheck = DatNameCheckWord(storedName);
        e.flags = kDatFlagCompressed;
        e.unpackedSize = static_cast<std::uint32_t>(unpacked);
        e.packedSize = static_cast<std::uint32_t>(packed);
        e.offset = static_cast<std::uint32_t>(offset);
        dat_.dirBytes += static_cast<std::int32_t>(kDatEntryFixedBytes + e.nameLen);
        dat_.entries.push_back(std::move(e));
        dat_.appendedSinceWrite = true;
    }
    datfileheader& dat_;
    DatIoFile& file_;
    std::function<void()> pump_;
    std::vector<std::uint8_t> copyBuf_;
    std::uint64_t end_ = 0;
};

// How one member of a rebuild goes into the new archive, made ready on a worker thread.
struct RebuildStep {
    enum class Kind {
        CopyBlob,        // a compressed member: its checked zlib stream is copied unchanged
        Packed,          // a small stored member, compressed in memory
        DeflatePieces,   // a large stored member, compressed in pieces while it is appended
    };
    std::string error;   // non-empty: the member cannot be read and is left out
    Kind kind = Kind::CopyBlob;
    Packed packed;
};

// Stored members up to this size are compressed on the worker threads; larger ones while they
// are appended. Together with the bounded number of results waiting, this bounds a rebuild's
// memory whatever the sizes of the members.
constexpr std::uint32_t kRebuildInMemory = 1u << 20;

std::string tooManyEntriesText(std::size_t entries)
{
    return "the DAT file would hold " + std::to_string(entries) + " entries, folder entries included; a DAT "
           "file holds at most " + std::to_string(kDatMaxEntries);
}

std::string addErrorText(const DatAddItem& item, const std::string& error)
{
    return "Error adding file: " + item.path + "\r\nCurrent directory: " + item.folder.string() +
           "\r\nException: \r\n" + error;
}

// Refuses a directory the game's tools could not read back: more entries than a directory
// holds (folder entries count too) or a name longer than the name buffer.
void checkDirectoryLimits(const std::vector<datfilerec>& entries)
{
    if (entries.size() > kDatMaxEntries)
        throw platform::IoError(tooManyEntriesText(entries.size()));
    for (const datfilerec& e : entries)
        if (e.name.size() + 1 > kDatMaxNameBytes)
            throw platform::IoError("the name " + named(e.name) + " is longer than " +
                                    std::to_string(kDatMaxNameBytes - 1) + " characters");
}

void writeDirectoryTo(datfileheader& dat, DatIoFile& f, std::uint32_t checksum, DatWriteResult& result)
{
    checkDirectoryLimits(dat.entries);
    std::uint64_t before = f.size();
    std::uint64_t startWord = before + 4;
    if (startWord > kDatMaxArchiveSize)
        throw platform::IoError("the DAT file is larger than 2 GiB");
    platform::Bytes image =
        BuildDatDirectory(dat.entries, static_cast<std::uint32_t>(startWord), checksum, dat.guid3);
    try {
        f.seekEnd();
        f.write(image.data(), image.size());
        f.flush();
    } catch (...) {
        try {
            f.truncate(before);
        } catch (...) {
        }
        throw;
    }
    dat.dirStart = static_cast<std::int32_t>(startWord);
    dat.magic = kDatMagic;
    dat.dirBytes = sumDirBytes(dat.entries);
    dat.cleanSize = before + image.size();
    dat.appendedSinceWrite = false;
    result.fileSize = dat.cleanSize;
    result.count = dat.count();
}

} // namespace

void NewDatFile(datfileheader& dat, const std::string& path)
{
    DatIoFile f(fs::path(path), DatIoFile::Mode::Create);
    f.close();
    dat.archivePath = path;
    dat.entries.clear();
    dat.index = {};
    dat.dirBytes = 0;
    dat.cleanSize = 0;
    dat.appendedSinceWrite = false;
}

void OpenDatDirectory(datfileheader& dat, const std::string& path, const std::function<void()>& pump)
{
    DatIoFile f(platform::resolveCase(fs::path(path)), DatIoFile::Mode::Read);
    std::uint64_t size = f.size();
    if (size < 4 + kDatTrailerSize)
        throw platform::FormatError("the file is too short (" + std::to_string(size) +
                                    " bytes) to be a DAT archive");
    std::uint8_t last[4];
    f.seek(size - 4);
    f.readExact(last, 4);
    std::uint32_t lastWord = std::uint32_t(last[0]) | std::uint32_t(last[1]) << 8 |
                             std::uint32_t(last[2]) << 16 | std::uint32_t(last[3]) << 24;
    std::uint64_t span = DatDirectorySpan(size, lastWord);
    platform::Bytes tail(static_cast<std::size_t>(span));
    f.seek(size - span);
    f.readExact(tail.data(), tail.size());
    f.close();
    if (pump) pump();
    DatDirectoryImage img = ParseDatTail(tail, size);

    dat.archivePath = path;
    dat.entries = std::move(img.entries);
    dat.index = {};
    dat.dirBytes = sumDirBytes(dat.entries);
    dat.guid1 = img.trailer.guid1;
    dat.guid2 = img.trailer.guid2;
    dat.guid3 = img.trailer.guid3;
    dat.magic = img.trailer.magic;
    dat.namesTotal = img.trailer.namesTotal;
    dat.cleanSize = size;
    dat.appendedSinceWrite = false;
}

void LoadDatCache(datfileheader& dat, const fs::path& folder, const std::string& archiveFileName)
{
    if (!platform::isPlainName(archiveFileName))
        throw platform::FormatError("\"" + archiveFileName + "\" is not a plain file name");
    std::string cacheName = fs::path(archiveFileName).replace_extension(".inf").string();
    platform::Bytes bytes = platform::readFile(platform::join(folder, cacheName));
    std::vector<datfilerec> entries = ParseDatCache(bytes);
    fs::path archive = platform::join(folder, archiveFileName);
    dat.archivePath = archive.string();
    dat.entries = std::move(entries);
    dat.index = {};
    dat.dirBytes = sumDirBytes(dat.entries);
    std::error_code ec;
    auto size = fs::file_size(archive, ec);
    dat.cleanSize = ec ? 0 : size;
    dat.appendedSinceWrite = false;
}

int FindDatEntry(const datfileheader& dat, std::string_view name)
{
    ensureIndex(dat);
    auto it = dat.index.firstByLowerName.find(lowerKey(name));
    return it == dat.index.firstByLowerName.end() ? -1 : static_cast<int>(it->second);
}

bool FindDatDirEntry(const datfileheader& dat, std::string_view folderName)
{
    ensureIndex(dat);
    return dat.index.folders.count(std::string(folderName)) != 0;
}

void InvalidateDatIndex(datfileheader& dat)
{
    // Rebuilt on the next lookup, so renaming many entries costs one rebuild, not one each.
    dat.index.indexed = std::numeric_limits<std::size_t>::max();
}

void RenameDatEntry(datfileheader& dat, std::size_t index, const std::string& name)
{
    datfilerec& e = dat.entries.at(index);
    dat.dirBytes -= static_cast<std::int32_t>(e.nameLen);
    e.setName(name);
    dat.dirBytes += static_cast<std::int32_t>(e.nameLen);
    InvalidateDatIndex(dat);
}

std::string DatStoredName(std::string_view path)
{
    std::string name(path);
    for (char& c : name)
        if (c == '/') c = '\\';
    if (name.find(':') != std::string::npos) name.erase(0, std::min<std::size_t>(3, name.size()));
    std::size_t lead = name.find_first_not_of('\\');
    name.erase(0, lead == std::string::npos ? name.size() : lead);
    return name;
}

void AddDatDirEntry(datfileheader& dat, std::string_view path)
{
    datfilerec e;
    e.setName(DatFolderPart(path));
    e.flags = kDatFlagFolder;
    dat.dirBytes += static_cast<std::int32_t>(kDatEntryFixedBytes + e.nameLen);
    dat.entries.push_back(std::move(e));
}

DatAddItem DatAddItemFor(const std::string& path, const fs::path& folder)
{
    fs::path p = platform::nativePath(path);
    if (path.size() >= 2 && path[1] == ':') p = platform::nativePath(path.substr(2));
    bool absolute = !path.empty() && (path[0] == '/' || path[0] == '\\' || (path.size() >= 2 && path[1] == ':'));
    fs::path source = absolute ? p : platform::join(folder, path);
    return DatAddItem{path, source, folder};
}

void AddDatFile(datfileheader& dat, const DatAddItem& item, const DatCallbacks& cb)
{
    AddDatFiles(dat, {item}, cb);
}

void AddDatFiles(datfileheader& dat, const std::vector<DatAddItem>& items, const DatCallbacks& cb)
{
    if (items.empty()) return;
    // The game reads member names in its code page: a name it cannot hold refuses the whole
    // addition before the archive is touched, and every other name is stored in the code page.
    std::vector<std::string> storedNames;
    storedNames.reserve(items.size());
    for (const DatAddItem& item : items) storedNames.push_back(platform::fileNameToGameText(DatStoredName(item.path)));
    DatIoFile archive(archiveFile(dat), DatIoFile::Mode::ReadWrite);
    Appender app(dat, archive);
    auto work = [&](std::size_t i) { return packSource(items[i].source); };
    auto consume = [&](std::size_t i, Packed& p) {
        if (cb.pump) cb.pump();
        const std::string& stored = storedNames[i];
        if (cb.onAdding) cb.onAdding(stored);
        // The member and the folder entry it may need must both fit, or neither is made: a
        // folder entry left behind by a refused add would be written with the next directory.
        const std::size_t needed = app.needsFolderEntry(stored) ? 2 : 1;
        if (dat.entries.size() + needed > kDatMaxEntries)
            throw platform::IoError(named(stored) + " cannot be added: " +
                                    tooManyEntriesText(dat.entries.size() + needed));
        app.folderFor(stored);
        if (p.error.empty() && stored.size() + 1 > kDatMaxNameBytes)
            p.error = "the name is longer than " + std::to_string(kDatMaxNameBytes - 1) + " characters";
        if (!p.error.empty()) {
            if (cb.onError) cb.onError(addErrorText(items[i], p.error));
            return;
        }
        std::optional<DatIoFile> source;
        if (p.stream) {
            try {
                source.emplace(items[i].source, DatIoFile::Mode::Read);
            } catch (const std::exception& ex) {
                if (cb.onError) cb.onError(addErrorText(items[i], ex.what()));
                return;
            }
        }
        try {
            app.append(stored, p, source ? &*source : nullptr);
        } catch (const DatSourceError& ex) {
            // The archive was cut back to where this member began; the next file goes on.
            if (cb.onError) cb.onError(addErrorText(items[i], ex.what()));
        }
    };
    runOrdered<Packed>(items.size(), work, consume, cb.pump);
    archive.close();
}

platform::Bytes ExtractDatMember(const datfileheader& dat, std::size_t index)
{
    return readMember(dat, memberAt(dat, index));
}

std::string DatMemberFileName(std::string_view storedName)
{
    return platform::gameTextToFileName(storedName);
}

fs::path ExtractDatFile(datfileheader& dat, std::size_t index, const fs::path& folder)
{
    const datfilerec& e = memberAt(dat, index);
    const std::string name = DatMemberFileName(e.name);
    std::string bare = DatBareName(name);
    if (!platform::isPlainName(bare))
        throw platform::FormatError("the member name \"" + name + "\" has no usable file name");
    fs::path target = platform::join(folder, bare);
    extractTo(dat, e, target);
    dat.entries[index].extracted = 1;
    return target;
}

fs::path ExtractDatFileWithPath(datfileheader& dat, std::size_t index, const fs::path& folder,
                                const DatExtractOptions& options)
{
    const datfilerec& e = memberAt(dat, index);
    const std::string name = DatMemberFileName(e.name);
    if (!platform::isContainedRelativePath(name) || !platform::isPlainName(DatBareName(name)))
        throw platform::FormatError("the member name \"" + name + "\" would leave the target folder");
    fs::path target = platform::join(folder, name);
    if (options.createFolders) {
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        if (ec)
            throw platform::IoError("cannot create the folder \"" + target.parent_path().string() +
                                    "\": " + ec.message());
    }
    extractTo(dat, e, target);
    dat.entries[index].extracted = 1;
    return target;
}

namespace {

// Finds existing files of a folder ignoring letter case, listing each folder once.
class FolderNames {
public:
    fs::path resolve(const fs::path& folder, const std::string& name)
    {
        auto& names = listing(folder);
        auto it = names.find(lowerKey(name));
        if (it != names.end()) return folder / it->second;
        names.emplace(lowerKey(name), name);
        return folder / name;
    }

private:
    std::unordered_map<std::string, std::string>& listing(const fs::path& folder)
    {
        auto [it, fresh] = folders_.try_emplace(folder.string());
        if (fresh) {
            std::error_code ec;
            for (fs::directory_iterator d(folder, ec), end; !ec && d != end; d.increment(ec)) {
                std::string n = d->path().filename().string();
                it->second.emplace(lowerKey(n), n);
            }
        }
        return it->second;
    }
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> folders_;
};

} // namespace

void ExtractDatFiles(datfileheader& dat, const std::vector<std::size_t>& indices, const fs::path& folder,
                     bool withPaths, const DatCallbacks& cb, const DatExtractOptions& options)
{
    // Plan in order on this thread: check names, make folders, find each target ignoring case.
    struct Plan {
        std::size_t index = 0;
        fs::path target;
        std::string error;
        bool write = true;  // false: a later member goes to the same file, so only check this one
    };
    std::vector<Plan> plans;
    FolderNames names;
    std::unordered_map<std::string, std::size_t> lastFor;
    for (std::size_t index : indices) {
        if (index < dat.entries.size() && dat.entries[index].isFolder()) continue;
        Plan p;
        p.index = index;
        try {
            const std::string name = DatMemberFileName(memberAt(dat, index).name);
            std::string bare = DatBareName(name);
            if (!platform::isPlainName(bare) || (withPaths && !platform::isContainedRelativePath(name)))
                throw platform::FormatError("the member name \"" + name + "\" would leave the target folder");
            fs::path dir = folder;
            std::string sub = withPaths ? DatFolderPart(name) : std::string();
            if (!sub.empty()) {
                dir = platform::join(folder, sub);
                if (options.createFolders) {
                    std::error_code ec;
                    fs::create_directories(dir, ec);
                    if (ec) throw platform::IoError("cannot create the folder \"" + dir.string() + "\": " + ec.message());
                }
            }
            p.target = names.resolve(dir, bare);
            lastFor[lowerKey(p.target.string())] = plans.size();
        } catch (const std::exception& ex) {
            p.error = ex.what();
        }
        plans.push_back(std::move(p));
    }
    for (std::size_t k = 0; k < plans.size(); ++k)
        if (plans[k].error.empty()) plans[k].write = lastFor[lowerKey(plans[k].target.string())] == k;

    // Members are unpacked on several threads; results are taken in order.
    auto work = [&](std::size_t k) {
        const Plan& p = plans[k];
        if (!p.error.empty()) return p.error;
        try {
            const datfilerec& e = dat.entries[p.index];
            if (p.write) {
                extractTo(dat, e, p.target);
            } else if (e.flags == kDatFlagCompressed) {
                DatIoFile in = openBlob(dat, e);
                InflateStream(in, e.packedSize, e.unpackedSize, e.name, [](const std::uint8_t*, std::size_t) {});
            } else {
                openBlob(dat, e);
            }
        } catch (const std::exception& ex) {
            return std::string(ex.what());
        }
        return std::string();
    };
    auto consume = [&](std::size_t k, std::string& error) {
        if (cb.onAdding) cb.onAdding(dat.entries[plans[k].index].name);
        if (!error.empty()) {
            if (!cb.onError) throw platform::FormatError(error);
            cb.onError(error);
            return;
        }
        dat.entries[plans[k].index].extracted = 1;
    };
    runOrdered<std::string>(plans.size(), work, consume, cb.pump);
}

std::string DatLibExceptionText(const std::string& error)
{
    return "DATLib Exception:\r\n" + error + "\r\nWhile trying to extract a file with full path.";
}

void DeleteExtractedFiles(datfileheader& dat, const fs::path& folder, DatExtractedLayout layout)
{
    for (datfilerec& e : dat.entries) {
        if (!e.extracted) continue;
        e.extracted = 0;
        std::error_code ec;
        const std::string name = DatMemberFileName(e.name);
        if (layout == DatExtractedLayout::BareNames) {
            std::string bare = DatBareName(name);
            if (!platform::isPlainName(bare)) continue;
            fs::path file = platform::join(folder, bare);
            if (fs::is_regular_file(file, ec)) fs::remove(file, ec);
            continue;
        }
        if (!platform::isContainedRelativePath(name)) continue;
        fs::path file = platform::join(folder, name);
        if (fs::is_regular_file(file, ec)) fs::remove(file, ec);
        std::string sub = DatFolderPart(name);
        if (!sub.empty()) {
            fs::path dir = platform::join(folder, sub);
            if (fs::is_directory(dir, ec) && fs::is_empty(dir, ec)) fs::remove(dir, ec);
        }
    }
}

DatWriteResult WriteDatDirectory(datfileheader& dat)
{
    DatIoFile f(archiveFile(dat), DatIoFile::Mode::ReadWrite);
    DatWriteResult r;
    writeDirectoryTo(dat, f, DatPathChecksum(dat.archivePath), r);
    f.close();
    return r;
}

std::string DatHeaderWrittenText(const DatWriteResult& r)
{
    return "Dat Header written.\r\nTotal size: " + std::to_string(r.fileSize) +
           " bytes\r\nTotal number of files: " + std::to_string(r.count);
}

datfileheader RebuildDat(const datfileheader& dat, const DatCallbacks& cb)
{
    fs::path target = archiveFile(dat);
    std::vector<std::size_t> live;
    std::unordered_set<std::string> folders;
    for (std::size_t i = 0; i < dat.entries.size(); ++i) {
        if (dat.entries[i].deleted || dat.entries[i].isFolder()) continue;
        live.push_back(i);
        std::string folder = DatFolderPart(dat.entries[i].name);
        if (!folder.empty()) folders.insert(std::move(folder));
    }
    // The rebuilt directory gets a folder entry for each direct parent of a member: all of them
    // must fit before anything is read or written.
    if (live.size() + folders.size() > kDatMaxEntries)
        throw platform::IoError("The DAT file cannot be rebuilt: " + tooManyEntriesText(live.size() + folders.size()) +
                                ". Mark some entries deleted first.");

    // The save routine's rules, checked before any work: the real target of a link is written,
    // its permissions are kept, a file that may not be written is refused.
    platform::StreamedSave save(target);

    datfileheader out;
    out.archivePath = dat.archivePath;
    // A failure to write names the archive, not only the temporary file it was being made in.
    try {
        DatIoFile file(save.tempPath(), DatIoFile::Mode::ReadWrite);
        Appender app(out, file, cb.pump);
        DatIoFile source(target, DatIoFile::Mode::Read);
        // Every member is checked or compressed in pieces on the worker threads; none is held
        // whole. A member that cannot be read (damaged, or an entry of unknown kind) is reported
        // and left out; only a failure to write the new archive fails the rebuild.
        auto work = [&](std::size_t k) {
            RebuildStep step;
            try {
                const datfilerec& e = memberAt(dat, live[k]);
                DatIoFile in = openBlob(dat, e);
                if (e.flags == kDatFlagCompressed) {
                    InflateStream(in, e.packedSize, e.unpackedSize, e.name, [](const std::uint8_t*, std::size_t) {});
                    step.kind = RebuildStep::Kind::CopyBlob;
                } else if (e.unpackedSize <= kRebuildInMemory) {
                    platform::Bytes data(e.unpackedSize);
                    if (!data.empty()) in.readExact(data.data(), data.size());
                    step.packed.unpacked = data.size();
                    step.packed.blob = DeflateBytes(data.data(), data.size());
                    step.kind = RebuildStep::Kind::Packed;
                } else {
                    step.kind = RebuildStep::Kind::DeflatePieces;
                }
            } catch (const std::exception& ex) {
                step.error = ex.what();
            }
            return step;
        };
        auto consume = [&](std::size_t k, RebuildStep& step) {
            if (cb.pump) cb.pump();
            const datfilerec& e = dat.entries[live[k]];
            if (cb.onExtracting) cb.onExtracting(e.name);
            if (!step.error.empty()) {
                if (cb.onError) cb.onError(DatRebuildSkippedText(e.name, step.error));
                return;
            }
            app.folderFor(e.name);
            if (step.kind == RebuildStep::Kind::CopyBlob) {
                app.appendCopy(e.name, e, source);
            } else if (step.kind == RebuildStep::Kind::Packed) {
                app.append(e.name, step.packed, nullptr);
            } else {
                source.seek(e.offset);
                Packed p;
                p.stream = true;
                p.unpacked = e.unpackedSize;
                app.append(e.name, p, &source);
            }
            if (cb.onAdding) cb.onAdding(e.name);
        };
        runOrdered<RebuildStep>(live.size(), work, consume, cb.pump);
        source.close();
        DatWriteResult r;
        writeDirectoryTo(out, file, DatPathChecksum(out.archivePath), r);
        file.close();
        save.commit();
    } catch (const platform::IoError& e) {
        throw platform::IoError("The DAT file \"" + target.string() + "\" could not be rebuilt and was left as it was: " +
                                e.what());
    }
    out.magic = kDatMagic;
    return out;
}

std::string DatRebuildSkippedText(const std::string& name, const std::string& error)
{
    return "The entry " + named(name) + " could not be read and was left out of the rebuilt DAT:\r\n" + error;
}

void DiscardAppendedData(datfileheader& dat)
{
    if (!dat.appendedSinceWrite) return;
    DatIoFile f(archiveFile(dat), DatIoFile::Mode::ReadWrite);
    f.truncate(dat.cleanSize);
    f.close();
    dat.appendedSinceWrite = false;
}

} // namespace vordat
