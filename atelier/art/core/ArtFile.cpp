// Reading and writing sprite-art and anim-info files.
#include "atelier/art/core/ArtFile.h"

#include <algorithm>
#include <functional>

#include "atelier/art/core/FilePieces.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace art {

using platform::Bytes;
using platform::ByteReader;
using platform::ByteWriter;
using platform::FormatError;

// Turns sprite-art bytes into a header, palettes, frame records and stored frame data, and writes
// them back with raw pixels. parseArt and readArtFile share one parser and differ only in the
// callback that fetches the bytes. Frames stay in their stored form in ArtFile::data until
// frameIndices decodes one from its record and offset. Each load and save pair must go through the
// fields in the same order, because that order is the file layout. The anim-info functions reuse
// the frame record's pair.
int ArtHeader::paletteCount() const
{
    // Counts non-zero words in whatever slot they stand: words x, 0, y, 0 give 2, and the file
    // then holds two palettes back to back with no gap for the empty slot.
    return static_cast<int>(std::count_if(palettes.begin(), palettes.end(), [](auto w) { return w != 0; }));
}

void ArtHeader::load(ByteReader& in)
{
    flags = in.u32("flags");
    frame_rate = in.u32("frame_rate");
    word8 = in.u32("header word 8");
    for (auto& w : palettes) w = in.u32("palettes");
    action_frame = in.u32("action_frame");
    frame_count = in.u32("frame_count");
    // Nine words make 36 bytes, and these 96 bring the header to the 132 of kArtHeaderSize.
    std::string rest = in.bytes(reserved.size(), "header tail");
    std::copy(rest.begin(), rest.end(), reserved.begin());
}

void ArtHeader::save(ByteWriter& out) const
{
    out.u32(flags);
    out.u32(frame_rate);
    out.u32(word8);
    for (auto w : palettes) out.u32(w);
    out.u32(action_frame);
    out.u32(frame_count);
    out.bytes(std::string_view(reinterpret_cast<const char*>(reserved.data()), reserved.size()));
}

ARTBmpHeader ARTBmpHeader::forNewFrame(std::uint32_t width, std::uint32_t height)
{
    ARTBmpHeader r;
    r.Width = width;
    r.Height = height;
    r.size = width * height;
    // The centre is the middle of the bottom row: a 40 x 60 frame gets (20, 59). The height must
    // be at least 1.
    r.center_x = width / 2;
    r.center_y = height - 1;
    return r;
}

void ARTBmpHeader::load(ByteReader& in)
{
    Width = in.u32("Width");
    Height = in.u32("Height");
    size = in.u32("size");
    center_x = in.u32("center_x");
    center_y = in.u32("center_y");
    offset_x = in.u32("offset_x");
    offset_y = in.u32("offset_y");
}

void ARTBmpHeader::save(ByteWriter& out) const
{
    out.u32(Width);
    out.u32(Height);
    out.u32(size);
    out.u32(center_x);
    out.u32(center_y);
    out.u32(offset_x);
    out.u32(offset_y);
}

bool frameFitsBuffers(std::uint64_t width, std::uint64_t height)
{
    // A frame with no pixels in one direction has none in the other either: the products
    // below would pass it whatever the other side says.
    if ((width == 0) != (height == 0)) return false;
    // Bounding each side first keeps the 64-bit products below from overflowing.
    if (width > MaxArtFrameBytes || height > MaxArtFrameBytes) return false;
    // Padding can decide alone: 1 x 131070 has just enough pixels, but its rows pad to 4 bytes and
    // need 524280, so it does not fit.
    return width * height <= MaxArtFrameBytes && paddedRowBytes(width) * height <= MaxArtFrameBytes;
}

bool frameFitsBuffers(const ARTBmpHeader& r)
{
    // The stored size is a separate word of the file and need not equal Width x Height, so it gets
    // its own bound.
    return r.size <= MaxArtFrameBytes && frameFitsBuffers(r.Width, r.Height);
}

// Here p walks the stored bytes and q the pixels. A control byte with its high bit set is followed
// by that many literal bytes; with the bit clear, the next byte is repeated. For a 5 x 1 frame, 83
// 0A 0B 0C 02 05 (hex) decodes to 0A 0B 0C 05 05.
std::vector<std::uint8_t> DecodeArtFrame(const std::uint8_t* stored, std::size_t size, std::uint32_t width,
                                         std::uint32_t height)
{
    const std::uint64_t total = std::uint64_t(width) * height;
    if (total > MaxArtFrameBytes) throw FormatError("frame too large to decode");
    std::vector<std::uint8_t> out(static_cast<std::size_t>(total), 0);
    // The byte count is the only mark of a raw frame, so this test must come before any byte is
    // taken as a control byte.
    if (size == total) {
        std::copy(stored, stored + size, out.begin());
        return out;
    }
    std::size_t p = 0;
    std::size_t q = 0;
    while (p < size) {
        const std::uint8_t c = stored[p++];
        const std::size_t n = c & 0x7F;
        if (c & 0x80) {
            // Stopping here keeps the pixels decoded so far; the rest stay at the 0 they were
            // filled with.
            if (n > size - p) break;  // the literal run would read past the frame's data
            // A run that crosses the end of the frame is cut: with total 5, q 4 and n 3, one pixel
            // is kept. p still moves over the whole run, so the next control byte is found.
            const std::size_t keep = q < total ? std::min<std::size_t>(n, total - q) : 0;
            std::copy(stored + p, stored + p + keep, out.begin() + q);
            p += n;
            q += n;
        } else {
            if (p >= size) break;  // no value byte left
            const std::uint8_t v = stored[p++];
            const std::size_t keep = q < total ? std::min<std::size_t>(n, total - q) : 0;
            std::fill_n(out.begin() + q, keep, v);
            q += n;
        }
    }
    return out;
}

std::vector<std::uint8_t> ArtFile::frameIndices(std::size_t k) const
{
    // Both at() calls throw std::out_of_range for a k past the last frame.
    const ARTBmpHeader& r = records.at(k);
    return DecodeArtFrame(data.data() + frameOffsets.at(k), r.size, r.Width, r.Height);
}

void checkArtFrameCount(std::uint64_t frames, std::uint64_t palettes, const std::string& what)
{
    if (frames > MaxArtFrames)
        throw FormatError(what + " has " + std::to_string(frames) + " frames: an art may have at most " +
                          std::to_string(MaxArtFrames) + ", so it cannot be used.");
    // The frame bound above does not cover this one: 4096 frames pass with two palettes (8192) but
    // not with three (12288).
    if (frames * palettes > MaxArtPaletteFrames)
        throw FormatError(what + " has " + std::to_string(frames) + " frames in " + std::to_string(palettes) +
                          " palettes: an art may have at most " + std::to_string(MaxArtPaletteFrames) +
                          " frames in all its palettes together, so it cannot be used.");
}

namespace {

// Reads n bytes at an offset of the art's file.
using ReadAt = std::function<void(std::uint64_t offset, std::size_t n, std::uint8_t* out)>;

// The art of a file of `fileSize` bytes: its header first, then its palettes and frame table as
// far as the header declares them, then the frames' data as far as the table declares it. Every
// count is checked before the bytes it names are read; nothing past the last frame is read.
ArtFile parseArtFrom(std::uint64_t fileSize, const ReadAt& readAt)
{
    ArtFile art;
    // Also keeps the later subtraction of the header size from fileSize from going below zero.
    if (fileSize < kArtHeaderSize)
        throw FormatError("The art file is too short for its header (" + std::to_string(fileSize) +
                          " bytes, 132 needed).");
    Bytes data(kArtHeaderSize);
    readAt(0, kArtHeaderSize, data.data());
    {
        // This reader ends with its block, before data is resized; a new one is made once the
        // palettes and table are in.
        ByteReader in(data);
        art.header.load(in);
    }

    const int paletteCount = art.header.paletteCount();
    const std::uint64_t n = art.header.recordCount();
    // Must come before the sizes below are used: it holds the table to 4096 records, or 114688
    // bytes, whatever the header claims.
    checkArtFrameCount(n, std::uint64_t(paletteCount));
    const std::uint64_t palettesEnd = kArtHeaderSize + kArtPaletteBytes * std::uint64_t(paletteCount);
    if (palettesEnd > fileSize) {
        const std::uint64_t after = fileSize - kArtHeaderSize;
        throw FormatError("The art file's header names " + std::to_string(paletteCount) +
                          " palettes (a non-zero palette word for each), but the file holds only " +
                          std::to_string(after / kArtPaletteBytes) + " whole palettes after its header (" +
                          std::to_string(after) + " bytes, " + std::to_string(palettesEnd - kArtHeaderSize) +
                          " needed): a palette word is set for a palette the file does not hold, or the file "
                          "is truncated.");
    }
    // With one palette and 8 records the palettes end at 132 + 1024 = 1156 and the table at 1156 +
    // 224 = 1380.
    const std::uint64_t tableEnd = palettesEnd + kArtRecordSize * n;
    if (tableEnd > fileSize)
        throw FormatError("The art file's frame count (" + std::to_string(n) + " frames after " +
                          std::to_string(paletteCount) + " palettes) does not fit the file: it is truncated or "
                          "not an art file.");

    data.resize(static_cast<std::size_t>(tableEnd));
    // The header bytes survive the resize, so the read starts right after them.
    readAt(kArtHeaderSize, static_cast<std::size_t>(tableEnd - kArtHeaderSize), data.data() + kArtHeaderSize);
    ByteReader in(data);
    in.seek(kArtHeaderSize);
    for (int i = 0; i < paletteCount; ++i) {
        ArtPalette pal;
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(in.pos()), pal.size(), pal.begin());
        in.skip(pal.size(), "palette");
        art.palettes.push_back(pal);
    }
    art.records.resize(static_cast<std::size_t>(n));
    for (auto& r : art.records) r.load(in);

    // The table first, whole: each frame and the totals are checked before any frame's bytes.
    std::uint64_t totalPixels = 0;
    std::uint64_t totalStored = 0;
    for (std::size_t k = 0; k < art.records.size(); ++k) {
        const ARTBmpHeader& r = art.records[k];
        // frameFitsBuffers refuses such a frame too, but the modder would then be told it is too
        // large; testing first gives the right message.
        if ((r.Width == 0) != (r.Height == 0))
            throw FormatError("Frame " + std::to_string(k + 1) + " is " + std::to_string(r.Width) + " x " +
                              std::to_string(r.Height) + " pixels: a frame that is empty one way must be empty "
                              "both ways, so this is not an art that can be read.");
        if (!frameFitsBuffers(r))
            throw FormatError("Frame " + std::to_string(k + 1) + " (" + std::to_string(r.Width) + " x " +
                              std::to_string(r.Height) + ", " + std::to_string(r.size) +
                              " bytes) is larger than the 131070 bytes a frame may take.");
        // Added after the frame's own check, so one step adds at most 131070 and the sum cannot
        // overflow.
        totalPixels += r.pixelCount();
        if (totalPixels > MaxArtTotalPixels)
            throw FormatError("The art's frames hold more than " + std::to_string(MaxArtTotalPixels) +
                              " pixels in all (frame " + std::to_string(k + 1) + " goes past it): more than the "
                              "editor can hold, so this is not an art that can be read.");
        // Counted apart from the pixels because a coded frame may name many stored bytes and yet
        // decode to few pixels.
        totalStored += r.size;
        if (totalStored > MaxArtStoredBytes)
            throw FormatError("The art's frames take more than " + std::to_string(MaxArtStoredBytes) +
                              " bytes in all (frame " + std::to_string(k + 1) + " goes past it): more than the "
                              "editor can hold, so this is not an art that can be read.");
    }
    // The file stores no offsets: frames lie back to back in table order. With the table ending at
    // 1380 and sizes 100 and 50, they start at 1380 and 1480 and end at 1530.
    std::uint64_t offset = tableEnd;
    art.frameOffsets.reserve(art.records.size());
    for (std::size_t k = 0; k < art.records.size(); ++k) {
        const ARTBmpHeader& r = art.records[k];
        if (offset + r.size > fileSize)
            throw FormatError("The art file is truncated: the data of frame " + std::to_string(k + 1) +
                              " lies past the end of the file.");
        art.frameOffsets.push_back(offset);
        offset += r.size;
    }
    // data holds the file from byte 0, so file offsets serve as indices into it without change.
    data.resize(static_cast<std::size_t>(offset));
    readAt(tableEnd, static_cast<std::size_t>(offset - tableEnd), data.data() + tableEnd);
    // Cannot go below zero: the table end and each frame's end were checked against fileSize.
    art.tailBytes = fileSize - offset;
    art.data = std::move(data);
    return art;
}

} // namespace

ArtFile parseArt(const Bytes& data)
{
    // The callback does no range check of its own; parseArtFrom asks only for ranges it has
    // compared with the size given here.
    return parseArtFrom(data.size(), [&](std::uint64_t offset, std::size_t n, std::uint8_t* out) {
        if (n > 0) std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(offset), n, out);
    });
}

ArtFile readArtFile(const std::filesystem::path& path)
{
    FilePieces file(path);
    return parseArtFrom(file.size(), [&](std::uint64_t offset, std::size_t n, std::uint8_t* out) {
        file.readAt(offset, n, out);
    });
}

Bytes encodeArt(const ArtHeader& header, const std::vector<ArtPalette>& palettes, std::vector<ARTBmpHeader> records,
                const std::vector<ArtFramePixels>& frames)
{
    // A reader finds the frame table by counting the palette words, so one palette more or less
    // would shift it by 1024 bytes.
    if (static_cast<int>(palettes.size()) != header.paletteCount())
        throw FormatError("The art's palette words name " + std::to_string(header.paletteCount()) +
                          " palettes but " + std::to_string(palettes.size()) + " are given.");
    if (records.size() != frames.size() || header.recordCount() != records.size())
        throw FormatError("The art's header calls for " + std::to_string(header.recordCount()) +
                          " frames but " + std::to_string(frames.size()) + " are given.");
    checkArtFrameCount(records.size(), palettes.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const ArtFramePixels& f = frames[i];
        if (!frameFitsBuffers(f.width, f.height))
            throw FormatError("Frame " + std::to_string(i + 1) + " is " + std::to_string(f.width) + " x " +
                              std::to_string(f.height) +
                              " pixels: a frame may take at most 131070 bytes, so the art cannot be written.");
        // records is a by-value copy, so the caller's table keeps its old sizes.
        records[i].Width = f.width;
        records[i].Height = f.height;
        // A size equal to the pixel count is what makes DecodeArtFrame take the frame as raw. The
        // product fits 32 bits after the check above.
        records[i].size = f.width * f.height;
    }
    ByteWriter out;
    header.save(out);
    for (const auto& p : palettes)
        out.bytes(std::string_view(reinterpret_cast<const char*>(p.data()), p.size()));
    for (const auto& r : records) r.save(out);
    // The pixels are not owned here: each indices pointer must stay valid until this loop and
    // reach width x height bytes.
    for (const auto& f : frames)
        out.bytes(std::string_view(reinterpret_cast<const char*>(f.indices), std::size_t(f.width) * f.height));
    return out.take();
}

Bytes encodeAnimInfos(const AnimInfos& infos)
{
    ByteWriter out;
    // action_frame comes first here, while in the art header frame_rate does.
    out.u32(infos.action_frame);
    out.u32(infos.frame_rate);
    for (const auto& r : infos.records) r.save(out);
    return out.take();
}

std::optional<AnimInfos> parseAnimInfos(const Bytes& data, std::size_t recordCount)
{
    // For 8 records the size must be 8 + 224 = 232. An exact match also means the reads below
    // cannot run short.
    if (std::uint64_t(data.size()) != 8 + kArtRecordSize * std::uint64_t(recordCount)) return std::nullopt;
    ByteReader in(data);
    AnimInfos infos;
    infos.action_frame = in.u32("action_frame");
    infos.frame_rate = in.u32("frame_rate");
    infos.records.resize(recordCount);
    for (auto& r : infos.records) r.load(in);
    return infos;
}

std::optional<AnimInfos> readAnimInfosFile(const std::filesystem::path& path, std::size_t recordCount)
{
    FilePieces file(path);
    // The size says whether the file fits the art: a file of any other size is not read.
    if (file.size() != 8 + kArtRecordSize * std::uint64_t(recordCount)) return std::nullopt;
    return parseAnimInfos(file.readAt(0, static_cast<std::size_t>(file.size())), recordCount);
}

} // namespace art
