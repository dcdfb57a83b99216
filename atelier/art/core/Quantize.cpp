// Median-cut palettes through giflib's GifQuantizeBuffer, then nearest-colour mapping.
#include "atelier/art/core/Quantize.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "platform/Errors.h"

namespace art {

namespace {

inline QRgb opaque(QRgb c) { return qRgb(qRed(c), qGreen(c), qBlue(c)); }

// All pixels of the pictures as opaque RGB, in order.
std::vector<QRgb> collectPixels(const std::vector<QImage>& pictures)
{
    std::size_t total = 0;
    for (const auto& p : pictures) total += std::size_t(p.width()) * std::size_t(p.height());
    std::vector<QRgb> pixels;
    pixels.reserve(total);
    for (const auto& p : pictures) {
        const QImage rgb = p.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x) pixels.push_back(opaque(line[x]));
        }
    }
    return pixels;
}

// Exactly the distinct colours in order of first appearance, or nothing when there are more
// than 256.
std::optional<std::vector<QRgb>> exactPalette(const std::vector<QRgb>& pixels)
{
    std::unordered_map<QRgb, int> seen;
    std::vector<QRgb> palette;
    for (QRgb c : pixels) {
        if (seen.emplace(c, int(palette.size())).second) {
            palette.push_back(c);
            if (palette.size() > 256) return std::nullopt;
        }
    }
    return palette;
}

std::vector<QRgb> medianCutPalette(const std::vector<QRgb>& pixels)
{
    std::vector<GifByteType> r(pixels.size()), g(pixels.size()), b(pixels.size()), out(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        r[i] = GifByteType(qRed(pixels[i]));
        g[i] = GifByteType(qGreen(pixels[i]));
        b[i] = GifByteType(qBlue(pixels[i]));
    }
    int size = 256;
    GifColorType map[256] = {};
    if (GifQuantizeBuffer(static_cast<unsigned>(pixels.size()), 1, &size, r.data(), g.data(), b.data(), out.data(),
                          map) != GIF_OK)
        throw platform::FormatError("The picture's colours could not be reduced to 256.");
    std::vector<QRgb> palette;
    for (int i = 0; i < size && i < 256; ++i) palette.push_back(qRgb(map[i].Red, map[i].Green, map[i].Blue));
    return palette;
}

// Nearest-colour search over cells of the colour cube: each cell keeps, in palette order, only
// the entries that can be nearest to some colour inside it (an entry whose smallest distance to
// the cell exceeds the smallest largest distance of any entry never is), so the search stays
// exact, ties included, while looking at a handful of entries.
class NearestColorMap {
public:
    explicit NearestColorMap(const std::vector<QRgb>& palette) : palette_(palette), cells_(kCells * kCells * kCells) {}

    std::uint8_t operator()(QRgb c)
    {
        const int r = qRed(c), g = qGreen(c), b = qBlue(c);
        auto& cell = cells_[std::size_t(((r >> kShift) * kCells + (g >> kShift)) * kCells + (b >> kShift))];
        if (!cell.ready) fill(cell, r >> kShift, g >> kShift, b >> kShift);
        int best = cell.entries.front();
        long bestDistance = -1;
        for (int i : cell.entries) {
            const long dr = qRed(palette_[std::size_t(i)]) - r;
            const long dg = qGreen(palette_[std::size_t(i)]) - g;
            const long db = qBlue(palette_[std::size_t(i)]) - b;
            const long d = dr * dr + dg * dg + db * db;
            if (bestDistance < 0 || d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        return std::uint8_t(best);
    }

private:
    static constexpr int kShift = 4;
    static constexpr int kCells = 256 >> kShift;
    struct Cell {
        bool ready = false;
        std::vector<int> entries;
    };

    static long nearSq(int v, int lo, int hi)
    {
        const long d = v < lo ? lo - v : v > hi ? v - hi : 0;
        return d * d;
    }
    static long farSq(int v, int lo, int hi)
    {
        const long d = std::max(std::abs(v - lo), std::abs(v - hi));
        return d * d;
    }

    void fill(Cell& cell, int cr, int cg, int cb)
    {
        const int size = 1 << kShift;
        const int r0 = cr * size, g0 = cg * size, b0 = cb * size;
        std::vector<long> nearest(palette_.size());
        long bound = -1;
        for (std::size_t i = 0; i < palette_.size(); ++i) {
            const QRgb p = palette_[i];
            nearest[i] = nearSq(qRed(p), r0, r0 + size - 1) + nearSq(qGreen(p), g0, g0 + size - 1) +
                         nearSq(qBlue(p), b0, b0 + size - 1);
            const long farthest = farSq(qRed(p), r0, r0 + size - 1) + farSq(qGreen(p), g0, g0 + size - 1) +
                                  farSq(qBlue(p), b0, b0 + size - 1);
            if (bound < 0 || farthest < bound) bound = farthest;
        }
        for (std::size_t i = 0; i < palette_.size(); ++i)
            if (nearest[i] <= bound) cell.entries.push_back(int(i));
        cell.ready = true;
    }

    const std::vector<QRgb>& palette_;
    std::vector<Cell> cells_;
};

} // namespace

int nearestColorIndex(const std::vector<QRgb>& palette, QRgb color)
{
    int best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const long dr = qRed(palette[i]) - qRed(color);
        const long dg = qGreen(palette[i]) - qGreen(color);
        const long db = qBlue(palette[i]) - qBlue(color);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = int(i);
            bestDistance = d;
            if (d == 0) break;
        }
    }
    return best;
}

std::vector<IndexedFrame> quantizeToOnePalette(const std::vector<QImage>& pictures)
{
    const std::vector<QRgb> pixels = collectPixels(pictures);
    std::vector<QRgb> palette;
    if (auto exact = exactPalette(pixels))
        palette = std::move(*exact);
    else
        palette = medianCutPalette(pixels);
    if (palette.empty()) palette.push_back(qRgb(0, 0, 0));

    NearestColorMap nearest(palette);
    std::vector<IndexedFrame> frames;
    std::size_t at = 0;
    for (const auto& p : pictures) {
        IndexedFrame f;
        f.width = p.width();
        f.height = p.height();
        f.colors = palette;
        const std::size_t count = std::size_t(f.width) * std::size_t(f.height);
        f.indices.resize(count);
        for (std::size_t i = 0; i < count; ++i) f.indices[i] = nearest(pixels[at + i]);
        at += count;
        frames.push_back(std::move(f));
    }
    return frames;
}

IndexedFrame quantizeImage(const QImage& picture)
{
    if (picture.format() == QImage::Format_Indexed8 && !picture.colorTable().isEmpty())
        return IndexedFrame::fromIndexed8(picture);
    if (picture.format() == QImage::Format_Mono || picture.format() == QImage::Format_MonoLSB)
        return IndexedFrame::fromIndexed8(picture.convertToFormat(QImage::Format_Indexed8));
    return quantizeToOnePalette({picture}).front();
}

} // namespace art
