// The indexed-colour picture model shared by the art editor and the GIF maker: frames with
// their own colour tables, one index per pixel, delay, disposal and the looping count, and the
// conversions to and from QImage's Format_Indexed8.
#pragma once

#include <cstdint>
#include <vector>

#include <QImage>
#include <QRgb>

namespace art {

enum class Disposal : int {
    None = 0,              // no disposal specified
    Keep = 1,              // do not dispose
    RestoreBackground = 2,
    RestorePrevious = 3,
};

struct IndexedFrame {
    int width = 0;
    int height = 0;
    int left = 0;  // position on the image's logical screen
    int top = 0;
    std::vector<QRgb> colors;           // the frame's colour table (at most 256 entries)
    std::vector<std::uint8_t> indices;  // width x height, top row first
    int delayCs = 0;                    // hundredths of a second
    Disposal disposal = Disposal::None;
    int transparentIndex = -1;          // -1: not transparent

    std::uint8_t index(int x, int y) const { return indices[std::size_t(y) * width + x]; }
    void setIndex(int x, int y, std::uint8_t v) { indices[std::size_t(y) * width + x] = v; }
    // Colour table entry i; entries past the table's end read as opaque black.
    QRgb color(int i) const;
    // The colour table padded with black to 256 entries.
    std::vector<QRgb> paddedColors(std::size_t count = 256) const;

    // An 8-bit QImage with this frame's colour table padded to 256 entries, so every index
    // byte names a colour.
    QImage toQImage() const;
    // Takes a Format_Indexed8 image as it is (table and indices unchanged).
    static IndexedFrame fromIndexed8(const QImage& image);
};

struct IndexedImage {
    int width = 0;   // logical screen
    int height = 0;
    int loopCount = -1;      // -1: no looping block; 0: loop for ever
    int backgroundIndex = 0;
    std::vector<QRgb> globalColors;  // the global colour table of a read GIF (may be empty)
    std::vector<IndexedFrame> frames;
    bool endedEarly = false;         // a read GIF ended (or was damaged) after these frames
    std::uint64_t bytesAfterEnd = 0;  // bytes of a read GIF's file after its end, not read
};

} // namespace art
