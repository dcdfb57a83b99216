// The archive library's operations: reading, adding, extracting, directory writing, rebuilding.
#include "archive/core/DatLib.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <stdio.h>

#include "archive/core/DatIo.h"
#include "archive/core/DatPack.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/GameText.h"
#include "platform/Text.h"

#include <zlib.h>

namespace vordat {

namespace {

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

// The file a write to `path` puts in place, as the save routine finds it: a symbolic link is
// followed to the file it names (which may not exist yet), and the link stays a link.
fs::path linkedFile(const fs::path& path)
{
    fs::path real = path;
    std::error_code ec;
    for (int hops = 0; fs::is_symlink(real, ec); ++hops) {
        fs::path to = fs::read_symlink(real, ec);
        if (ec || hops == 40)
            throw platform::IoError("cannot write file \"" + path.string() + "\": it is a link that names no file");
        real = to.is_absolute() ? to : real.parent_path() / to;
    }
    return real;
}

// Writes the member to `path` through a temporary file beside it, so the file appears whole.
// A file already there is replaced only under the save routine's rules: a read-only one is left
// as it is (IoError naming it), a writable one keeps its permissions, and a link stays a link
// while the file it names is written.
void extractTo(const datfileheader& dat, const datfilerec& e, const fs::path& path)
{
    platform::checkWritable(path);
    const fs::path target = linkedFile(path);
    DatIoFile in = openBlob(dat, e);
    fs::path tmp = DatTempNameBeside(target, "part");
    try {
        DatIoFile out;
        try {
            out = DatIoFile(tmp, DatIoFile::Mode::Create);
        } catch (const platform::IoError& ex) {
            // The temporary file is the library's own: the message names the file the user asked for.
            std::string why = platform::whyFolderNotWritable(target.parent_path());
            throw platform::IoError("cannot write file \"" + path.string() + "\": " +
                                    (why.empty() ? std::string(ex.what()) : why));
        }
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
        const fs::file_status old = fs::symlink_status(target, ec);
        const bool replacing = !ec && fs::is_regular_file(old);
        if (replacing) fs::permissions(tmp, old.permissions(), ec);
        ec.clear();
        // An existing file is swapped with the new one and the old one then removed: the target is
        // always whole, and the file system is not made to write the new data out at once, as it
        // does when a file is renamed over another (which made replacing thousands of files slow).
        if (replacing && ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
            fs::remove(tmp, ec);
            return;
        }
        fs::rename(tmp, target, ec);
        if (ec) throw platform::IoError("cannot write file \"" + target.string() + "\": " + ec.message());
    } catch (...) {
        std::error_code ec;
        fs::remove(tmp, ec);
        throw;
    }
}

// Where one member's bytes are read from when it is packed, and in how many pieces.
struct PackSource {
    fs::path file;
    std::uint64_t base = 0;     // offset of the member's bytes in the file
    std::uint64_t size = 0;
    std::uint32_t pieces = 1;   // DatPieceCount(size)
    std::string error;          // known before any reading: the member cannot be packed
};

// A file to add, measured before it is read.
PackSource sourceFile(const fs::path& file)
{
    PackSource s;
    s.file = file;
    try {
        s.size = DatFileSize(file);
        if (s.size > kDatMaxArchiveSize) s.error = "the file is larger than 2 GiB";
    } catch (const std::exception& ex) {
        s.error = ex.what();
    }
    s.pieces = DatPieceCount(s.size);
    return s;
}

// One piece of a member made ready on a worker thread.
struct PieceResult {
    std::string error;          // non-empty: the member cannot be read
    platform::Bytes bytes;      // the piece's part of the member's zlib stream
    std::uint32_t adler = 1;    // Adler-32 of the piece's bytes (members of several pieces)
    std::uint64_t size = 0;     // the piece's uncompressed size
};

// Reads and compresses piece k of a member. Memory: one piece and the 32 KiB before it.
PieceResult packPiece(const PackSource& s, std::uint32_t k)
{
    PieceResult r;
    if (!s.error.empty()) {
        r.error = s.error;
        return r;
    }
    try {
        const std::uint64_t start = std::uint64_t(k) * kDatPieceSize;
        r.size = s.pieces == 1 ? s.size : std::min<std::uint64_t>(kDatPieceSize, s.size - start);
        const auto dict = static_cast<std::size_t>(s.pieces == 1 ? 0 : std::min<std::uint64_t>(start, kDatPieceDictionary));
        platform::Bytes data(dict + static_cast<std::size_t>(r.size));
        DatIoFile in(s.file, DatIoFile::Mode::Read);
        in.seek(s.base + start - dict);
        if (!data.empty()) in.readExact(data.data(), data.size());
        in.close();
        if (s.pieces == 1) {
            r.bytes = DeflateBytes(data.data(), data.size());
        } else {
            const std::uint8_t* own = data.data() + dict;
            r.adler = static_cast<std::uint32_t>(adler32(1, own, static_cast<uInt>(r.size)));
            r.bytes = DeflatePiece(data.data(), dict, own, static_cast<std::size_t>(r.size), k + 1 == s.pieces);
        }
    } catch (const std::exception& ex) {
        r.error = ex.what();
    }
    return r;
}

// Runs work(i) for i in 0..n-1 on several threads and hands the results to consume(i, r) on the
// calling thread in index order. At most `perThread` results per thread are ahead of the one
// consumed next, so memory stays bounded; a wide window keeps the threads busy while one of them
// is held up. work must not throw; an exception from consume stops the workers and is passed on.
template <typename R, typename Work, typename Consume>
void runOrdered(std::size_t n, Work work, Consume consume, const std::function<void()>& pump,
                std::size_t perThread = 4)
{
    unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), 16u));
    if (n < 2 || threads == 1) {
        for (std::size_t i = 0; i < n; ++i) {
            R r = work(i);
            consume(i, r);
        }
        return;
    }
    const std::size_t window = threads * perThread;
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

    // Starts a member at the end of the file.
    void begin(const std::string& storedName)
    {
        name_ = storedName;
        start_ = end_;
    }

    // Appends bytes of the member begun. A failed write, or one that would pass 2 GiB, cuts the
    // file back to where the member began and throws.
    void write(const std::uint8_t* data, std::size_t n)
    {
        if (end_ + n > kDatMaxArchiveSize) {
            abandon();
            throw platform::IoError("adding " + named(name_) + " would make the DAT file larger than 2 GiB");
        }
        guarded([&] { file_.write(data, n); });
        end_ += n;
        if (pump_) pump_();
    }
    void write(const platform::Bytes& b) { write(b.data(), b.size()); }

    // Appends the zlib stream of a compressed member of another archive as it lies there, byte
    // for byte, in pieces; the stream was checked before.
    void copyBlob(const datfilerec& from, DatIoFile& source)
    {
        guarded([&] { source.seek(from.offset); });
        copyBuf_.resize(256 * 1024);
        std::uint64_t left = from.packedSize;
        while (left) {
            std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(copyBuf_.size(), left));
            guarded([&] { source.readExact(copyBuf_.data(), n); });
            write(copyBuf_.data(), n);
            left -= n;
        }
    }

    // Drops what was written of the member begun.
    void abandon()
    {
        try {
            file_.truncate(start_);
        } catch (...) {
        }
        end_ = start_;
    }

    // Ends the member begun and makes its entry.
    void finish(std::uint64_t unpacked)
    {
        guarded([&] { file_.flush(); });
        datfilerec e;
        e.setName(name_);
        e.nameCheck = DatNameCheckWord(name_);
        e.flags = kDatFlagCompressed;
        e.unpackedSize = static_cast<std::uint32_t>(unpacked);
        e.packedSize = static_cast<std::uint32_t>(end_ - start_);
        e.offset = static_cast<std::uint32_t>(start_);
        dat_.dirBytes += static_cast<std::int32_t>(kDatEntryFixedBytes + e.nameLen);
        dat_.entries.push_back(std::move(e));
        dat_.appendedSinceWrite = true;
    }

private:
    template <class Step>
    void guarded(Step step)
    {
        try {
            step();
        } catch (...) {
            abandon();
            throw;
        }
    }
    datfileheader& dat_;
    DatIoFile& file_;
    std::function<void()> pump_;
    std::vector<std::uint8_t> copyBuf_;
    std::string name_;
    std::uint64_t start_ = 0;
    std::uint64_t end_ = 0;
};

// One member of an add or a rebuild.
struct PackJob {
    PackSource source;                  // packed from these bytes
    const datfilerec* copy = nullptr;   // or: this compressed member's stream, copied unchanged
    std::uint32_t tasks() const { return copy ? 1u : source.pieces; }
};

// Checks on a worker thread that a compressed member's stream inflates to its stated size.
PieceResult checkCompressed(const fs::path& archive, const datfilerec& e)
{
    PieceResult r;
    try {
        DatIoFile in(archive, DatIoFile::Mode::Read);
        in.seek(e.offset);
        InflateStream(in, e.packedSize, e.unpackedSize, e.name, [](const std::uint8_t*, std::size_t) {});
    } catch (const std::exception& ex) {
        r.error = ex.what();
    }
    return r;
}

// Appends the jobs' members in order, their pieces read, compressed or checked on several threads
// (a few pieces ahead at most, so memory stays bounded whatever the members' sizes), and written
// on this thread. begin(j, error) runs before member j is written: it gets the error of the
// member's first piece, reports an error itself and says whether the member goes on (it may throw
// to stop the whole work). fail(j, error) reports a later piece that could not be read (what was
// written of the member is cut off again); done(j) follows the member's entry. `copySource` is the
// archive the copied streams are read from.
template <class Begin, class Fail, class Done>
void packJobs(Appender& app, const std::vector<PackJob>& jobs, const std::vector<std::string>& names,
              const fs::path& copySource, Begin begin, Fail fail, Done done, const std::function<void()>& pump)
{
    struct Task {
        std::size_t job;
        std::uint32_t piece;
    };
    std::vector<Task> tasks;
    for (std::size_t j = 0; j < jobs.size(); ++j)
        for (std::uint32_t k = 0; k < jobs[j].tasks(); ++k) tasks.push_back({j, k});
    // Members given up: their later pieces are not worked on.
    std::unique_ptr<std::atomic<bool>[]> dropped(new std::atomic<bool>[jobs.size()]);
    for (std::size_t j = 0; j < jobs.size(); ++j) dropped[j] = false;
    std::optional<DatIoFile> source;

    auto work = [&](std::size_t t) {
        const Task task = tasks[t];
        const PackJob& job = jobs[task.job];
        if (dropped[task.job]) return PieceResult{};
        return job.copy ? checkCompressed(copySource, *job.copy) : packPiece(job.source, task.piece);
    };
    std::uint32_t adler = 1;
    auto consume = [&](std::size_t t, PieceResult& r) {
        const Task task = tasks[t];
        const PackJob& job = jobs[task.job];
        if (task.piece == 0) {
            if (!begin(task.job, r.error)) {
                dropped[task.job] = true;
                return;
            }
            app.begin(names[task.job]);
        } else if (dropped[task.job]) {
            return;
        } else if (!r.error.empty()) {
            app.abandon();
            dropped[task.job] = true;
            fail(task.job, r.error);
            return;
        }
        if (job.copy) {
            if (!source) source.emplace(copySource, DatIoFile::Mode::Read);
            app.copyBlob(*job.copy, *source);
            app.finish(job.copy->unpackedSize);
            done(task.job);
            return;
        }
        if (job.source.pieces == 1) {
            app.write(r.bytes);
            app.finish(job.source.size);
            done(task.job);
            return;
        }
        if (task.piece == 0) {
            app.write(ZlibHeader());
            adler = r.adler;
        } else {
            adler = static_cast<std::uint32_t>(adler32_combine(adler, r.adler, static_cast<z_off_t>(r.size)));
        }
        app.write(r.bytes);
        if (task.piece + 1 == job.source.pieces) {
            app.write(ZlibTrailer(adler));
            app.finish(job.source.size);
            done(task.job);
        }
    };
    // A result is at most about one piece of compressed bytes: 16 per thread stay within a few
    // dozen MiB.
    runOrdered<PieceResult>(tasks.size(), work, consume, pump, 16);
}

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

namespace {

// The names the items are stored under, in the game's code page: a name it cannot hold refuses
// the whole addition before any file is touched (platform::UnrepresentableText naming it).
std::vector<std::string> storedNamesOf(const std::vector<DatAddItem>& items)
{
    std::vector<std::string> names;
    names.reserve(items.size());
    for (const DatAddItem& item : items) names.push_back(platform::fileNameToGameText(DatStoredName(item.path)));
    return names;
}

// Packs the items into the archive through `app`, in order; see AddDatFiles.
void addItems(datfileheader& dat, Appender& app, const std::vector<DatAddItem>& items,
              const std::vector<std::string>& stored, const DatCallbacks& cb)
{
    std::vector<PackJob> jobs(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) jobs[i].source = sourceFile(items[i].source);
    auto begin = [&](std::size_t i, const std::string& readError) {
        if (cb.pump) cb.pump();
        const std::string& name = stored[i];
        if (cb.onAdding) cb.onAdding(name);
        // The member and the folder entry it may need must both fit, or neither is made: a
        // folder entry left behind by a refused add would be written with the next directory.
        const std::size_t needed = app.needsFolderEntry(name) ? 2 : 1;
        if (dat.entries.size() + needed > kDatMaxEntries)
            throw platform::IoError(named(name) + " cannot be added: " + tooManyEntriesText(dat.entries.size() + needed));
        app.folderFor(name);
        std::string error = readError;
        if (error.empty() && name.size() + 1 > kDatMaxNameBytes)
            error = "the name is longer than " + std::to_string(kDatMaxNameBytes - 1) + " characters";
        if (error.empty()) return true;
        if (cb.onError) cb.onError(addErrorText(items[i], error));
        return false;
    };
    auto fail = [&](std::size_t i, const std::string& error) {
        if (cb.onError) cb.onError(addErrorText(items[i], error));
    };
    packJobs(app, jobs, stored, fs::path(), begin, fail, [](std::size_t) {}, cb.pump);
}

// Writes a whole new archive at `target` under the save routine's rules (platform::StreamedSave:
// the real file of a link, its permissions kept, a file that may not be written refused before
// any work); fill(out, app) appends its members. The trailer's path checksum is taken over
// `archivePath`, the path as the program holds it. The old file is replaced only when the new
// one is complete; on failure it stays as it was and nothing is left behind.
template <class Fill>
datfileheader writeWholeArchive(const std::string& archivePath, const fs::path& target,
                                const std::function<void()>& pump, Fill fill)
{
    datfileheader out;
    out.archivePath = archivePath;
    // A failure to write names the archive, not only the temporary file it was being made in.
    try {
        platform::StreamedSave save(target);
        {
            DatIoFile file(save.tempPath(), DatIoFile::Mode::ReadWrite);
            Appender app(out, file, pump);
            fill(out, app);
            DatWriteResult r;
            writeDirectoryTo(out, file, DatPathChecksum(out.archivePath), r);
            file.close();
        }
        save.commit();
    } catch (const platform::IoError& e) {
        throw platform::IoError("The DAT file \"" + target.string() + "\" could not be written and was left as it was: " +
                                e.what());
    }
    out.magic = kDatMagic;
    return out;
}

} // namespace

std::size_t DatEntriesWithFolders(const std::vector<std::string>& storedNames)
{
    std::unordered_set<std::string> folders;
    for (const std::string& name : storedNames) {
        std::string folder = DatFolderPart(name);
        if (!folder.empty()) folders.insert(std::move(folder));
    }
    return storedNames.size() + folders.size();
}

std::size_t DatEntriesWithFolders(const std::vector<DatAddItem>& items)
{
    std::vector<std::string> names;
    names.reserve(items.size());
    for (const DatAddItem& item : items) names.push_back(DatStoredName(item.path));
    return DatEntriesWithFolders(names);
}

void AddDatFiles(datfileheader& dat, const std::vector<DatAddItem>& items, const DatCallbacks& cb)
{
    if (items.empty()) return;
    const std::vector<std::string> stored = storedNamesOf(items);
    DatIoFile archive(archiveFile(dat), DatIoFile::Mode::ReadWrite);
    Appender app(dat, archive, cb.pump);
    addItems(dat, app, items, stored, cb);
    archive.close();
}

datfileheader PackDatFile(const std::string& path, const fs::path& folder, const std::vector<DatAddItem>& items,
                          const DatCallbacks& cb)
{
    const std::vector<std::string> stored = storedNamesOf(items);
    const std::size_t entries = DatEntriesWithFolders(stored);
    if (entries > kDatMaxEntries) throw platform::IoError(tooManyEntriesText(entries));
    const fs::path given = platform::nativePath(path);
    const fs::path target = given.is_absolute() ? given : platform::join(folder, path);
    return writeWholeArchive(path, target, cb.pump, [&](datfileheader& out, Appender& app) {
        addItems(out, app, items, stored, cb);
    });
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
    // A result is only an error text: many may wait.
    runOrdered<std::string>(plans.size(), work, consume, cb.pump, 64);
}

std::string DatLibExceptionText(const std::string& error)
{
    return "DATLib Exception:\r\n" + error + "\r\nWhile trying to extract a file with full path.";
}

std::string DatLibExceptionText(const std::vector<std::string>& errors)
{
    if (errors.size() == 1) return DatLibExceptionText(errors.front());
    std::string text = "DATLib Exception:\r\n";
    for (const std::string& e : errors) text += e + "\r\n";
    return text + "While trying to extract " + std::to_string(errors.size()) + " files with full path.";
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
    const fs::path target = archiveFile(dat);
    std::vector<std::size_t> live;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < dat.entries.size(); ++i) {
        if (dat.entries[i].deleted || dat.entries[i].isFolder()) continue;
        live.push_back(i);
        names.push_back(dat.entries[i].name);
    }
    // The rebuilt directory gets a folder entry for each direct parent of a member: all of them
    // must fit before anything is read or written.
    const std::size_t entries = DatEntriesWithFolders(names);
    if (entries > kDatMaxEntries)
        throw platform::IoError("The DAT file cannot be rebuilt: " + tooManyEntriesText(entries) +
                                ". Mark some entries deleted first.");

    return writeWholeArchive(dat.archivePath, target, cb.pump, [&](datfileheader&, Appender& app) {
        // A compressed member's stream is checked on a worker thread and then copied as it lies; a
        // stored member is compressed in pieces. None is held whole. A member that cannot be read
        // (damaged, or an entry of unknown kind) is reported and left out; only a failure to
        // write the new archive fails the rebuild.
        std::uint64_t archiveSize = 0;
        {
            DatIoFile source(target, DatIoFile::Mode::Read);
            archiveSize = source.size();
        }
        std::vector<PackJob> jobs(live.size());
        for (std::size_t k = 0; k < live.size(); ++k) {
            PackJob& job = jobs[k];
            try {
                const datfilerec& e = memberAt(dat, live[k]);
                if (std::uint64_t(e.offset) + e.blobSize() > archiveSize)
                    throw platform::FormatError("the data of " + named(e.name) + " (offset " + std::to_string(e.offset) +
                                                ", " + std::to_string(e.blobSize()) +
                                                " bytes) lies past the end of the DAT file (" +
                                                std::to_string(archiveSize) + " bytes)");
                if (e.flags == kDatFlagCompressed) {
                    job.copy = &e;
                } else {
                    job.source.file = target;
                    job.source.base = e.offset;
                    job.source.size = e.unpackedSize;
                    job.source.pieces = DatPieceCount(e.unpackedSize);
                }
            } catch (const std::exception& ex) {
                job.source.error = ex.what();
            }
        }
        auto begin = [&](std::size_t k, const std::string& error) {
            if (cb.pump) cb.pump();
            if (cb.onExtracting) cb.onExtracting(names[k]);
            if (!error.empty()) {
                if (cb.onError) cb.onError(DatRebuildSkippedText(names[k], error));
                return false;
            }
            app.folderFor(names[k]);
            return true;
        };
        auto fail = [&](std::size_t k, const std::string& error) {
            if (cb.onError) cb.onError(DatRebuildSkippedText(names[k], error));
        };
        auto done = [&](std::size_t k) {
            if (cb.onAdding) cb.onAdding(names[k]);
        };
        packJobs(app, jobs, names, target, begin, fail, done, cb.pump);
    });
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
