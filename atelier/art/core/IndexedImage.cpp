// Conversions between the indexed-colour model and QImage.
#include "atelier/art/core/IndexedImage.h"

#include <algorithm>
#include <cstring>

namespace art {

// Carries pictures between IndexedFrame, whose rows lie packed without gaps, and 8-bit QImages,
// and answers colour lookups beyond the table's end with black.
QRgb IndexedFrame::color(int i) const
{
    return i >= 0 && std::size_t(i) < colors.size() ? colors[std::size_t(i)] : qRgb(0, 0, 0);
}

std::vector<QRgb> IndexedFrame::paddedColors(std::size_t count) const
{
    // A table longer than count is cut to it; a shorter one is filled up below.
    std::vector<QRgb> table(colors.begin(), colors.begin() + std::ptrdiff_t(std::min(count, colors.size())));
    table.resize(count, qRgb(0, 0, 0));
    return table;
}

QImage IndexedFrame::toQImage() const
{
    if (width <= 0 || height <= 0) return {};
    QImage image(width, height, QImage::Format_Indexed8);
    const auto table = paddedColors();
    image.setColorTable(QList<QRgb>(table.begin(), table.end()));
    // Copied row by row because QImage aligns scan lines to four bytes: a row 5 pixels wide takes
    // 8 bytes there and 5 here.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), indices.data() + std::size_t(y) * width, std::size_t(width));
    return image;
}

IndexedFrame IndexedFrame::fromIndexed8(const QImage& image)
{
    // Position, delay, disposal and transparency keep their defaults.
    IndexedFrame f;
    f.width = image.width();
    f.height = image.height();
    const auto table = image.colorTable();
    f.colors.assign(table.begin(), table.end());
    f.indices.resize(std::size_t(f.width) * f.height);
    for (int y = 0; y < f.height; ++y)
        std::memcpy(f.indices.data() + std::size_t(y) * f.width, image.constScanLine(y), std::size_t(f.width));
    return f;
}

} // namespace art
