// Colour reduction on full 8-bit channels: a variance-cutting median cut over the picture's
// distinct colours, a few refining passes, then nearest-colour mapping.
#include "atelier/art/core/Quantize.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <unordered_map>

namespace art {

namespace {

inline QRgb opaque(QRgb c) { return qRgb(qRed(c), qGreen(c), qBlue(c)); }

// Refining passes after the cut; each lowers the error and few are needed.
constexpr int kRefinePasses = 4;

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
    QRgb last = 0;
    for (QRgb c : pixels) {
        // Runs of one colour are the rule in sprites: only a change of colour is looked up.
        if (!palette.empty() && c == last) continue;
        last = c;
        if (seen.emplace(c, int(palette.size())).second) {
            palette.push_back(c);
            if (palette.size() > 256) return std::nullopt;
        }
    }
    return palette;
}

// Running sums over a set of colours, each weighted by its pixel count: enough for the mean
// and for the sum of squared distances to the mean (the box's error).
struct Moments {
    double w = 0, r = 0, g = 0, b = 0, q = 0;

    void add(QRgb c, double n)
    {
        const double R = qRed(c), G = qGreen(c), B = qBlue(c);
        w += n;
        r += n * R;
        g += n * G;
        b += n * B;
        q += n * (R * R + G * G + B * B);
    }
    Moments& operator+=(const Moments& o)
    {
        w += o.w;
        r += o.r;
        g += o.g;
        b += o.b;
        q += o.q;
        return *this;
    }
    Moments operator-(const Moments& o) const { return {w - o.w, r - o.r, g - o.g, b - o.b, q - o.q}; }
    double error() const { return w > 0 ? q - (r * r + g * g + b * b) / w : 0; }
    // The mean in whole 8-bit steps: a single colour gives itself back exactly.
    QRgb mean() const
    {
        const auto channel = [&](double s) { return std::clamp(int(std::lround(s / w)), 0, 255); };
        return qRgb(channel(r), channel(g), channel(b));
    }
};

struct ColorCount {
    QRgb color;  // opaque
    std::uint32_t count;
};

inline int channelOf(QRgb c, int axis) { return axis == 0 ? qRed(c) : axis == 1 ? qGreen(c) : qBlue(c); }

// The distinct colours of the pixels with their counts, in ascending order.
std::vector<ColorCount> histogram(std::vector<QRgb> pixels)
{
    std::sort(pixels.begin(), pixels.end());
    std::vector<ColorCount> colors;
    for (QRgb c : pixels) {
        if (!colors.empty() && colors.back().color == c)
            ++colors.back().count;
        else
            colors.push_back({c, 1});
    }
    return colors;
}

// A box of the colour cube holding colours [begin, end) of the histogram, with the cut that
// lowers its error most: colours whose channel `axis` is at most `threshold` go to one side.
struct Box {
    std::size_t begin = 0, end = 0;
    Moments moments;
    int axis = -1;
    int threshold = 0;
    double gain = 0;  // error removed by the cut; 0 when the box holds one colour
};

Box makeBox(const std::vector<ColorCount>& colors, std::size_t begin, std::size_t end)
{
    Box box{begin, end, {}, -1, 0, 0};
    std::array<std::array<Moments, 256>, 3> slices{};
    for (std::size_t i = begin; i < end; ++i) {
        box.moments.add(colors[i].color, colors[i].count);
        for (int axis = 0; axis < 3; ++axis)
            slices[std::size_t(axis)][std::size_t(channelOf(colors[i].color, axis))].add(colors[i].color,
                                                                                        colors[i].count);
    }
    if (end - begin < 2) return box;
    const double whole = box.moments.error();
    for (int axis = 0; axis < 3; ++axis) {
        Moments below;
        for (int v = 0; v < 255; ++v) {
            below += slices[std::size_t(axis)][std::size_t(v)];
            if (below.w == 0 || below.w == box.moments.w) continue;
            const double gain = whole - below.error() - (box.moments - below).error();
            if (box.axis < 0 || gain > box.gain) {
                box.axis = axis;
                box.threshold = v;
                box.gain = gain;
            }
        }
    }
    return box;
}

// Cuts the colour cube into at most `limit` boxes, always cutting where the error falls most,
// and returns each box's mean (a box of one colour keeps that colour exactly).
std::vector<QRgb> boxPalette(std::vector<ColorCount>& colors, std::size_t limit)
{
    std::vector<Box> boxes{makeBox(colors, 0, colors.size())};
    while (boxes.size() < limit) {
        std::size_t best = boxes.size();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].axis >= 0 && (best == boxes.size() || boxes[i].gain > boxes[best].gain)) best = i;
        if (best == boxes.size()) break;  // every box holds one colour
        const Box cut = boxes[best];
        const auto first = colors.begin() + std::ptrdiff_t(cut.begin);
        const auto middle = std::partition(first, colors.begin() + std::ptrdiff_t(cut.end), [&](const ColorCount& c) {
            return channelOf(c.color, cut.axis) <= cut.threshold;
        });
        const auto split = std::size_t(middle - colors.begin());
        boxes[best] = makeBox(colors, cut.begin, split);
        boxes.push_back(makeBox(colors, split, cut.end));
    }
    std::vector<QRgb> palette;
    for (const auto& box : boxes) palette.push_back(box.moments.mean());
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

// A palette of at most 256 colours for more than 256 distinct ones: the boxes' means, then a
// few passes that move each entry to the mean of the colours nearest to it (an entry left with
// none is dropped). Means are taken on full 8-bit channels, weighted by pixel count.
std::vector<QRgb> optimalPalette(const std::vector<QRgb>& pixels)
{
    std::vector<ColorCount> colors = histogram(pixels);
    std::vector<QRgb> palette = boxPalette(colors, 256);
    for (int pass = 0; pass < kRefinePasses; ++pass) {
        std::vector<Moments> groups(palette.size());
        {
            NearestColorMap nearest(palette);
            for (const auto& c : colors) groups[nearest(c.color)].add(c.color, c.count);
        }
        std::vector<QRgb> moved;
        for (const auto& g : groups)
            if (g.w > 0) moved.push_back(g.mean());
        if (moved == palette) break;
        palette = std::move(moved);
    }
    return palette;
}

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
    const auto exact = exactPalette(pixels);
    palette = exact ? *exact : optimalPalette(pixels);
    if (palette.empty()) palette.push_back(qRgb(0, 0, 0));

    std::vector<std::uint8_t> indices(pixels.size());
    {
        NearestColorMap nearest(palette);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            indices[i] = i > 0 && pixels[i] == pixels[i - 1] ? indices[i - 1] : nearest(pixels[i]);
    }
    if (!exact) {
        // Entries in order of first use, as the exact palette is: the top-left pixel's colour,
        // usually the sprite's background, becomes index 0.
        std::array<int, 256> order;
        order.fill(-1);
        std::vector<QRgb> used;
        for (auto& v : indices) {
            if (order[v] < 0) {
                order[v] = int(used.size());
                used.push_back(palette[v]);
            }
            v = std::uint8_t(order[v]);
        }
        palette = std::move(used);
    }

    std::vector<IndexedFrame> frames;
    std::size_t at = 0;
    for (const auto& p : pictures) {
        IndexedFrame f;
        f.width = p.width();
        f.height = p.height();
        f.colors = palette;
        const std::size_t count = std::size_t(f.width) * std::size_t(f.height);
        f.indices.assign(indices.begin() + std::ptrdiff_t(at), indices.begin() + std::ptrdiff_t(at + count));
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
