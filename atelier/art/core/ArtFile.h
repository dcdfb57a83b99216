// The game's sprite-art file (".art") and the art editor's anim-info file (".info"): header,
// palettes, frame table and pixel data, read with every offset checked against the file and
// written with raw frames only.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bytes.h"

namespace art {

// The art editor holds one frame at a time in buffers of this size (not 131072).
constexpr std::uint64_t MaxArtFrameBytes = 131070;
// The decoded pixels of all frames of one art together: the editor holds every frame once per
// palette, and a frame may take no bytes in the file yet decode to a full buffer, so a small
// file could otherwise unfold into gigabytes. Far above any sprite the game draws.
constexpr std::uint64_t MaxArtTotalPixels = std::uint64_t(32) << 20;
// Frame records of one art. Each record costs the editor a list entry, a decoded frame and a
// drawn frame per palette even when it holds no pixel (a 0 x 0 record is 28 bytes and no data),
// so their number is bounded on its own. Far above any art the game draws (eight directions of
// a few dozen frames).
constexpr std::uint64_t MaxArtFrames = 4096;
// The stored bytes of all frames together. A raw frame takes one byte a pixel and a coded one
// about as many, so twice the pixels an art may hold is more than any art takes; without it a
// file of coded frames could name half a gigabyte to be read.
constexpr std::uint64_t MaxArtStoredBytes = 2 * MaxArtTotalPixels;
// Frames drawn for all palettes together: each carries its own colour table in memory and in
// the palette pictures written per palette.
constexpr std::uint64_t MaxArtPaletteFrames = 8192;
constexpr std::size_t kArtHeaderSize = 132;
constexpr std::size_t kArtRecordSize = 28;
constexpr std::size_t kArtPaletteBytes = 1024;
constexpr std::uint32_t kPresentPaletteWord = 0xF8F91200;

struct ArtHeader {
    std::uint32_t flags = 1;       // 0 or 2: eight directions; anything else: one direction
    std::uint32_t frame_rate = 8;
    std::uint32_t word8 = 8;       // unnamed; kept as read
    std::array<std::uint32_t, 4> palettes{};  // non-zero: palette slot present
    std::uint32_t action_frame = 0;
    std::uint32_t frame_count = 0;  // frames per direction
    std::array<std::uint8_t, 96> reserved{};  // unnamed; kept as read

    std::uint32_t directionCount() const { return (flags == 0 || flags == 2) ? 8 : 1; }
    // Number of frame records: directions x frames per direction (64 bits, never wraps).
    std::uint64_t recordCount() const { return std::uint64_t(directionCount()) * frame_count; }
    int paletteCount() const;

    void load(platform::ByteReader& in);
    void save(platform::ByteWriter& out) const;
};

struct ARTBmpHeader {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t size = 0;
    std::uint32_t center_x = 0;
    std::uint32_t center_y = 0;
    std::uint32_t offset_x = 0;
    std::uint32_t offset_y = 0;

    // The record a writer puts for a new frame of this size.
    static ARTBmpHeader forNewFrame(std::uint32_t width, std::uint32_t height);
    std::uint64_t pixelCount() const { return std::uint64_t(Width) * Height; }
    bool isRaw() const { return std::uint64_t(size) == pixelCount(); }

    void load(platform::ByteReader& in);
    void save(platform::ByteWriter& out) const;
    bool operator==(const ARTBmpHeader&) const = default;
};

// One palette as stored: 256 entries of blue, green, red, 0.
using ArtPalette = std::array<std::uint8_t, kArtPaletteBytes>;

// Row length of a frame picture in an 8-bit BMP: the width rounded up to a multiple of 4.
inline std::uint64_t paddedRowBytes(std::uint64_t width) { return (width + 3) / 4 * 4; }

// Whether the frame fits the editor's buffers: its stored size, its pixels and its padded
// BMP rows each within MaxArtFrameBytes, and not empty one way only (0 x 0 is an empty frame).
bool frameFitsBuffers(const ARTBmpHeader& r);
bool frameFitsBuffers(std::uint64_t width, std::uint64_t height);

// Decodes the stored bytes of one frame into Width x Height palette indices, top row first.
// Raw when the byte count equals Width x Height, else run-length coded; never writes past the
// frame nor reads past the given bytes; pixels the runs do not reach stay 0.
std::vector<std::uint8_t> DecodeArtFrame(const std::uint8_t* stored, std::size_t size,
                                         std::uint32_t width, std::uint32_t height);
inline std::vector<std::uint8_t> DecodeArtFrame(const platform::Bytes& stored, std::uint32_t width,
                                                std::uint32_t height)
{
    return DecodeArtFrame(stored.data(), stored.size(), width, height);
}

// A whole art file as read: the header, the present palettes in slot order, the frame table
// and where each frame's stored bytes lie in the file.
struct ArtFile {
    ArtHeader header;
    std::vector<ArtPalette> palettes;
    std::vector<ARTBmpHeader> records;
    std::vector<std::uint64_t> frameOffsets;  // into `data`
    platform::Bytes data;                     // the file's bytes up to the end of the last frame
    std::uint64_t tailBytes = 0;              // bytes after the last frame: never read, never written

    // Decoded indices of frame k (Width x Height, top row first).
    std::vector<std::uint8_t> frameIndices(std::size_t k) const;
};

// Throws platform::FormatError with a message for the modder when an art of this many frame
// records and palettes is more than the editor holds (MaxArtFrames, MaxArtPaletteFrames).
// `what` names the art in the message ("The art", "The GIF").
void checkArtFrameCount(std::uint64_t frames, std::uint64_t palettes, const std::string& what = "The art");

// Parses an art file. Throws platform::FormatError with a message for the modder when the file
// is too short for its header, palettes or frame table, it holds more frame records than the
// editor can (checked from the header, before anything is read into memory), a frame's data
// lies past its end, a frame is larger than the editor's buffers, or all frames together exceed
// MaxArtTotalPixels or MaxArtStoredBytes. Bytes after the last frame are counted in tailBytes.
ArtFile parseArt(const platform::Bytes& data);
// Reads and parses the same way, taking from the file only its header, palettes, frame table
// and the frames' bytes, each after the checks of what came before: a tail after the frames is
// never read. platform::IoError when the file cannot be read.
ArtFile readArtFile(const std::filesystem::path& path);

// The pixels of one frame to be written: width x height indices, top row first.
struct ArtFramePixels {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::uint8_t* indices = nullptr;
};

// Encodes an art with every frame raw: the header, the palettes, the records with Width,
// Height and size refreshed from the frames, and the pixels. Throws platform::FormatError
// when the record and frame counts disagree with the header, there are more frames than the
// reader takes, or a frame does not fit the editor's buffers.
platform::Bytes encodeArt(const ArtHeader& header, const std::vector<ArtPalette>& palettes,
                          std::vector<ARTBmpHeader> records, const std::vector<ArtFramePixels>& frames);

// The anim-info file: action_frame, frame_rate, then the N records; 8 + 28 x N bytes.
struct AnimInfos {
    std::uint32_t action_frame = 0;
    std::uint32_t frame_rate = 0;
    std::vector<ARTBmpHeader> records;
};
platform::Bytes encodeAnimInfos(const AnimInfos& infos);
// Parses a file meant for an art of `recordCount` records; nothing when its size is not exactly
// 8 + 28 x recordCount.
std::optional<AnimInfos> parseAnimInfos(const platform::Bytes& data, std::size_t recordCount);
// The same from a file, whose size is looked at before anything of it is read.
// platform::IoError when it cannot be read.
std::optional<AnimInfos> readAnimInfosFile(const std::filesystem::path& path, std::size_t recordCount);

} // namespace art
