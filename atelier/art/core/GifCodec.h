// GIF pictures through giflib: reading every frame with its own colour table, position, delay
// and disposal and the looping count; writing per-frame colour tables padded to a power of two
// with the looping block first; and flattening a read GIF into whole frames on one palette.
#pragma once

#include <filesystem>

#include "atelier/art/core/IndexedImage.h"
#include "platform/Bytes.h"

namespace art {

// Decodes a GIF. Frames keep their colour tables (local, else global, else a grey ramp) and
// their positions. Throws platform::FormatError naming the fault for a damaged or oversized GIF
// or one of more frames than an art may have (MaxArtFrames), refused before the frame past that
// limit is read.
IndexedImage decodeGif(const platform::Bytes& data);
IndexedImage readGifFile(const std::filesystem::path& path);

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
