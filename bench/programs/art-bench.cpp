// Whole-process timing of the art atelier's commands, running the same core code as the forms:
//   art-bench gif OUT.gif PICTURE...      the GIF maker's Save Gif on the pictures, in order
//   art-bench new-art PICTURE OUT.art     new art from one BMP or PNG picture
//   art-bench resave IN.art OUT.art       Load Art, then Save Art with no edit
//   art-bench export IN.art FRAME OUT.png|OUT.bmp|OUT.gif   frame FRAME (from 1) with palette 1
// Prints the time each step took.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "atelier/art/core/ArtDocument.h"
#include "atelier/art/core/GifMaker.h"
#include "atelier/art/core/Pictures.h"
#include "platform/Files.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int usage()
{
    std::fprintf(stderr,
                 "usage: art-bench gif OUT.gif PICTURE...\n"
                 "       art-bench new-art PICTURE OUT.art\n"
                 "       art-bench resave IN.art OUT.art\n"
                 "       art-bench export IN.art FRAME OUT.png|OUT.bmp|OUT.gif\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // image plugins
    if (argc < 3) return usage();
    const std::string command = argv[1];
    try {
        const auto start = Clock::now();
        if (command == "gif" && argc >= 4) {
            std::vector<std::filesystem::path> pictures(argv + 3, argv + argc);
            art::saveGifFromPictures(pictures, argv[2]);
            std::printf("gif: %zu frames in %.1f ms\n", pictures.size(), msSince(start));
        } else if (command == "new-art" && argc == 4) {
            platform::writeFileAtomic(argv[3], art::WriteArtFromImage(art::loadPicture(argv[2])));
            std::printf("new-art: %.1f ms\n", msSince(start));
        } else if (command == "resave" && argc == 4) {
            const art::ArtDocument doc = art::loadArtDocument(argv[2]);
            const double loaded = msSince(start);
            platform::writeFileAtomic(argv[3], art::SaveArtFile(doc));
            std::printf("resave: %zu frames x %zu palettes, load %.1f ms, total %.1f ms\n", doc.frameCount(),
                        doc.paletteCount(), loaded, msSince(start));
        } else if (command == "export" && argc == 5) {
            const art::ArtDocument doc = art::loadArtDocument(argv[2]);
            const long frame = std::strtol(argv[3], nullptr, 10);
            if (frame < 1 || std::size_t(frame) > doc.frameCount()) {
                std::fprintf(stderr, "art-bench: the art has frames 1 to %zu\n", doc.frameCount());
                return 1;
            }
            const std::string out = argv[4];
            const art::ExportKind kind = art::exportKindForName(out);
            if (kind == art::ExportKind::None) {
                std::fprintf(stderr, "art-bench: the target must end in .png, .bmp or .gif\n");
                return 1;
            }
            platform::writeFileAtomic(out, art::exportFrame(doc, 0, std::size_t(frame - 1), kind));
            std::printf("export: %.1f ms\n", msSince(start));
        } else {
            return usage();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "art-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
