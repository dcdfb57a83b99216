// Reading pieces of a file.
#include "atelier/art/core/FilePieces.h"

#include "platform/Errors.h"
#include "platform/Files.h"

namespace art {

namespace fs = std::filesystem;

namespace {

// The file by its name's own form (bytes here, wide characters on Windows).
std::FILE* openForReading(const fs::path& path)
{
#ifdef _WIN32
    // Windows paths are wide strings, so the wide open call keeps names that have no form in the
    // byte code page.
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

bool seekTo(std::FILE* file, std::uint64_t offset)
{
#ifdef _WIN32
    // The 64-bit seek matters here: a plain long is 32 bits on Windows and could not reach offsets
    // past 2 GB.
    return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
#else
    return ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

} // namespace

FilePieces::FilePieces(const fs::path& path) : path_(path)
{
    const fs::path found = platform::resolveCase(path);
    std::error_code ec;
    // A missing file passes this test and gets the "cannot open" message below; only something
    // that exists but is no regular file, such as a folder, is refused here.
    if (fs::exists(found, ec) && !fs::is_regular_file(found, ec))
        throw platform::IoError("cannot read \"" + path.string() + "\": it is not a file");
    file_ = openForReading(found);
    if (!file_) throw platform::IoError("cannot open file \"" + path.string() + "\" for reading");
    const std::uintmax_t size = fs::file_size(found, ec);
    if (ec) {
        // The destructor does not run when a constructor throws, so the file is closed by hand.
        std::fclose(file_);
        file_ = nullptr;
        throw platform::IoError("cannot read file \"" + path.string() + "\"");
    }
    size_ = std::uint64_t(size);
}

FilePieces::~FilePieces()
{
    if (file_) std::fclose(file_);
}

void FilePieces::readAt(std::uint64_t offset, std::size_t n, std::uint8_t* out)
{
    // The offset is tested first so that size_ - offset cannot wrap. With size 100, offset 90 and
    // n 20, 20 > 10 throws before any seek.
    if (offset > size_ || n > size_ - offset || !seekTo(file_, offset) ||
        (n > 0 && std::fread(out, 1, n, file_) != n))
        throw platform::IoError("cannot read file \"" + path_.string() + "\"");
    position_ = offset + n;
}

platform::Bytes FilePieces::readAt(std::uint64_t offset, std::size_t n)
{
    platform::Bytes bytes(n);
    readAt(offset, n, bytes.data());
    return bytes;
}

std::size_t FilePieces::readOn(std::uint8_t* out, std::size_t n)
{
    const std::size_t got = n > 0 ? std::fread(out, 1, n, file_) : 0;
    position_ += got;
    return got;
}

std::FILE* FilePieces::release()
{
    // The caller must close the returned file: the destructor now finds null, and no further read
    // may be made through this object.
    std::FILE* f = file_;
    file_ = nullptr;
    if (f) std::rewind(f);
    return f;
}

} // namespace art
