// zlib streams of archive members.
#include "archive/core/DatPack.h"

#include <cstring>
#include <memory>
#include <string>

#include <zlib.h>

#include "archive/core/DatIo.h"
#include "platform/Errors.h"
#include "platform/GameText.h"

namespace vordat {

namespace {

// Packs member bytes into zlib streams and unpacks them again. Packing resets a compressor kept
// per thread and feeds it: DeflateBytes makes a plain stream, while DeflateMember joins the output
// of DeflatePiece between a header and a checksum. Unpacking starts a new decompressor per call,
// working either from memory into a buffer of the stated size or from a file to a sink through
// per-thread buffers; both ways report a broken stream or a wrong length as a FormatError naming
// the member. Since the compressors are shared within a thread, a sink given to feed must not
// start another compression of the same kind there.
struct Deflater {
    z_stream zs{};
    // windowBits 15 makes a zlib stream, -15 raw deflate data (a piece of one).
    explicit Deflater(int windowBits = 15)
    {
        if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw platform::IoError("zlib: cannot start compression");
    }
    ~Deflater() { deflateEnd(&zs); }
    // zlib's internal state points back to its z_stream, and two copies would both call deflateEnd
    // on that one state.
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    // Compresses one piece with the given flush (Z_NO_FLUSH, Z_SYNC_FLUSH or Z_FINISH).
    template <typename Sink>
    void feed(const std::uint8_t* data, std::size_t size, int flush, Sink&& sink)
    {
        // The sink must use or copy the bytes before it returns, as the next round overwrites this
        // buffer.
        std::uint8_t out[64 * 1024];
        zs.next_in = const_cast<Bytef*>(data);
        // uInt is narrower than size_t on 64-bit platforms, so one call must stay within its
        // range.
        zs.avail_in = static_cast<uInt>(size);
        for (;;) {
            zs.next_out = out;
            zs.avail_out = sizeof out;
            int rc = deflate(&zs, flush);
            // Z_BUF_ERROR only says that no progress was possible, so it is not treated as a
            // failure.
            if (rc == Z_STREAM_ERROR) throw platform::IoError("zlib: compression failed");
            std::size_t have = sizeof out - zs.avail_out;
            if (have) sink(out, have);
            // When finishing, only Z_STREAM_END shows that the last block is out. Otherwise the
            // input must be used up and the output not full: exactly 65536 bytes written may mean
            // that more is waiting.
            if (flush == Z_FINISH ? rc == Z_STREAM_END : (zs.avail_in == 0 && zs.avail_out != 0)) break;
        }
    }
};

// One compressor of each kind per thread, reset for every member: starting one at level 9 sets
// aside some 300 KiB, which would cost more than compressing a small member.
Deflater& threadDeflater(int windowBits)
{
    // Both compressors start on a thread's first call, whichever kind it asks for.
    thread_local Deflater zlibStream(15);
    thread_local Deflater rawPieces(-15);
    Deflater& d = windowBits > 0 ? zlibStream : rawPieces;
    // The reset keeps the level and window but drops any dictionary and whatever an earlier feed
    // left behind when it threw.
    if (deflateReset(&d.zs) != Z_OK) throw platform::IoError("zlib: cannot start compression");
    return d;
}

struct Inflater {
    z_stream zs{};
    Inflater()
    {
        if (inflateInit(&zs) != Z_OK) throw platform::IoError("zlib: cannot start decompression");
    }
    ~Inflater() { inflateEnd(&zs); }
};

// Messages are in the file-name encoding, so the member is named as the file it would be.
[[noreturn]] void badStream(const std::string& what, const std::string& why)
{
    throw platform::FormatError("the member \"" + platform::gameTextToFileName(what) + "\" is damaged: " + why);
}

} // namespace

platform::Bytes DeflateBytes(const std::uint8_t* data, std::size_t size)
{
    platform::Bytes out;
    out.reserve(size / 2 + 64);
    Deflater& d = threadDeflater(15);
    auto sink = [&](const std::uint8_t* p, std::size_t n) { out.insert(out.end(), p, p + n); };
    std::size_t pos = 0;
    // The body runs once even for size 0, so an empty member still becomes a complete zlib stream.
    do {
        std::size_t n = std::min(kDatDeflateChunk, size - pos);
        // For 2.5 MiB this feeds 1 MiB twice without a flush, then 0.5 MiB with Z_FINISH; exactly
        // 1 MiB takes a single finishing call.
        d.feed(data + pos, n, pos + n == size ? Z_FINISH : Z_NO_FLUSH, sink);
        pos += n;
    } while (pos < size);
    return out;
}

platform::Bytes DeflatePiece(const std::uint8_t* dict, std::size_t dictSize, const std::uint8_t* data,
                             std::size_t size, bool last)
{
    platform::Bytes out;
    out.reserve(size / 2 + 64);
    Deflater& d = threadDeflater(-15);
    // The dictionary has to follow the reset, which would discard it, and precede the data. An
    // inflater needs no such step, because the earlier pieces' output is already in its window.
    if (dictSize && deflateSetDictionary(&d.zs, dict, static_cast<uInt>(dictSize)) != Z_OK)
        throw platform::IoError("zlib: cannot start compression");
    d.feed(data, size, last ? Z_FINISH : Z_SYNC_FLUSH,
           [&](const std::uint8_t* p, std::size_t n) { out.insert(out.end(), p, p + n); });
    return out;
}

platform::Bytes ZlibHeader()
{
    // The first byte states deflate with a 32 KiB window, which matches the raw compressor's -15.
    // Read as one big-endian number, the pair must divide by 31: 30938 = 31 * 998.
    return {0x78, 0xDA};
}

platform::Bytes ZlibTrailer(std::uint32_t adler)
{
    return {static_cast<std::uint8_t>(adler >> 24), static_cast<std::uint8_t>(adler >> 16),
            static_cast<std::uint8_t>(adler >> 8), static_cast<std::uint8_t>(adler)};
}

std::uint32_t DatPieceCount(std::uint64_t size)
{
    // The division rounds up: 262144 bytes give 1 piece, 262145 give 2. Size 0 needs the first
    // branch, as the formula would give 0.
    return size <= kDatPieceSize ? 1u : static_cast<std::uint32_t>((size + kDatPieceSize - 1) / kDatPieceSize);
}

platform::Bytes DeflateMember(const std::uint8_t* data, std::size_t size)
{
    const std::uint32_t pieces = DatPieceCount(size);
    if (pieces == 1) return DeflateBytes(data, size);
    platform::Bytes out = ZlibHeader();
    for (std::uint32_t k = 0; k < pieces; ++k) {
        // A 600 KiB member has pieces starting at 0, 256 and 512 KiB, the last one 88 KiB long.
        const std::size_t start = std::size_t(k) * kDatPieceSize;
        const std::size_t n = std::min(kDatPieceSize, size - start);
        // The first piece starts at 0 and so gets no dictionary; later ones get the full 32 KiB,
        // which lies directly before them in `data`.
        const std::size_t dict = std::min(start, kDatPieceDictionary);
        platform::Bytes piece = DeflatePiece(data + start - dict, dict, data + start, n, k + 1 == pieces);
        out.insert(out.end(), piece.begin(), piece.end());
    }
    // Raw pieces carry no checksum, so it is taken here over the uncompressed member, starting
    // from Adler-32's initial value 1.
    platform::Bytes end = ZlibTrailer(static_cast<std::uint32_t>(adler32(1, data, static_cast<uInt>(size))));
    out.insert(out.end(), end.begin(), end.end());
    return out;
}

platform::Bytes InflateExact(const std::uint8_t* blob, std::size_t size, std::uint32_t unpacked,
                             const std::string& what)
{
    // The output is set aside whole, so the stated size is checked first against the most a
    // stream of `size` bytes can give (a 258-byte match per two bits, 1032 bytes per byte).
    if (std::uint64_t(unpacked) > std::uint64_t(size) * 1032 + 258)
        badStream(what, "it states " + std::to_string(unpacked) + " unpacked bytes, more than its " +
                            std::to_string(size) + " packed bytes can give");
    platform::Bytes out(unpacked);
    std::uint8_t none[1];
    Inflater inf;
    inf.zs.next_in = const_cast<Bytef*>(blob);
    inf.zs.avail_in = static_cast<uInt>(size);
    // zlib refuses a null output pointer even when no output is expected.
    inf.zs.next_out = out.empty() ? none : out.data();
    inf.zs.avail_out = static_cast<uInt>(out.size());
    // Input and output are both whole, so one finishing call is enough for a stream of the stated
    // size.
    int rc = inflate(&inf.zs, Z_FINISH);
    if (rc == Z_STREAM_END) {
        // The output buffer caps the total at `unpacked`, so a difference here means the stream
        // was shorter.
        if (inf.zs.total_out != unpacked)
            badStream(what, "it unpacks to " + std::to_string(inf.zs.total_out) + " bytes instead of " +
                                std::to_string(unpacked));
        return out;
    }
    if (rc == Z_BUF_ERROR && inf.zs.avail_out == 0) {
        // The output is full: the stream must end right here, else it is longer than stated.
        std::uint8_t probe[1];
        // One spare byte tells the cases apart: a longer stream writes into it and total_out
        // becomes unpacked + 1.
        inf.zs.next_out = probe;
        inf.zs.avail_out = 1;
        rc = inflate(&inf.zs, Z_FINISH);
        if (rc == Z_STREAM_END && inf.zs.total_out == unpacked) return out;
        badStream(what, "it unpacks to more than " + std::to_string(unpacked) + " bytes");
    }
    // There was still room for output, so it was the input that ran out.
    if (rc == Z_BUF_ERROR) badStream(what, "the compressed data ends early");
    badStream(what, std::string("the compressed data is not a valid zlib stream") +
                        (inf.zs.msg ? std::string(" (") + inf.zs.msg + ")" : std::string()));
}

void InflateStream(DatIoFile& in, std::uint32_t packed, std::uint32_t unpacked, const std::string& what,
                   const std::function<void(const std::uint8_t*, std::size_t)>& sink)
{
    constexpr std::size_t kPiece = 256 * 1024;
    // Kept per thread: extracting thousands of members allocates nothing per member.
    thread_local std::unique_ptr<std::uint8_t[]> inBuf(new std::uint8_t[kPiece]);
    // A sink must not call InflateStream on the same thread, since it would overwrite these
    // buffers.
    thread_local std::unique_ptr<std::uint8_t[]> outBuf(new std::uint8_t[kPiece]);
    Inflater inf;
    std::uint64_t left = packed;
    bool ended = false;
    while (!ended) {
        // Refilling waits until zlib has used the whole buffer, because next_in still points into
        // it. No more than `packed` bytes are read.
        if (inf.zs.avail_in == 0) {
            if (left == 0) badStream(what, "the compressed data ends early");
            std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, left));
            in.readExact(inBuf.get(), n);
            left -= n;
            inf.zs.next_in = inBuf.get();
            inf.zs.avail_in = static_cast<uInt>(n);
        }
        inf.zs.next_out = outBuf.get();
        inf.zs.avail_out = static_cast<uInt>(kPiece);
        int rc = inflate(&inf.zs, Z_NO_FLUSH);
        std::size_t have = kPiece - inf.zs.avail_out;
        // Checked before the sink call, so the sink gets no more than `unpacked` bytes. A stream
        // that is too short or damaged later is found after earlier bytes were delivered, so a
        // caller must discard them on an exception.
        if (inf.zs.total_out > unpacked)
            badStream(what, "it unpacks to more than " + std::to_string(unpacked) + " bytes");
        if (have) sink(outBuf.get(), have);
        if (rc == Z_STREAM_END) {
            ended = true;
        } else if (rc == Z_BUF_ERROR) {
            // With no input left this is only a request for more, which the next round reads or
            // reports as an early end.
            if (inf.zs.avail_in != 0) badStream(what, "the compressed data cannot be unpacked");
        } else if (rc != Z_OK) {
            badStream(what, std::string("the compressed data is not a valid zlib stream") +
                                (inf.zs.msg ? std::string(" (") + inf.zs.msg + ")" : std::string()));
        }
    }
    if (inf.zs.total_out != unpacked)
        badStream(what, "it unpacks to " + std::to_string(inf.zs.total_out) + " bytes instead of " +
                            std::to_string(unpacked));
}

} // namespace vordat
