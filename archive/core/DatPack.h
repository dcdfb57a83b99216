// Member compression: one complete zlib stream at level 9 per member, and inflation that
// checks the stream gives exactly the member's unpacked size.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Bytes.h"
#include "platform/Errors.h"

namespace vordat {

class DatIoFile;

// Input is fed to zlib in pieces of this size, so a member's stream does not depend on how its
// bytes were read.
constexpr std::size_t kDatDeflateChunk = 1 << 20;

// A member larger than this is compressed in pieces of this size, several at once (small pieces
// keep every thread busy on a machine that is busy with other work too), and the
// pieces are joined into the member's one zlib stream (as parallel compressors do): each piece
// is raw deflate data primed with the 32 KiB of the member before it, so matches reach back
// across the joint; every piece but the last ends on a byte boundary with an empty stored block,
// the last one with the final block; the zlib header goes before the first piece and the
// Adler-32 of the whole member after the last. The stream depends only on the member's bytes,
// never on the number of threads. A member of at most this size is one plain zlib stream.
constexpr std::size_t kDatPieceSize = 256 * 1024;
constexpr std::size_t kDatPieceDictionary = 32 * 1024;

// A zlib stream (level 9) of the bytes.
platform::Bytes DeflateBytes(const std::uint8_t* data, std::size_t size);

// One piece of a member compressed in pieces: raw deflate data (level 9) of `data`, primed with
// `dict`, the up to 32 KiB of the member just before the piece. Not `last`: ends with an empty
// stored block (byte-aligned, not final); `last`: ends with the final block.
platform::Bytes DeflatePiece(const std::uint8_t* dict, std::size_t dictSize, const std::uint8_t* data,
                             std::size_t size, bool last);

// The two bytes that begin a zlib stream compressed at level 9 (0x78 0xDA).
platform::Bytes ZlibHeader();
// The four bytes that end a zlib stream: the Adler-32 of the uncompressed bytes, big-endian.
platform::Bytes ZlibTrailer(std::uint32_t adler);

// The number of pieces a member of `size` bytes is compressed in (1 for a plain stream).
std::uint32_t DatPieceCount(std::uint64_t size);

// A member's whole zlib stream as the pieces make it (DatPieceCount pieces), compressed on this
// thread; the same bytes as the archive library writes for the member.
platform::Bytes DeflateMember(const std::uint8_t* data, std::size_t size);

// A source file could not be read while it was being packed (the archive is not at fault).
class DatSourceError : public platform::IoError {
public:
    using platform::IoError::IoError;
};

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
