// Colour reduction: a picture becomes indexed colours with an optimal palette of at most 256
// colours, each pixel mapped to its nearest palette colour, no dithering. A picture of 256
// colours or fewer is taken exactly; for more, the colour cube is cut where the error falls most
// and the palette refined, all on full 8-bit channels, so a colour alone in its box (a flat
// background, say) keeps its exact value.
#pragma once

#include <vector>

#include <QImage>

#include "atelier/art/core/IndexedImage.h"

namespace art {

// The palette entry nearest to the colour (squared RGB distance; the first of equals wins).
int nearestColorIndex(const std::vector<QRgb>& palette, QRgb color);

// Reduces a picture to one indexed frame. An 8-bit indexed picture keeps its table and indices;
// otherwise alpha is ignored, a picture with at most 256 distinct colours gets exactly those
// colours (in order of first appearance) and a larger one a reduced palette, its entries also
// in order of first use (so the top-left pixel's colour is entry 0).
IndexedFrame quantizeImage(const QImage& picture);

// Reduces several pictures to frames that share one colour table (exact when all of them
// together hold at most 256 colours).
std::vector<IndexedFrame> quantizeToOnePalette(const std::vector<QImage>& pictures);

} // namespace art
