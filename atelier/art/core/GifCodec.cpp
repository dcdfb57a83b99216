// GIF reading and writing with giflib's record-level interface, so every size is checked
// before anything is allocated.
#include "atelier/art/core/GifCodec.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "atelier/art/core/ArtFile.h"
#include "atelier/art/core/Quantize.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace art {

using platform::Bytes;
using platform::FormatError;

namespace {

constexpr int kMaxSide = 16384;
constexpr std::uint64_t kMaxFramePixels = 40'000'000;
constexpr std::uint64_t kMaxTotalPixels = 400'000'000;

std::string gifError(int code)
{
    const char* text = GifErrorString(code);
    return text ? std::string(text) : "error " + std::to_string(code);
}

// ---- reading ----

struct MemorySource {
    const Bytes* data;
    std::size_t pos = 0;
};

int readFromMemory(GifFileType* gif, GifByteType* buffer, int length)
{
    auto* src = static_cast<MemorySource*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(std::size_t(std::max(length, 0)), src->data->size() - src->pos);
    if (n > 0) std::memcpy(buffer, src->data->data() + src->pos, n);  // empty data has no buffer
    src->pos += n;
    return int(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

std::vector<QRgb> colorsOf(const ColorMapObject* map)
{
    std::vector<QRgb> colors;
    if (!map || !map->Colors) return colors;
    for (int i = 0; i < map->ColorCount && i < 256; ++i)
        colors.push_back(qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
    return colors;
}

std::vector<QRgb> greyRamp()
{
    std::vector<QRgb> colors;
    for (int i = 0; i < 256; ++i) colors.push_back(qRgb(i, i, i));
    return colors;
}

// ---- writing ----

int writeToMemory(GifFileType* gif, const GifByteType* buffer, int length)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), buffer, buffer + length);
    return length;
}

struct EncoderCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

void check(int result, GifFileType* gif, const char* what)
{
    if (result != GIF_OK) throw FormatError(std::string("The GIF picture could not be written (") + what + ": " +
                                            gifError(gif ? gif->Error : 0) + ").");
}

} // namespace

IndexedImage decodeGif(const Bytes& data)
{
    MemorySource source{&data};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, readFromMemory, &error));
    if (!gif) throw FormatError("The file is not a readable GIF picture (" + gifError(error) + ").");

    if (gif->SWidth > kMaxSide || gif->SHeight > kMaxSide ||
        std::uint64_t(std::max(gif->SWidth, 0)) * std::uint64_t(std::max(gif->SHeight, 0)) > kMaxFramePixels)
        throw FormatError("The GIF picture's screen of " + std::to_string(gif->SWidth) + " x " +
                          std::to_string(gif->SHeight) + " pixels is too large to be read.");
    IndexedImage image;
    image.width = gif->SWidth;
    image.height = gif->SHeight;
    image.backgroundIndex = gif->SBackGroundColor;
    image.globalColors = colorsOf(gif->SColorMap);

    GraphicsControlBlock pending{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    bool havePending = false;
    std::uint64_t totalPixels = 0;
    const auto damaged = [&](const char* what) {
        return FormatError(std::string("The GIF picture is damaged (") + what + ": " + gifError(gif->Error) + ").");
    };

    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) != GIF_OK) {
            // A GIF that ends after its last whole frame without a trailer is still usable.
            if (!image.frames.empty()) break;
            throw damaged("record");
        }
        if (type == TERMINATE_RECORD_TYPE) break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK) throw damaged("extension");
            bool netscape = false;
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                DGifExtensionToGCB(block[0], block + 1, &pending);
                havePending = true;
            } else if (code == APPLICATION_EXT_FUNC_CODE && block && block[0] == 11) {
                netscape = std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 ||
                           std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0;
            }
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) throw damaged("extension");
                if (netscape && block && block[0] >= 3 && block[1] == 1) {
                    image.loopCount = block[2] | (block[3] << 8);
                    netscape = false;
                }
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        // Every frame costs its colour table and its pixels however small it is: the frames
        // are counted before the next one is read, so a GIF of endless tiny frames stops here.
        if (image.frames.size() >= MaxArtFrames)
            throw FormatError("The GIF picture has more than " + std::to_string(MaxArtFrames) +
                              " frames: more than an art may have, so it cannot be used.");
        if (DGifGetImageDesc(gif.get()) != GIF_OK) throw damaged("frame header");

        const GifImageDesc& desc = gif->Image;
        if (desc.Width <= 0 || desc.Height <= 0 || desc.Width > kMaxSide || desc.Height > kMaxSide)
            throw FormatError("The GIF picture has a frame of " + std::to_string(desc.Width) + " x " +
                              std::to_string(desc.Height) + " pixels, which cannot be read.");
        const std::uint64_t pixels = std::uint64_t(desc.Width) * std::uint64_t(desc.Height);
        totalPixels += pixels;
        if (pixels > kMaxFramePixels || totalPixels > kMaxTotalPixels)
            throw FormatError("The GIF picture is too large to be read.");

        IndexedFrame frame;
        frame.width = desc.Width;
        frame.height = desc.Height;
        frame.left = desc.Left;
        frame.top = desc.Top;
        frame.colors = desc.ColorMap ? colorsOf(desc.ColorMap) : image.globalColors;
        if (frame.colors.empty()) frame.colors = greyRamp();
        frame.indices.assign(std::size_t(pixels), 0);
        if (desc.Interlace) {
            static const int offsets[] = {0, 4, 2, 1};
            static const int jumps[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = offsets[pass]; y < frame.height; y += jumps[pass])
                    if (DGifGetLine(gif.get(), frame.indices.data() + std::size_t(y) * frame.width, frame.width) !=
                        GIF_OK)
                        throw damaged("pixels");
        } else {
            for (int y = 0; y < frame.height; ++y)
                if (DGifGetLine(gif.get(), frame.indices.data() + std::size_t(y) * frame.width, frame.width) != GIF_OK)
                    throw damaged("pixels");
        }
        if (havePending) {
            frame.delayCs = pending.DelayTime;
            frame.disposal = pending.DisposalMode >= 0 && pending.DisposalMode <= 3
                                 ? static_cast<Disposal>(pending.DisposalMode)
                                 : Disposal::None;
            frame.transparentIndex = pending.TransparentColor;
        }
        pending = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        havePending = false;
        image.frames.push_back(std::move(frame));
    }
    if (image.frames.empty()) throw FormatError("The GIF picture holds no frame.");
    if (image.width <= 0 || image.height <= 0) {
        for (const auto& f : image.frames) {
            image.width = std::max(image.width, f.left + f.width);
            image.height = std::max(image.height, f.top + f.height);
        }
    }
    return image;
}

IndexedImage readGifFile(const std::filesystem::path& path)
{
    return decodeGif(platform::readFile(path));
}

Bytes encodeGif(const IndexedImage& image)
{
    if (image.frames.empty()) throw FormatError("A GIF picture needs at least one frame.");
    int screenW = image.width;
    int screenH = image.height;
    for (const auto& f : image.frames) {
        screenW = std::max(screenW, f.left + std::max(f.width, 1));
        screenH = std::max(screenH, f.top + std::max(f.height, 1));
    }
    if (screenW > 65535 || screenH > 65535) throw FormatError("The picture is too large for a GIF.");

    Bytes out;
    int error = 0;
    std::unique_ptr<GifFileType, EncoderCloser> gif(EGifOpen(&out, writeToMemory, &error));
    if (!gif) throw FormatError("The GIF picture could not be written (" + gifError(error) + ").");
    EGifSetGifVersion(gif.get(), true);
    check(EGifPutScreenDesc(gif.get(), screenW, screenH, 8, image.backgroundIndex, nullptr), gif.get(), "screen");

    if (image.loopCount >= 0) {
        check(EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE), gif.get(), "loop");
        check(EGifPutExtensionBlock(gif.get(), 11, "NETSCAPE2.0"), gif.get(), "loop");
        const unsigned char loop[3] = {1, static_cast<unsigned char>(image.loopCount & 0xFF),
                                       static_cast<unsigned char>((image.loopCount >> 8) & 0xFF)};
        check(EGifPutExtensionBlock(gif.get(), 3, loop), gif.get(), "loop");
        check(EGifPutExtensionTrailer(gif.get()), gif.get(), "loop");
    }

    std::vector<GifPixelType> row;
    for (const auto& f : image.frames) {
        GraphicsControlBlock gcb;
        gcb.DisposalMode = static_cast<int>(f.disposal);
        gcb.UserInputFlag = false;
        gcb.DelayTime = std::clamp(f.delayCs, 0, 65535);
        gcb.TransparentColor = f.transparentIndex >= 0 && f.transparentIndex < 256 ? f.transparentIndex
                                                                                   : NO_TRANSPARENT_COLOR;
        GifByteType block[4];
        EGifGCBToExtension(&gcb, block);
        check(EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, 4, block), gif.get(), "frame control");

        const bool empty = f.width <= 0 || f.height <= 0;
        const int w = empty ? 1 : f.width;
        const int h = empty ? 1 : f.height;
        int highest = int(f.colors.size()) - 1;
        if (!empty)
            for (auto v : f.indices) highest = std::max(highest, int(v));
        const int bits = std::max(1, GifBitSize(std::max(highest + 1, 2)));
        std::vector<GifColorType> colors(std::size_t(1) << bits);
        for (std::size_t i = 0; i < colors.size(); ++i) {
            const QRgb c = f.color(int(i));
            colors[i] = GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
        }
        ColorMapObject* map = GifMakeMapObject(int(colors.size()), colors.data());
        if (!map) throw FormatError("The GIF picture could not be written (colour table).");
        const int put = EGifPutImageDesc(gif.get(), empty ? 0 : f.left, empty ? 0 : f.top, w, h, false, map);
        GifFreeMapObject(map);
        check(put, gif.get(), "frame");
        row.assign(std::size_t(w), 0);
        for (int y = 0; y < h; ++y) {
            if (!empty) std::memcpy(row.data(), f.indices.data() + std::size_t(y) * w, std::size_t(w));
            check(EGifPutLine(gif.get(), row.data(), w), gif.get(), "pixels");
        }
    }
    GifFileType* raw = gif.release();
    if (EGifCloseFile(raw, &error) != GIF_OK)
        throw FormatError("The GIF picture could not be written (" + gifError(error) + ").");
    return out;
}

void writeGifFile(const std::filesystem::path& path, const IndexedImage& image)
{
    platform::writeFileAtomic(path, encodeGif(image));
}

IndexedImage flattenFrames(const IndexedImage& gif)
{
    IndexedImage out;
    out.width = std::max(gif.width, 1);
    out.height = std::max(gif.height, 1);
    out.loopCount = gif.loopCount;
    if (gif.frames.empty()) return out;

    // The flattened frames become an art's frames (or a portrait), so they may hold no more
    // than an art can; a small GIF with a huge logical screen would otherwise cost minutes.
    const std::size_t screen = std::size_t(out.width) * out.height;
    if (std::uint64_t(screen) * gif.frames.size() > MaxArtTotalPixels)
        throw FormatError("The GIF's frames on its " + std::to_string(out.width) + " x " + std::to_string(out.height) +
                          " screen hold more than " + std::to_string(MaxArtTotalPixels) +
                          " pixels in all: more than an art can hold.");
    const int emptyIndex = gif.frames.front().transparentIndex >= 0 ? gif.frames.front().transparentIndex
                                                                     : std::clamp(gif.backgroundIndex, 0, 255);
    const auto table = gif.frames.front().paddedColors();
    const bool sameTable = std::all_of(gif.frames.begin(), gif.frames.end(),
                                       [&](const IndexedFrame& f) { return f.paddedColors() == table; });

    // Draws the frames over a canvas of T (an index or a colour), keeping every composed state.
    auto compose = [&](auto emptyValue, auto valueOf) {
        using T = decltype(emptyValue);
        std::vector<std::vector<T>> results;
        std::vector<T> canvas(screen, emptyValue);
        for (const auto& f : gif.frames) {
            std::vector<T> saved;
            if (f.disposal == Disposal::RestorePrevious) saved = canvas;
            const int x0 = std::max(f.left, 0), y0 = std::max(f.top, 0);
            const int x1 = std::min(f.left + f.width, out.width), y1 = std::min(f.top + f.height, out.height);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const std::uint8_t v = f.index(x - f.left, y - f.top);
                    if (int(v) == f.transparentIndex) continue;
                    canvas[std::size_t(y) * out.width + x] = valueOf(f, v);
                }
            results.push_back(canvas);
            if (f.disposal == Disposal::RestoreBackground) {
                for (int y = y0; y < y1; ++y)
                    std::fill_n(canvas.begin() + std::ptrdiff_t(std::size_t(y) * out.width + x0), std::max(x1 - x0, 0),
                                emptyValue);
            } else if (f.disposal == Disposal::RestorePrevious) {
                canvas = std::move(saved);
            }
        }
        return results;
    };

    if (sameTable) {
        auto states = compose(std::uint8_t(emptyIndex), [](const IndexedFrame&, std::uint8_t v) { return v; });
        for (std::size_t k = 0; k < states.size(); ++k) {
            IndexedFrame f;
            f.width = out.width;
            f.height = out.height;
            f.colors = table;
            f.indices = std::move(states[k]);
            f.delayCs = gif.frames[k].delayCs;
            f.disposal = gif.frames[k].disposal;
            out.frames.push_back(std::move(f));
        }
        return out;
    }

    const QRgb emptyColor = gif.frames.front().color(emptyIndex);
    auto states = compose(emptyColor, [](const IndexedFrame& f, std::uint8_t v) { return f.color(v); });
    std::vector<QImage> pictures;
    for (auto& s : states) {
        QImage p(out.width, out.height, QImage::Format_RGB32);
        for (int y = 0; y < out.height; ++y)
            std::memcpy(p.scanLine(y), s.data() + std::size_t(y) * out.width, std::size_t(out.width) * sizeof(QRgb));
        pictures.push_back(std::move(p));
    }
    auto frames = quantizeToOnePalette(pictures);
    for (std::size_t k = 0; k < frames.size(); ++k) {
        frames[k].delayCs = gif.frames[k].delayCs;
        frames[k].disposal = gif.frames[k].disposal;
        out.frames.push_back(std::move(frames[k]));
    }
    return out;
}

} // namespace art
