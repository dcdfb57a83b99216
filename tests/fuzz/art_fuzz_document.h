// The art the anim-info fuzz target imports into: `frames` frames of one direction, each a few
// pixels of its own size, written by the art writer and loaded back as the editor loads an art.
#pragma once

#include <cstdint>
#include <vector>

#include "atelier/art/core/ArtDocument.h"
#include "atelier/art/core/ArtFile.h"

namespace artfuzz {

inline art::ArtDocument document(std::uint32_t frames)
{
    art::ArtHeader header;
    header.flags = 1;
    header.frame_count = frames;
    header.palettes = {art::kPresentPaletteWord, 0, 0, 0};
    art::ArtPalette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = std::uint8_t(i * 7);
    std::vector<art::ARTBmpHeader> records;
    std::vector<std::vector<std::uint8_t>> pixels;
    std::vector<art::ArtFramePixels> framePixels;
    for (std::uint32_t k = 0; k < frames; ++k) {
        const std::uint32_t w = 2 + k % 3, h = 1 + k % 4;
        records.push_back(art::ARTBmpHeader::forNewFrame(w, h));
        std::vector<std::uint8_t> p(std::size_t(w) * h);
        for (std::size_t i = 0; i < p.size(); ++i) p[i] = std::uint8_t(k * 16 + i);
        pixels.push_back(std::move(p));
    }
    for (std::uint32_t k = 0; k < frames; ++k)
        framePixels.push_back({records[k].Width, records[k].Height, pixels[k].data()});
    const art::ArtFile file = art::parseArt(art::encodeArt(header, {palette}, records, framePixels));
    art::ArtDocument doc;
    doc.header = file.header;
    doc.ArtFrameTable = file.records;
    doc.PaletteImages = art::buildPaletteImages(file);
    return doc;
}

} // namespace artfuzz
