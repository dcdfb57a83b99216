// A plain binary file handle for the archive library: checked reads and writes, so a short
// read or a short write (disk full) becomes an error naming the file, never silent data loss.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace vordat {

class DatIoFile {
public:
    enum class Mode { Read, ReadWrite, Create };

    DatIoFile() = default;
    DatIoFile(const std::filesystem::path& path, Mode mode);
    ~DatIoFile();
    DatIoFile(const DatIoFile&) = delete;
    DatIoFile& operator=(const DatIoFile&) = delete;
    DatIoFile(DatIoFile&& other) noexcept;
    DatIoFile& operator=(DatIoFile&& other) noexcept;

    const std::filesystem::path& path() const { return path_; }
    std::uint64_t size();
    void seek(std::uint64_t offset);
    void seekEnd();
    // Reads exactly n bytes; throws IoError when the file ends first.
    void readExact(void* buffer, std::size_t n);
    // Reads up to n bytes; the number read.
    std::size_t readSome(void* buffer, std::size_t n);
    // Writes all n bytes; throws IoError on a short write.
    void write(const void* data, std::size_t n);
    // Pushes buffered bytes to the file; throws IoError when they cannot be written.
    void flush();
    // Cuts the file to the given size (used to undo a failed append).
    void truncate(std::uint64_t size);
    // Closes the file; throws IoError when buffered bytes cannot be written.
    void close();

private:
    std::FILE* f_ = nullptr;
    std::filesystem::path path_;
};

// The size of a file about to be read, with the errors opening it would give (a folder, a file
// that is missing); throws IoError.
std::uint64_t DatFileSize(const std::filesystem::path& path);

// A name for a temporary file beside `target` that no other file has.
std::filesystem::path DatTempNameBeside(const std::filesystem::path& target, const char* tag);

} // namespace vordat
