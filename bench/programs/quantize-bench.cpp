// Colour reduction to 256 colours (nearest colour, no dithering) as New Art, the GIF maker and
// the portraits use it: the mean squared error against the picture and the time taken, on the
// two pictures the quantizer's quality test also measures (tests/atelier/art/quantize_pictures.h):
//   photo     256 x 256, smooth shading, soft shapes and fine grain, like a photograph
//   gradient  128 x 128, red across, green down, blue along the diagonal
// When ImageMagick's `convert` is on the PATH, its reduction of the same picture
// (`-dither None -colors 256`) is measured beside ours as a yardstick; otherwise that column
// is skipped.
//   quantize-bench [RUNS]        RUNS timed reductions per picture (default 20)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "atelier/art/core/Pictures.h"
#include "atelier/art/core/Quantize.h"
#include "platform/Process.h"
#include "tests/atelier/art/quantize_pictures.h"

namespace {

using Clock = std::chrono::steady_clock;

int distinctColours(const QImage& picture)
{
    QSet<QRgb> seen;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) seen.insert(picture.pixel(x, y) & 0xFFFFFF);
    return int(seen.size());
}

// ImageMagick's reduction of the picture, or a null picture when `convert` is not there.
QImage yardstick(const QImage& picture, const QString& convert, const QTemporaryDir& dir, const char* name)
{
    if (convert.isEmpty()) return {};
    const std::string in = dir.filePath(QString(name) + ".png").toStdString();
    const std::string out = dir.filePath(QString(name) + "-256.png").toStdString();
    art::savePng(in, picture);
    const platform::RunResult r =
        platform::runner().run(convert.toStdString(), {in, "-dither", "None", "-colors", "256", out}, {});
    if (!r.started || r.exitCode != 0) {
        std::fprintf(stderr, "convert failed on %s (%s)\n", name, r.error.c_str());
        return {};
    }
    return QImage(QString::fromStdString(out));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // image plugins
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    try {
        QTemporaryDir dir;
        const QString convert = QStandardPaths::findExecutable("convert");
        if (convert.isEmpty()) std::printf("ImageMagick's convert not found: its column is skipped\n");
        std::printf("%-9s %9s %9s %10s %10s %9s %9s\n", "picture", "size", "colours", "ours MSE", "IM MSE",
                    "ours ms", "IM ms");
        const struct { const char* name; QImage picture; } pictures[] = {
            {"photo", arttest::photoPicture()},
            {"gradient", arttest::gradientPicture()},
        };
        for (const auto& p : pictures) {
            art::IndexedFrame reduced;
            std::vector<double> times;
            for (int i = 0; i < runs; ++i) {
                const auto start = Clock::now();
                reduced = art::quantizeImage(p.picture);
                times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
            std::sort(times.begin(), times.end());
            const double ours = arttest::meanSquaredError(p.picture, reduced.toQImage());

            const auto start = Clock::now();
            const QImage theirs = yardstick(p.picture, convert, dir, p.name);
            const double theirTime = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            const QString size = QString("%1x%2").arg(p.picture.width()).arg(p.picture.height());
            if (theirs.isNull())
                std::printf("%-9s %9s %9d %10.3f %10s %9.2f %9s\n", p.name, qPrintable(size), distinctColours(p.picture),
                            ours, "-", times[times.size() / 2], "-");
            else
                std::printf("%-9s %9s %9d %10.3f %10.3f %9.2f %9.1f\n", p.name, qPrintable(size),
                            distinctColours(p.picture), ours, arttest::meanSquaredError(p.picture, theirs),
                            times[times.size() / 2], theirTime);
        }
        std::printf("(MSE per channel; ours ms is the median of %d runs; IM ms includes starting the program)\n", runs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quantize-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
