// GIF pictures through giflib: reading every frame with its own colour table, position, delay
// and disposal and the looping count; writing per-frame colour tables padded to a power of two
// with the looping block first; and flattening a read GIF into whole frames on one palette.
#pragma once

#include <filesystem>

#include "atelier/art/core/IndexedImage.h"
#include "platform/Bytes.h"

namespace art {

// Decodes a GIF. Frames keep their colour tables (local, else global, else a grey ramp) and
// their positions. The GIF's work is bounded by what an art can hold, checked from its headers
// before the pixels they name are decoded: a screen or a frame larger than an art frame, more
// frames than MaxArtFrames or more pixels than MaxArtTotalPixels are refused with
// platform::FormatError, and so is a damaged GIF. When the data ends (or stops making sense)
// after at least one whole frame, the whole frames are kept and endedEarly is set.
IndexedImage decodeGif(const platform::Bytes& data);
// The same from a file, read on only as far as the frames go: bytes after the GIF's end are
// counted in bytesAfterEnd, never read, and a GIF that goes on for more than the frames of any
// art take is refused when it gets there. platform::IoError when the file cannot be read.
IndexedImage readGifFile(const std::filesystem::path& path);

// The colour table of a GIF's first frame (its own, else the global one, else a grey ramp),
// read without decoding any pixel. platform::FormatError when the GIF has no frame or is
// damaged before it.
std::vector<QRgb> gifPalette(const platform::Bytes& data);
std::vector<QRgb> readGifPalette(const std::filesystem::path& path);

// Encodes a GIF89a: the looping block before the first frame when loopCount >= 0, a graphic
// control block for every frame, each frame with its own colour table padded to a power of two
// (and large enough for every index it uses). Frames without pixels are written as one pixel.
platform::Bytes encodeGif(const IndexedImage& image);
void writeGifFile(const std::filesystem::path& path, const IndexedImage& image);

// The frames as they appear on the logical screen, one after another: each frame drawn at
// its position over what the earlier frames and their disposals left, every result the size
// of the screen and all on one colour table. When every frame uses the same colour table the
// indices are kept; otherwise the composed colours are reduced to one palette (exact for 256
// colours or fewer). Uncovered pixels take the first frame's transparent index, else the
// background index.
IndexedImage flattenFrames(const IndexedImage& gif);

} // namespace art
