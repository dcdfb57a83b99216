// Gathering pictures into one looping animated GIF: AddGifFrame and the GIF maker's Save Gif.
#pragma once

#include <filesystem>
#include <vector>

#include <QImage>

#include "atelier/art/core/IndexedImage.h"

namespace art {

// Appends the picture as a new frame: reduced to at most 256 colours (exact for 256 or fewer,
// else median cut with nearest-colour mapping, no dithering), delay milliseconds div 10, not
// transparent. The first frame also gives the image its looping block with count 0 (endless).
IndexedFrame& AddGifFrame(IndexedImage& image, const QImage& picture, int milliseconds);

// The GIF maker's picture: every picture in order as a frame of 300 ms, each frame disposed by
// restoring the background. Throws platform::IoError / FormatError naming a picture that cannot
// be loaded, and FormatError for an empty list.
IndexedImage makeGifFromPictures(const std::vector<std::filesystem::path>& pictures);
// The same, written whole to the target (nothing is written when a picture fails).
void saveGifFromPictures(const std::vector<std::filesystem::path>& pictures, const std::filesystem::path& target);

} // namespace art
