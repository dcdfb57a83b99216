// Colour reduction: a picture becomes indexed colours with an optimal palette of at most 256
// colours (median cut), each pixel mapped to its nearest palette colour, no dithering. A
// picture of 256 colours or fewer is taken exactly.
#pragma once

#include <vector>

#include <QImage>

#include "atelier/art/core/IndexedImage.h"

namespace art {

// The palette entry nearest to the colour (squared RGB distance; the first of equals wins).
int nearestColorIndex(const std::vector<QRgb>& palette, QRgb color);

// Reduces a picture to one indexed frame. An 8-bit indexed picture keeps its table and indices;
// otherwise alpha is ignored, a picture with at most 256 distinct colours gets exactly those
// colours (in order of first appearance) and a larger one a median-cut palette.
IndexedFrame quantizeImage(const QImage& picture);

// Reduces several pictures to frames that share one colour table (exact when all of them
// together hold at most 256 colours).
std::vector<IndexedFrame> quantizeToOnePalette(const std::vector<QImage>& pictures);

} // namespace art
