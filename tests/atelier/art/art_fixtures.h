// Small sprite arts and pictures made in the tests: an art builder that writes any header,
// palettes, records and stored frame bytes (raw or run-length), and picture helpers.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <filesystem>
#include <fstream>

#include <QBuffer>
#include <QImage>

#include "atelier/art/core/ArtFile.h"
#include "platform/Bytes.h"

namespace arttest {

// Writes a file by its name's bytes, whatever they are (the save routine takes names through the
// platform's text, which a name that is not UTF-8 does not survive).
inline void writeNamedByBytes(const std::filesystem::path& path, std::string_view bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// A palette whose entry i is (r, g, b) = (i, 255 - i, seed + i) mod 256, stored b, g, r, 0.
inline art::ArtPalette palette(int seed)
{
    art::ArtPalette p{};
    for (int i = 0; i < 256; ++i) {
        p[4 * i] = std::uint8_t(seed + i);
        p[4 * i + 1] = std::uint8_t(255 - i);
        p[4 * i + 2] = std::uint8_t(i);
    }
    return p;
}

struct FrameSpec {
    art::ARTBmpHeader record;
    platform::Bytes stored;  // the bytes in the pixel data; record.size is set from them
};

// A raw frame whose pixel (x, y) holds (x + 3y + seed) mod 256.
inline FrameSpec rawFrame(std::uint32_t w, std::uint32_t h, int seed = 0)
{
    FrameSpec f;
    f.record = art::ARTBmpHeader::forNewFrame(w, h);
    f.record.offset_x = 3;
    f.record.offset_y = 0xFFFFFFFF;  // shown as -1
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) f.stored.push_back(std::uint8_t(x + 3 * y + seed));
    return f;
}

struct ArtRecipe {
    art::ArtHeader header;
    std::vector<art::ArtPalette> palettes;  // the present ones, in slot order
    std::vector<FrameSpec> frames;
};

inline platform::Bytes buildArt(const ArtRecipe& recipe)
{
    platform::ByteWriter out;
    recipe.header.save(out);
    for (const auto& p : recipe.palettes) out.bytes(std::string_view(reinterpret_cast<const char*>(p.data()), p.size()));
    for (auto f : recipe.frames) {
        f.record.size = std::uint32_t(f.stored.size());
        f.record.save(out);
    }
    for (const auto& f : recipe.frames) out.bytes(f.stored);
    return out.take();
}

// A one-direction art of `frames` raw frames of w x h with `palettes` palettes in slots 0.. and
// non-zero bytes in the header's unnamed tail.
inline ArtRecipe simpleArt(int frames, int palettes, std::uint32_t w = 6, std::uint32_t h = 4)
{
    ArtRecipe recipe;
    recipe.header.flags = 1;
    recipe.header.frame_rate = 12;
    recipe.header.word8 = 8;
    recipe.header.action_frame = 2;
    recipe.header.frame_count = std::uint32_t(frames);
    for (int i = 0; i < palettes; ++i) {
        recipe.header.palettes[std::size_t(i)] = art::kPresentPaletteWord;
        recipe.palettes.push_back(palette(i * 40));
    }
    for (std::size_t i = 0; i < recipe.header.reserved.size(); ++i) recipe.header.reserved[i] = std::uint8_t(i * 7 + 1);
    for (int k = 0; k < frames; ++k) {
        FrameSpec f = rawFrame(w, h, k);
        f.record.center_x = std::uint32_t(k);
        recipe.frames.push_back(f);
    }
    return recipe;
}

// An art of `records` frame records of 0 x 0 pixels (28 bytes each and no data) and `palettes`
// palettes: a small file that names as many frames as it likes. With `records` < `frames`
// the file ends after that many records.
inline platform::Bytes emptyFramesArt(std::uint32_t flags, std::uint32_t frames, int palettes,
                                      std::uint64_t records)
{
    ArtRecipe recipe;
    recipe.header.flags = flags;
    recipe.header.frame_count = frames;
    for (int i = 0; i < palettes; ++i) {
        recipe.header.palettes[std::size_t(i)] = art::kPresentPaletteWord;
        recipe.palettes.push_back(palette(i));
    }
    platform::Bytes bytes = buildArt(recipe);
    bytes.resize(bytes.size() + art::kArtRecordSize * records, 0);
    return bytes;
}

// A GIF89a of `frames` frames of 1 x 1 pixel on a 1 x 1 screen with a two-colour global table,
// written byte by byte: 15 bytes a frame, so a small file of endless frames.
inline platform::Bytes tinyFramesGif(std::size_t frames)
{
    const std::uint8_t head[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    // Image descriptor at 0,0 of 1 x 1, no local table; LZW code size 2: clear, index 0, end.
    const std::uint8_t frame[] = {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0};
    platform::Bytes gif(std::begin(head), std::end(head));
    gif.reserve(gif.size() + frames * sizeof(frame) + 1);
    for (std::size_t k = 0; k < frames; ++k) gif.insert(gif.end(), std::begin(frame), std::end(frame));
    gif.push_back(0x3B);
    return gif;
}

// A GIF89a of `frames` frames that each declare w x h pixels on a 1 x 1 screen, each with a
// colour table of its own (red, green) and only a few bytes of pixel data: a small file that
// names a great deal of work.
inline platform::Bytes hugeFramesGif(std::uint16_t w, std::uint16_t h, std::size_t frames)
{
    const std::uint8_t head[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    const std::uint8_t frame[] = {0x2C, 0, 0, 0, 0, std::uint8_t(w), std::uint8_t(w >> 8), std::uint8_t(h),
                                  std::uint8_t(h >> 8), 0x80, 255, 0, 0, 0, 255, 0, 2, 2, 0x44, 0x01, 0};
    platform::Bytes gif(std::begin(head), std::end(head));
    for (std::size_t k = 0; k < frames; ++k) gif.insert(gif.end(), std::begin(frame), std::end(frame));
    gif.push_back(0x3B);
    return gif;
}

// The start of a PNG picture of w x h pixels: its header and the first bytes of its pixel
// data, so the file declares its size but its pixels cannot be decoded.
inline platform::Bytes pngHeadOnly(int w, int h)
{
    QImage picture(w, h, QImage::Format_Indexed8);
    picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    picture.fill(0);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const qsizetype pixels = png.indexOf("IDAT");
    return platform::Bytes(png.begin(), png.begin() + (pixels < 0 ? png.size() : std::min(png.size(), pixels + 24)));
}

// A picture of the given colours repeated along the rows.
inline QImage stripes(int w, int h, const std::vector<QRgb>& colors)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, colors[std::size_t(x + y * w) % colors.size()]);
    return image;
}

} // namespace arttest
