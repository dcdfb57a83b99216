// Whole-process timing of the art atelier's commands, running the same core code as the forms:
//   art-bench gif OUT.gif PICTURE...      the GIF maker's Save Gif on the pictures, in order
//   art-bench new-art PICTURE OUT.art     new art from one BMP or PNG picture
//   art-bench resave IN.art OUT.art       Load Art, then Save Art with no edit
//   art-bench export IN.art FRAME OUT.png|OUT.bmp|OUT.gif   frame FRAME (from 1) with palette 1
//   art-bench bounds DIR                  the readers on inputs that declare far more work than an
//                                         art holds, or carry long tails (made in DIR, the tails
//                                         sparse): each in a process of its own, with its time and
//                                         peak memory
// Prints the time each step took.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gif_lib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "atelier/art/core/ArtDocument.h"
#include "atelier/art/core/GifCodec.h"
#include "atelier/art/core/Portraits.h"
#include "atelier/art/core/GifMaker.h"
#include "atelier/art/core/Pictures.h"
#include "platform/Files.h"
#include "tests/atelier/art/art_fixtures.h"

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
                 "       art-bench export IN.art FRAME OUT.png|OUT.bmp|OUT.gif\n"
                 "       art-bench bounds DIR\n");
    return 2;
}

namespace fs = std::filesystem;

// The cast comes before the shift because 3 << 30 does not fit a 32-bit int; the value is
// 3,221,225,472 bytes.
constexpr std::uint64_t kLongTail = std::uint64_t(3) << 30;  // 3 GB, sparse

void writeBytes(const fs::path& path, const platform::Bytes& bytes)
{
    platform::writeFileAtomic(path, bytes);
}

// The file with `tail` more bytes after it, made sparse (nothing written).
void addTail(const fs::path& path, std::uint64_t tail)
{
    // Growing a file this way makes the added bytes read as zeros. The current size is asked
    // first, so the file has to exist already: bounds() writes every input before it gives it a
    // tail.
    fs::resize_file(path, fs::file_size(path) + tail);
}

// The write callback handed to EGifOpen: giflib calls it for each piece of encoded output, and
// UserData is the pointer given as EGifOpen's first argument, here the byte vector. Returning the
// full length tells giflib that the piece was written; a smaller count would count as a write
// error.
int writeToBytes(GifFileType* gif, const GifByteType* buffer, int length)
{
    auto* out = static_cast<platform::Bytes*>(gif->UserData);
    out->insert(out->end(), buffer, buffer + length);
    return length;
}

// A GIF of `frames` frames of w x h pixels of one colour on a 1 x 1 screen: giflib codes one
// frame, and its bytes are repeated for the others. A few hundred kilobytes that name
// hundreds of millions of pixels.
platform::Bytes bigFramesGif(int w, int h, int frames)
{
    platform::Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, writeToBytes, &error);
    // Chosen before the screen descriptor, because EGifPutScreenDesc is what writes the version
    // stamp; true selects GIF89a.
    EGifSetGifVersion(gif, true);
    // GifMakeMapObject takes only a power of two as its colour count, so there are two entries
    // although the rows below use index 0 alone.
    GifColorType colors[2] = {{200, 10, 10}, {10, 200, 10}};
    ColorMapObject* map = GifMakeMapObject(2, colors);
    EGifPutScreenDesc(gif, 1, 1, 1, 0, map);
    // What is in the buffer by now is the header, the screen descriptor and the global colour map,
    // which must appear once only. Everything giflib adds from here on belongs to the frame and
    // can be repeated.
    const std::size_t frameStart = out.size();
    EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr);
    std::vector<GifPixelType> row(std::size_t(w), 0);
    // giflib finishes the compressed data when it has received the last of the w x h pixels, so
    // all h rows have to go in before the frame's bytes are copied.
    for (int y = 0; y < h; ++y) EGifPutLine(gif, row.data(), w);
    const platform::Bytes frame(out.begin() + std::ptrdiff_t(frameStart), out.end());
    EGifCloseFile(gif, &error);  // writes the trailer
    GifFreeMapObject(map);
    // Takes off the one-byte trailer that closing wrote, since a reader stops there; the repeated
    // frames go in its place and a single trailer follows them.
    out.pop_back();
    // Counts from 1 because the first frame is already in the buffer: for 10 frames, nine copies
    // are added.
    for (int k = 1; k < frames; ++k) out.insert(out.end(), frame.begin(), frame.end());
    out.push_back(0x3B);
    return out;
}

// A GIF of `frames` frames of 16 x 16 pixels, cut at half its bytes.
platform::Bytes cutGif(int frames)
{
    art::IndexedImage gif;
    gif.width = gif.height = 16;
    for (int k = 0; k < frames; ++k) {
        art::IndexedFrame f;
        f.width = f.height = 16;
        // Red steps from 0 to 240 across the 16 entries while green follows the frame number, so
        // neighbouring frames have different palettes.
        for (int i = 0; i < 16; ++i) f.colors.push_back(qRgb(i * 16, k % 256, 0));
        // A row is 16 pixels wide and so runs through all 16 indices once; each frame shifts the
        // pattern by one. In frame 3 a row starts 3, 4, 5 and wraps from 15 to 0.
        for (int i = 0; i < 256; ++i) f.indices.push_back(std::uint8_t((i + k) % 16));
        gif.frames.push_back(f);
    }
    platform::Bytes bytes = art::encodeGif(gif);
    // Half the bytes leaves a file without its trailer, which may stop in the middle of a frame.
    bytes.resize(bytes.size() / 2);
    return bytes;
}

platform::Bytes smallPng(int w, int h)
{
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(qRgb(9, 90, 200));
    return art::encodePng(picture);
}

// Runs the step in a child process; prints its outcome, time and peak memory.
void measure(const char* what, const std::function<std::string()>& step)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return;
    // Taken before the fork, so the printed time also covers starting the child, reading its
    // outcome and reaping it.
    const auto start = Clock::now();
    const pid_t child = ::fork();
    // The child only reports through the pipe and leaves by _exit, which skips the exit handlers
    // and does not flush stdio buffers copied from the parent; otherwise pending output could
    // appear twice.
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string outcome;
        try {
            outcome = step();
        } catch (const std::exception& e) {
            outcome = std::string("refused: ") + e.what();
        }
        // At most 147 characters and three dots, 150 in all, which fits a pipe's buffer, so one
        // write is enough.
        if (outcome.size() > 150) outcome = outcome.substr(0, 147) + "...";
        (void)!::write(pipeFds[1], outcome.data(), outcome.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    // The loop below ends at end of file, which comes only when no process holds the write end any
    // more. That is why the parent closes its own copy first. A child killed by a signal before it
    // writes leaves the outcome empty.
    std::string outcome;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) outcome.append(buffer, std::size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    // Linux gives ru_maxrss in kilobytes, hence the division by 1024. wait4 fills the usage for
    // this one child, so the peaks of earlier steps do not mix in.
    std::printf("%-52s %9.1f ms %8.1f MB  %s\n", what, msSince(start), double(usage.ru_maxrss) / 1024.0,
                outcome.c_str());
    std::fflush(stdout);
}

int bounds(const fs::path& dir)
{
    fs::create_directories(dir);
    const platform::Bytes art = art::WriteArtFromImage(QImage(32, 32, QImage::Format_RGB32));
    writeBytes(dir / "tail.art", art);
    addTail(dir / "tail.art", kLongTail);
    // One frame is 16384 x 2441 = 39,993,344 pixels, and ten of them come to 399,933,440.
    writeBytes(dir / "big_frames.gif", bigFramesGif(16384, 2441, 10));
    writeBytes(dir / "small.gif", bigFramesGif(8, 8, 1));
    writeBytes(dir / "tail.gif", bigFramesGif(8, 8, 4));
    addTail(dir / "tail.gif", kLongTail);
    writeBytes(dir / "cut.gif", cutGif(2048));
    writeBytes(dir / "head_only.png", arttest::pngHeadOnly(4500, 4500));
    writeBytes(dir / "tail.png", smallPng(64, 64));
    addTail(dir / "tail.png", kLongTail);
    platform::writeFileAtomic(dir / "huge.info", std::string_view());
    addTail(dir / "huge.info", kLongTail);
    std::printf("inputs in %s; big_frames.gif is %llu bytes\n\n", dir.string().c_str(),
                static_cast<unsigned long long>(fs::file_size(dir / "big_frames.gif")));
    std::printf("%-52s %12s %11s  %s\n", "step", "time", "peak", "outcome");

    measure("Load Art: a one-frame art and a 3 GB tail", [&] {
        const art::ArtDocument doc = art::loadArtDocument(dir / "tail.art");
        return "loaded, " + std::to_string(doc.tailBytes) + " bytes of tail not read";
    });
    measure("New Art, main GIF: 10 frames of 16384 x 2441", [&] {
        const art::IndexedImage gif = art::readGifFile(dir / "big_frames.gif");
        return "read " + std::to_string(gif.frames.size()) + " frames";
    });
    measure("New Art, that GIF as 3 extra palettes", [&] {
        // The small GIF supplies the frames and the large one is read three times for its palette
        // alone; the main palette and the three extras make the four in the outcome.
        const art::IndexedImage main = art::readGifFile(dir / "small.gif");
        std::vector<std::vector<QRgb>> extras;
        for (int i = 0; i < 3; ++i) extras.push_back(art::readGifPalette(dir / "big_frames.gif"));
        const platform::Bytes made = art::CreateArtFromGifs(main, extras, art::GifArtLayout::OneDirection);
        return "art of " + std::to_string(made.size()) + " bytes, 4 palettes";
    });
    measure("New Art, main GIF: 4 frames and a 3 GB tail", [&] {
        const art::IndexedImage gif = art::readGifFile(dir / "tail.gif");
        return "read " + std::to_string(gif.frames.size()) + " frames, " + std::to_string(gif.bytesAfterEnd) +
               " bytes after its end not read";
    });
    measure("New Art, main GIF: 2048 frames cut at half", [&] {
        const art::IndexedImage gif = art::readGifFile(dir / "cut.gif");
        return "read " + std::to_string(gif.frames.size()) + " frames" + (gif.endedEarly ? ", ended early" : "");
    });
    measure("Portrait: a PNG declaring 4500 x 4500", [&] {
        // Reaching the return means the picture was accepted; an exception is turned into a
        // "refused: " outcome by measure().
        art::loadPortraitPicture(dir / "head_only.png", 64);
        return std::string("taken");
    });
    measure("New Art From Image: a 64 x 64 PNG and a 3 GB tail", [&] {
        return "art of " + std::to_string(art::WriteArtFromImageFile(dir / "tail.png").size()) + " bytes";
    });
    measure("Import Anim Infos: a 3 GB file for a 1-frame art", [&] {
        // Loaded inside the step, so its time and memory include reading the art as well as the
        // import.
        art::ArtDocument doc = art::loadArtDocument(dir / "tail.art");
        return std::string(art::importAnimInfosFile(doc, dir / "huge.info") ? "imported" : "refused by its size");
    });
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Lets the program run without a display, while a platform the user has set stays in force. It
    // has to come before the application object, which picks its platform plugin when it is
    // constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt removes the options it recognises from argc and argv, so the arguments are counted only
    // after this.
    QGuiApplication app(argc, argv);  // image plugins
    if (argc < 3) return usage();
    const std::string command = argv[1];
    if (command == "bounds" && argc == 3) return bounds(argv[2]);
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
            // Kept before the save starts; the total printed later covers the load, the save and
            // the writing of the file.
            const double loaded = msSince(start);
            platform::writeFileAtomic(argv[3], art::SaveArtFile(doc));
            std::printf("resave: %zu frames x %zu palettes, load %.1f ms, total %.1f ms\n", doc.frameCount(),
                        doc.paletteCount(), loaded, msSince(start));
        } else if (command == "export" && argc == 5) {
            const art::ArtDocument doc = art::loadArtDocument(argv[2]);
            // Text that is not a number gives 0, which the range check refuses together with
            // negative numbers. Both this check and the one on the target's ending come before
            // anything is written.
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
            // The core counts from 0: palette 1 is passed as 0, and frame 1 of the command line as
            // 0.
            platform::writeFileAtomic(out, art::exportFrame(doc, 0, std::size_t(frame - 1), kind));
            std::printf("export: %.1f ms\n", msSince(start));
        } else {
            // A known command with the wrong number of arguments ends here too.
            return usage();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "art-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
