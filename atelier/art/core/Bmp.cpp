// 8-bit BMP writing and art palette conversion.
#include "atelier/art/core/Bmp.h"

#include <cstring>
#include <string>

#include "platform/Errors.h"

namespace art {

// The palette stores four bytes per color in the order blue, green, red and one byte that is
// ignored here. artPaletteFromColors is the reverse.
std::vector<QRgb> paletteColors(const ArtPalette& palette)
{
    std::vector<QRgb> colors(256);
    for (std::size_t i = 0; i < 256; ++i)
        colors[i] = qRgb(palette[4 * i + 2], palette[4 * i + 1], palette[4 * i]);
    return colors;
}

ArtPalette artPaletteFromColors(const std::vector<QRgb>& colors)
{
    ArtPalette palette{};
    // A shorter color list leaves the remaining entries black, a longer one is cut at 256. The
    // fourth byte stays 0.
    for (std::size_t i = 0; i < 256 && i < colors.size(); ++i) {
        palette[4 * i] = std::uint8_t(qBlue(colors[i]));
        palette[4 * i + 1] = std::uint8_t(qGreen(colors[i]));
        palette[4 * i + 2] = std::uint8_t(qRed(colors[i]));
    }
    return palette;
}

platform::Bytes encodeBmp8(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& indices,
                           const std::vector<QRgb>& colors)
{
    // Sizes are checked before anything is allocated: only what an art frame can be is written.
    if (!frameFitsBuffers(width, height))
        throw platform::FormatError("A frame of " + std::to_string(width) + " x " + std::to_string(height) +
                                    " pixels cannot be written as a BMP picture: a frame is empty both ways or "
                                    "takes at most 131070 bytes.");
    // Multiplied in 64 bits, so that a large size cannot wrap around and match by accident.
    if (indices.size() != std::uint64_t(width) * height)
        throw platform::FormatError("The frame cannot be written as a BMP picture: its pixels do not match its size.");
    const std::uint64_t row = paddedRowBytes(width);
    platform::ByteWriter out;
    out.bytes("BM");
    // 14 bytes of file header, 40 of info header and 1024 of palette make 1078, where the pixels
    // begin.
    out.u32(std::uint32_t(1078 + row * height));
    out.u32(0);
    out.u32(1078);
    out.u32(40);
    out.u32(width);
    out.u32(height);
    out.u16(1);
    out.u16(8);
    out.u32(0);  // no compression
    out.u32(0);  // image size
    out.u32(0);
    out.u32(0);
    out.u32(256);
    out.u32(0);
    const ArtPalette table = artPaletteFromColors(colors);
    out.bytes(std::string_view(reinterpret_cast<const char*>(table.data()), table.size()));
    // The padding at the end of the row stays zero, since the copy below overwrites just the first
    // width bytes.
    std::string line(row, '\0');
    // A positive height in the header means bottom row first, while indices begins with the top
    // row; a height of 3 writes rows 2, 1, 0.
    for (std::uint32_t y = height; y-- > 0;) {
        std::memcpy(line.data(), indices.data() + std::size_t(y) * width, width);
        out.bytes(line);
    }
    return out.take();
}

} // namespace art
