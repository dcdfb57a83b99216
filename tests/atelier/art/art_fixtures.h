// Small sprite arts and pictures made in the tests: an art builder that writes any header,
// palettes, records and stored frame bytes (raw or run-length), and picture helpers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <QImage>

#include "atelier/art/core/ArtFile.h"
#include "platform/Bytes.h"

namespace arttest {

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

// A picture of the given colours repeated along the rows.
inline QImage stripes(int w, int h, const std::vector<QRgb>& colors)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, colors[std::size_t(x + y * w) % colors.size()]);
    return image;
}

} // namespace arttest
