// Checked binary file access for the archive library.
#include "archive/core/DatIo.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/Errors.h"
#include "platform/Files.h"

namespace vordat {

namespace {

// Gives an empty string when errno is 0. Callers clear errno before the operation, so an older
// error is not reported as the cause.
std::string reason()
{
    return errno ? std::string(": ") + std::strerror(errno) : std::string();
}

} // namespace

DatIoFile::DatIoFile(const std::filesystem::path& path, Mode mode) : path_(path)
{
    // Opening a folder for reading can succeed on Linux and fail only at the first read, so
    // folders are refused here. A missing path passes this test and is left to the steps below.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw platform::IoError("\"" + path.string() + "\" is a folder, not a file");
    // An archive is written under the save routine's rules: a read-only file is refused.
    if (mode != Mode::Read) platform::checkWritable(path);
    // "r+b" needs an existing file and keeps its contents; "w+b" creates the file or empties it.
    const char* how = mode == Mode::Read ? "rb" : mode == Mode::ReadWrite ? "r+b" : "w+b";
    errno = 0;
    f_ = std::fopen(path.c_str(), how);
    if (!f_)
        throw platform::IoError("cannot open file \"" + path.string() + "\"" + reason());
}

// A failed last write goes unnoticed here, so code that writes should call close() first.
DatIoFile::~DatIoFile()
{
    if (f_) std::fclose(f_);
}

DatIoFile::DatIoFile(DatIoFile&& other) noexcept : f_(other.f_), path_(std::move(other.path_))
{
    // Leaves one owner of the handle; otherwise both destructors would close it.
    other.f_ = nullptr;
}

DatIoFile& DatIoFile::operator=(DatIoFile&& other) noexcept
{
    // Without this test, self-assignment would close the handle it is about to keep.
    if (this != &other) {
        if (f_) std::fclose(f_);
        f_ = other.f_;
        path_ = std::move(other.path_);
        other.f_ = nullptr;
    }
    return *this;
}

// Moves to the end and back, so the caller's position is kept. The seek also writes out buffered
// bytes, so they are counted.
std::uint64_t DatIoFile::size()
{
    long pos = std::ftell(f_);
    if (std::fseek(f_, 0, SEEK_END) != 0)
        throw platform::IoError("cannot seek in \"" + path_.string() + "\"");
    long end = std::ftell(f_);
    std::fseek(f_, pos, SEEK_SET);
    if (end < 0) throw platform::IoError("cannot read the size of \"" + path_.string() + "\"");
    return static_cast<std::uint64_t>(end);
}

// Seeking past the end succeeds; a later readExact is what fails.
void DatIoFile::seek(std::uint64_t offset)
{
    if (std::fseek(f_, static_cast<long>(offset), SEEK_SET) != 0)
        throw platform::IoError("cannot seek in \"" + path_.string() + "\"");
}

void DatIoFile::seekEnd()
{
    if (std::fseek(f_, 0, SEEK_END) != 0)
        throw platform::IoError("cannot seek in \"" + path_.string() + "\"");
}

void DatIoFile::readExact(void* buffer, std::size_t n)
{
    if (std::fread(buffer, 1, n, f_) != n)
        throw platform::IoError("unexpected end of file \"" + path_.string() + "\"");
}

std::size_t DatIoFile::readSome(void* buffer, std::size_t n)
{
    std::size_t got = std::fread(buffer, 1, n, f_);
    // A short count without the error flag means the end of the file, where 0 is a normal result.
    if (got < n && std::ferror(f_))
        throw platform::IoError("cannot read file \"" + path_.string() + "\"");
    return got;
}

void DatIoFile::write(const void* data, std::size_t n)
{
    errno = 0;
    // Success may only mean the bytes are buffered, so a full disk can first show in flush() or
    // close().
    if (n && std::fwrite(data, 1, n, f_) != n)
        throw platform::IoError("cannot write file \"" + path_.string() + "\" (disk full?)" + reason());
}

void DatIoFile::flush()
{
    errno = 0;
    if (std::fflush(f_) != 0)
        throw platform::IoError("cannot write file \"" + path_.string() + "\" (disk full?)" + reason());
}

void DatIoFile::truncate(std::uint64_t size)
{
    // Bytes left in the buffer could be written after the cut and lengthen the file again.
    std::fflush(f_);
    // The error flag of a failed write stays set until cleared and would make a later short
    // readSome throw.
    std::clearerr(f_);
    if (::ftruncate(fileno(f_), static_cast<off_t>(size)) != 0)
        throw platform::IoError("cannot cut file \"" + path_.string() + "\" back to its old size");
    // The old position may lie past the new end, and writing there would leave a gap.
    std::fseek(f_, 0, SEEK_END);
}

void DatIoFile::close()
{
    if (!f_) return;
    errno = 0;
    int rc = std::fclose(f_);
    // Cleared before the throw: fclose gives up the stream even when it fails, so the destructor
    // must not close it again.
    f_ = nullptr;
    if (rc != 0)
        throw platform::IoError("cannot write file \"" + path_.string() + "\" (disk full?)" + reason());
}

std::uint64_t DatFileSize(const std::filesystem::path& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw platform::IoError("\"" + path.string() + "\" is a folder, not a file");
    struct stat st {};
    errno = 0;
    if (::stat(path.c_str(), &st) != 0)
        throw platform::IoError("cannot open file \"" + path.string() + "\"" + reason());
    return static_cast<std::uint64_t>(st.st_size);
}

std::filesystem::path DatTempNameBeside(const std::filesystem::path& target, const char* tag)
{
    // Atomic because ExtractDatFiles asks for names from several threads; the process id keeps
    // other processes apart. Target "sword.art" with tag "part" in process 1234 gives
    // ".sword.art.part1234-0" first.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path dir = target.parent_path();
    std::string stem = "." + target.filename().string() + "." + tag + std::to_string(::getpid());
    for (;;) {
        std::filesystem::path p = dir / (stem + "-" + std::to_string(counter++));
        std::error_code ec;
        // The name is only tested, not reserved; the caller creates the file.
        if (!std::filesystem::exists(p, ec)) return p;
    }
}

} // namespace vordat
