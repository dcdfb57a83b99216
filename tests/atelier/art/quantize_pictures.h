// Pictures made by our own code on which colour reduction is measured, shared by the
// quantizer's quality test and its benchmark:
//   photoPicture     256 x 256, smooth shading, soft shapes and fine grain, like a photograph
//   gradientPicture  128 x 128, red across, green down, blue along the diagonal
// and the mean squared error between a picture and its reduction.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <QImage>

namespace arttest {

// A repeatable pseudo-random value in [0, 1) for a lattice point.
inline double lattice(int x, int y, int seed)
{
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double((h ^ (h >> 16)) & 0xFFFFFF) / double(0x1000000);
}

// Smooth value noise: lattice values every `cell` pixels, blended with a smooth step.
inline double smoothNoise(double x, double y, int cell, int seed)
{
    const double fx = x / cell, fy = y / cell;
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const auto ease = [](double t) { return t * t * (3 - 2 * t); };
    const double tx = ease(fx - x0), ty = ease(fy - y0);
    const double a = lattice(x0, y0, seed), b = lattice(x0 + 1, y0, seed);
    const double c = lattice(x0, y0 + 1, seed), d = lattice(x0 + 1, y0 + 1, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

inline int toByte(double v) { return std::clamp(int(std::lround(v)), 0, 255); }

inline QImage photoPicture()
{
    QImage p(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // A sky fading to a warm ground, a lit sphere, leaves of noise, and sensor grain.
            const double horizon = 150 + 12 * std::sin(x / 23.0);
            double r, g, b;
            if (y < horizon) {
                const double t = y / horizon;
                r = 90 + 110 * t;
                g = 140 + 70 * t;
                b = 230 - 40 * t;
            } else {
                const double t = (y - horizon) / (256 - horizon);
                const double n = smoothNoise(x, y, 9, 1);
                r = 120 + 60 * n - 40 * t;
                g = 95 + 70 * n - 30 * t;
                b = 50 + 30 * n;
            }
            const double leaves = smoothNoise(x, y, 17, 2) * smoothNoise(x, y, 5, 3);
            if (leaves > 0.35) {
                const double k = std::min(1.0, (leaves - 0.35) * 4);
                r = r * (1 - k) + (40 + 60 * smoothNoise(x, y, 3, 4)) * k;
                g = g * (1 - k) + (110 + 80 * smoothNoise(x, y, 4, 5)) * k;
                b = b * (1 - k) + (30 + 30 * smoothNoise(x, y, 6, 6)) * k;
            }
            const double dx = x - 170, dy = y - 90, d = std::sqrt(dx * dx + dy * dy);
            if (d < 48) {
                const double light = std::max(0.0, 1 - std::hypot(dx + 18, dy + 18) / 70);
                const double edge = std::clamp(48 - d, 0.0, 1.0);
                const double sr = 150 + 100 * light, sg = 40 + 120 * light * light, sb = 60 + 60 * light;
                r = r * (1 - edge) + sr * edge;
                g = g * (1 - edge) + sg * edge;
                b = b * (1 - edge) + sb * edge;
            }
            const double grain = (lattice(x, y, 7) - 0.5) * 8;
            p.setPixel(x, y, qRgb(toByte(r + grain), toByte(g + grain * 0.8), toByte(b + grain * 1.2)));
        }
    return p;
}

inline QImage gradientPicture()
{
    QImage p(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) p.setPixel(x, y, qRgb(x * 255 / 127, y * 255 / 127, (x + y) * 255 / 254));
    return p;
}

// Mean over pixels and channels of the squared difference.
inline double meanSquaredError(const QImage& original, const QImage& reduced)
{
    const QImage a = original.convertToFormat(QImage::Format_RGB32);
    const QImage b = reduced.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size()) return -1;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const double dr = qRed(p) - qRed(q), dg = qGreen(p) - qGreen(q), db = qBlue(p) - qBlue(q);
            sum += dr * dr + dg * dg + db * db;
        }
    return sum / (3.0 * a.width() * a.height());
}

} // namespace arttest
