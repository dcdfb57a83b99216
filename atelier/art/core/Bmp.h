// 8-bit BMP pictures in the layout the art editor writes for a frame: 256-entry colour table,
// rows bottom-up, each padded with index 0 to a multiple of 4 bytes.
#pragma once

#include <cstdint>
#include <vector>

#include <QRgb>

#include "atelier/art/core/ArtFile.h"
#include "platform/Bytes.h"

namespace art {

// The art palette as 256 opaque colours, and back (blue, green, red, 0).
std::vector<QRgb> paletteColors(const ArtPalette& palette);
ArtPalette artPaletteFromColors(const std::vector<QRgb>& colors);

// Encodes width x height indices (top row first) with the colour table (padded with black to
// 256 entries) as an 8-bit BMP: 14-byte file header, 40-byte info header, 1024-byte colour
// table, rows bottom-up padded to a multiple of 4. Throws platform::FormatError, before
// allocating, for sizes no art frame has (see frameFitsBuffers).
platform::Bytes encodeBmp8(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& indices,
                           const std::vector<QRgb>& colors);

} // namespace art
