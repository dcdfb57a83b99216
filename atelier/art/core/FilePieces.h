// A file read piece by piece: the art readers take a header first and then only the bytes it
// declares, so a file with a huge tail, or one larger than memory, is never read whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/Bytes.h"

namespace art {

class FilePieces {
public:
    // Opens the file (found ignoring letter case, its name kept as its bytes). platform::IoError
    // naming the file when it cannot be opened or is not a file.
    explicit FilePieces(const std::filesystem::path& path);
    ~FilePieces();
    FilePieces(const FilePieces&) = delete;
    FilePieces& operator=(const FilePieces&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::uint64_t size() const { return size_; }
    // The n bytes at the offset; platform::IoError when they cannot be read (past the end too).
    void readAt(std::uint64_t offset, std::size_t n, std::uint8_t* out);
    platform::Bytes readAt(std::uint64_t offset, std::size_t n);
    // Sequential reading from where the last read ended: up to n bytes, fewer at the end.
    std::size_t readOn(std::uint8_t* out, std::size_t n);
    bool atEnd() const { return position_ >= size_; }
    // Hands the open file over (read from the start on), for a reader that takes a FILE.
    std::FILE* release();

private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
};

} // namespace art
