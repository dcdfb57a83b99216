// Member compression: one complete zlib stream at level 9 per member, and inflation that
// checks the stream gives exactly the member's unpacked size.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Bytes.h"
#include "platform/Errors.h"

namespace vordat {

class DatIoFile;

// Input is fed to zlib in pieces of this size on every path, so a member compressed in memory
// and one compressed while streaming from its file come out as the same bytes.
constexpr std::size_t kDatDeflateChunk = 1 << 20;

// A zlib stream (level 9) of the bytes.
platform::Bytes DeflateBytes(const std::uint8_t* data, std::size_t size);

// A source file could not be read while it was being packed (the archive is not at fault).
class DatSourceError : public platform::IoError {
public:
    using platform::IoError::IoError;
};

// Streams a file of `size` bytes into a zlib stream written through `sink`; returns the
// stream's length. Throws DatSourceError when the file cannot be read to `size` bytes.
std::uint64_t DeflateFileStream(DatIoFile& in, std::uint64_t size,
                                const std::function<void(const std::uint8_t*, std::size_t)>& sink);

// Inflates one zlib stream that must give exactly `unpacked` bytes and end within `blob`;
// throws platform::FormatError otherwise, naming the member whose stored name is `what` by its
// file name.
platform::Bytes InflateExact(const std::uint8_t* blob, std::size_t size, std::uint32_t unpacked,
                             const std::string& what);

// Inflates a zlib stream of `packed` bytes read from `in` into `sink` piece by piece, checking
// as InflateExact does.
void InflateStream(DatIoFile& in, std::uint32_t packed, std::uint32_t unpacked, const std::string& what,
                   const std::function<void(const std::uint8_t*, std::size_t)>& sink);

} // namespace vordat
