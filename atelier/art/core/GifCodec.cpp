// GIF reading and writing with giflib's record-level interface, so every size is checked
// before anything is allocated.
#include "atelier/art/core/GifCodec.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "atelier/art/core/ArtFile.h"
#include "atelier/art/core/FilePieces.h"
#include "atelier/art/core/Quantize.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace art {

using platform::Bytes;
using platform::FormatError;

namespace {

// The most bytes of a GIF the reader takes: the coded pixels of the most an art can hold (at
// most 12 bits a pixel, in blocks of 255 bytes), a colour table and control blocks per frame,
// and room for other blocks. A GIF that goes on past this holds something other than frames an
// art could use.
constexpr std::uint64_t kMaxGifReadBytes =
    MaxArtTotalPixels * 3 / 2 * 256 / 255 + MaxArtFrames * 1024 + (std::uint64_t(16) << 20);

// giflib gives null for a code it has no text for, and a std::string must not be built from null,
// so the number stands in.
std::string gifError(int code)
{
    const char* text = GifErrorString(code);
    return text ? std::string(text) : "error " + std::to_string(code);
}

// ---- reading ----

// Where giflib takes its bytes from: a buffer or a file, read on only as far as the reader gets
// and never past kMaxGifReadBytes.
class GifSource {
public:
    // Virtual because giflib's callback sees either source only through this base class.
    virtual ~GifSource() = default;
    virtual std::size_t read(std::uint8_t* out, std::size_t n) = 0;
    // Bytes after the ones read so far.
    virtual std::uint64_t remaining() const = 0;

    // Counted by readFromSource, not by the sources themselves; FileSource::remaining depends on
    // it.
    std::uint64_t consumed = 0;
    // Set when a read was cut at the limit. giflib reports that as an ordinary read failure, so
    // this flag is what tells an overlong GIF from one whose data ended.
    bool overLimit = false;
};

class MemorySource : public GifSource {
public:
    // Keeps a reference, not a copy: the buffer must outlive the source, as it does in decodeGif
    // and gifPalette.
    explicit MemorySource(const Bytes& data) : data_(data) {}
    std::size_t read(std::uint8_t* out, std::size_t n) override
    {
        // pos_ never passes the data's size, so the subtraction cannot wrap; at the end n becomes
        // 0 and giflib sees a failed read.
        n = std::min<std::size_t>(n, data_.size() - pos_);
        if (n > 0) std::memcpy(out, data_.data() + pos_, n);  // empty data has no buffer
        pos_ += n;
        return n;
    }
    std::uint64_t remaining() const override { return data_.size() - pos_; }

private:
    const Bytes& data_;
    std::size_t pos_ = 0;
};

class FileSource : public GifSource {
public:
    explicit FileSource(const std::filesystem::path& path) : file_(path) {}
    std::size_t read(std::uint8_t* out, std::size_t n) override { return file_.readOn(out, n); }
    // The min keeps the unsigned subtraction from wrapping should more have been consumed than the
    // size taken when the file was opened.
    std::uint64_t remaining() const override { return file_.size() - std::min(file_.size(), consumed); }

private:
    FilePieces file_;
};

// The callback giflib calls for each piece of input. Returning fewer bytes than asked for is how
// both the end of the data and the read limit reach giflib as an error.
int readFromSource(GifFileType* gif, GifByteType* buffer, int length)
{
    // UserData is a void pointer, so the cast is right only because openGif passes a GifSource
    // pointer; a pointer to a derived class stored there directly would not be converted.
    auto* src = static_cast<GifSource*>(gif->UserData);
    std::size_t want = std::size_t(std::max(length, 0));
    if (src->consumed + want > kMaxGifReadBytes) {
        src->overLimit = true;
        // Reads up to the limit exactly: with 10 bytes left and 255 wanted, 10 are read and
        // overLimit is set.
        want = std::size_t(kMaxGifReadBytes - std::min(kMaxGifReadBytes, src->consumed));
    }
    const std::size_t n = src->read(buffer, want);
    src->consumed += n;
    return int(n);
}

// Closes the reader on every way out, exceptions included. The close error is dropped because
// nothing more is read by then.
struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifReader = std::unique_ptr<GifFileType, GifCloser>;

GifReader openGif(GifSource& source)
{
    int error = 0;
    // giflib reads the signature and the screen header inside this call, so the source must be
    // ready before it and must live as long as the reader.
    GifReader gif(DGifOpen(&source, readFromSource, &error));
    if (!gif) throw FormatError("The file is not a readable GIF picture (" + gifError(error) + ").");
    return gif;
}

FormatError tooLong()
{
    // The shift by 20 turns bytes into whole megabytes for the message, rounding down.
    return FormatError("The GIF picture goes on for more than " + std::to_string(kMaxGifReadBytes >> 20) +
                       " MB: more than the frames of any art take, so it is not read further.");
}

std::vector<QRgb> colorsOf(const ColorMapObject* map)
{
    // An empty result means that there is no table. The callers rely on that to fall back to the
    // global table and then to the grey ramp.
    std::vector<QRgb> colors;
    if (!map || !map->Colors) return colors;
    for (int i = 0; i < map->ColorCount && i < 256; ++i)
        colors.push_back(qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
    return colors;
}

std::vector<QRgb> greyRamp()
{
    // Index i becomes the grey (i, i, i), so 0 is black, 128 a middle grey and 255 white, and
    // every possible index has a colour.
    std::vector<QRgb> colors;
    for (int i = 0; i < 256; ++i) colors.push_back(qRgb(i, i, i));
    return colors;
}

// ---- writing ----

int writeToMemory(GifFileType* gif, const GifByteType* buffer, int length)
{
    // Appends to the Bytes given to EGifOpen. Returning the full length reports success, since
    // giflib takes a smaller count as a failed write.
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), buffer, buffer + length);
    return length;
}

// Used when encodeGif leaves by an exception; on success encodeGif releases the handle and closes
// it itself to see the result.
struct EncoderCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

// Turns a giflib failure into a FormatError; what names the part being written, and the reason is
// read from the handle's own error field.
void check(int result, GifFileType* gif, const char* what)
{
    if (result != GIF_OK) throw FormatError(std::string("The GIF picture could not be written (") + what + ": " +
                                            gifError(gif ? gif->Error : 0) + ").");
}

} // namespace

namespace {

// Skips the blocks of an extension whose first block was read; false when the data ends or fails.
bool skipExtension(GifFileType* gif, GifByteType* block)
{
    // giflib sets block to null at the terminating empty block, which ends the loop. An extension
    // must be read to that point before the next record can be.
    while (block)
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
    return true;
}

// Walks the records in file order: a graphic control block is held in pending until the next image
// takes it, a looping block sets loopCount, and each image is checked, decoded and appended. The
// loop ends at the terminator or where stop() accepts an early end.
IndexedImage decodeFrom(GifSource& source)
{
    GifReader gif = openGif(source);
    // The frames become art frames of the screen's size: a screen no art frame can be is refused
    // before any frame is read.
    if (gif->SWidth > 0 && gif->SHeight > 0 &&
        !frameFitsBuffers(std::uint64_t(gif->SWidth), std::uint64_t(gif->SHeight)))
        throw FormatError("The GIF picture's screen of " + std::to_string(gif->SWidth) + " x " +
                          std::to_string(gif->SHeight) + " pixels is larger than an art frame may be (131070 bytes), "
                          "so it is not read.");
    IndexedImage image;
    image.width = gif->SWidth;
    image.height = gif->SHeight;
    image.backgroundIndex = gif->SBackGroundColor;
    image.globalColors = colorsOf(gif->SColorMap);

    // Starts as "no control block": no disposal, no delay, no transparent index. A control block
    // comes before the image it belongs to, so its values wait here.
    GraphicsControlBlock pending{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    bool havePending = false;
    std::uint64_t totalPixels = 0;
    // The screen the flattened frames take: the declared one, or where a side is missing, as far
    // as the frames reach.
    std::uint64_t extentW = std::uint64_t(std::max(gif->SWidth, 0));
    // With both sides declared the extent is never used; it grows below only when one of them is
    // 0.
    std::uint64_t extentH = std::uint64_t(std::max(gif->SHeight, 0));
    // A failure after at least one whole frame: the data ended (or stops making sense) early.
    // The frames read so far are kept and the image says so; the caller asks the modder.
    const auto stop = [&](const char* what) {
        // Tested first, because a read cut at the limit also shows as D_GIF_ERR_READ_FAILED and
        // would otherwise pass for a GIF that merely ended early.
        if (source.overLimit) throw tooLong();
        // Only missing data or an unknown record counts as an early end. Other errors throw even
        // after whole frames, and so does any error before the first one. When stop() returns, the
        // caller must leave the loop.
        if (!image.frames.empty() && (gif->Error == D_GIF_ERR_READ_FAILED || gif->Error == D_GIF_ERR_WRONG_RECORD)) {
            image.endedEarly = true;
            return;
        }
        throw FormatError(std::string("The GIF picture is damaged (") + what + ": " + gifError(gif->Error) + ").");
    };

    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) != GIF_OK) {
            stop("record");
            break;
        }
        if (type == TERMINATE_RECORD_TYPE) {
            // Must be taken here, right after the terminator was consumed: what the source still
            // holds is what follows the GIF.
            image.bytesAfterEnd = source.remaining();
            break;
        }
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK) {
                stop("extension");
                break;
            }
            bool netscape = false;
            // block[0] is the length of the block and its data starts at block[1]; fewer than 4
            // bytes cannot hold a control block. A second one before the same image replaces the
            // first.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                DGifExtensionToGCB(block[0], block + 1, &pending);
                havePending = true;
            } else if (code == APPLICATION_EXT_FUNC_CODE && block && block[0] == 11) {
                // The length of 11 was tested just before, so the comparison stays within the
                // block. The name only marks the extension; the count comes in a later block.
                netscape = std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 ||
                           std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0;
            }
            bool read = true;
            // Reads every remaining block even when none is of interest, since the next record
            // starts only after the last.
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) {
                    read = false;
                    break;
                }
                if (netscape && block && block[0] >= 3 && block[1] == 1) {
                    // The count is stored low byte first: bytes 44 and 1 give 44 + 256 = 300. A
                    // count of 0 means looping without end.
                    image.loopCount = block[2] | (block[3] << 8);
                    // Cleared so that only the first fitting block of this extension sets the
                    // count.
                    netscape = false;
                }
            }
            if (!read) {
                stop("extension");
                break;
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        // Every frame costs its colour table and its pixels however small it is: the frames
        // are counted before the next one is read, so a GIF of endless tiny frames stops here.
        if (image.frames.size() >= MaxArtFrames)
            throw FormatError("The GIF picture has more than " + std::to_string(MaxArtFrames) +
                              " frames: more than an art may have, so it cannot be used.");
        if (DGifGetImageDesc(gif.get()) != GIF_OK) {
            stop("frame header");
            break;
        }

        // The frame's size is checked from its header, before any of its pixels is decoded.
        const GifImageDesc& desc = gif->Image;
        // Zero sides are refused here too, which keeps the row loops and the allocation below from
        // working on an empty frame.
        if (desc.Width <= 0 || desc.Height <= 0 ||
            !frameFitsBuffers(std::uint64_t(desc.Width), std::uint64_t(desc.Height)))
            throw FormatError("The GIF picture has a frame of " + std::to_string(desc.Width) + " x " +
                              std::to_string(desc.Height) + " pixels: larger than an art frame may be (131070 bytes), "
                              "so it is not read.");
        // Without a whole screen size the frames decide it, so their common reach has to be
        // checked as it grows. A frame at left 10 and 50 wide makes extentW at least 60; two small
        // frames far apart can fail here though each alone fits.
        if (gif->SWidth <= 0 || gif->SHeight <= 0) {
            extentW = std::max<std::uint64_t>(extentW, std::uint64_t(std::max(desc.Left, 0)) + std::uint64_t(desc.Width));
            extentH = std::max<std::uint64_t>(extentH, std::uint64_t(std::max(desc.Top, 0)) + std::uint64_t(desc.Height));
            if (!frameFitsBuffers(extentW, extentH))
                throw FormatError("The GIF picture has no whole screen size and its frames reach over " +
                                  std::to_string(extentW) + " x " + std::to_string(extentH) +
                                  " pixels: larger than an art frame may be (131070 bytes), so it is not read.");
        }
        const std::uint64_t pixels = std::uint64_t(desc.Width) * std::uint64_t(desc.Height);
        // Added before the frame is allocated, so the frame that passes the limit costs no memory.
        // The sum is 64 bits wide.
        totalPixels += pixels;
        if (totalPixels > MaxArtTotalPixels)
            throw FormatError("The GIF picture's frames hold more than " + std::to_string(MaxArtTotalPixels) +
                              " pixels in all (frame " + std::to_string(image.frames.size() + 1) +
                              " goes past it): more than an art can hold, so it is not read.");

        IndexedFrame frame;
        frame.width = desc.Width;
        frame.height = desc.Height;
        frame.left = desc.Left;
        frame.top = desc.Top;
        // The global table is copied into the frame, so later steps need to look only at the
        // frame's own colours.
        frame.colors = desc.ColorMap ? colorsOf(desc.ColorMap) : image.globalColors;
        if (frame.colors.empty()) frame.colors = greyRamp();
        frame.indices.assign(std::size_t(pixels), 0);
        bool whole = true;
        if (desc.Interlace) {
            // Interlaced rows come in four passes, by first row and step. For 10 rows the order is
            // 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9; each is written straight to its final
            // place.
            static const int offsets[] = {0, 4, 2, 1};
            static const int jumps[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4 && whole; ++pass)
                for (int y = offsets[pass]; y < frame.height && whole; y += jumps[pass])
                    whole = DGifGetLine(gif.get(), frame.indices.data() + std::size_t(y) * frame.width, frame.width) ==
                            GIF_OK;
        } else {
            for (int y = 0; y < frame.height && whole; ++y)
                whole = DGifGetLine(gif.get(), frame.indices.data() + std::size_t(y) * frame.width, frame.width) ==
                        GIF_OK;
        }
        // A frame cut off in its pixels is dropped, not kept half filled: it has not been added to
        // image.frames yet, so stop() counts only the whole ones before it.
        if (!whole) {
            stop("pixels");
            break;
        }
        if (havePending) {
            frame.delayCs = pending.DelayTime;
            // The field has three bits, so 4 to 7 can occur in a file; they have no Disposal value
            // and are read as None.
            frame.disposal = pending.DisposalMode >= 0 && pending.DisposalMode <= 3
                                 ? static_cast<Disposal>(pending.DisposalMode)
                                 : Disposal::None;
            frame.transparentIndex = pending.TransparentColor;
        }
        // A control block holds for one image only. Without this reset a later frame that has none
        // would inherit this delay and transparent index.
        pending = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        havePending = false;
        image.frames.push_back(std::move(frame));
    }
    // Reached with no frames only through the terminator, as stop() throws when there are none.
    if (image.frames.empty()) throw FormatError("The GIF picture holds no frame.");
    // If either side is missing, both are stretched to the farthest right and bottom edges of the
    // frames kept; a declared side is never made smaller.
    if (image.width <= 0 || image.height <= 0) {
        for (const auto& f : image.frames) {
            image.width = std::max(image.width, f.left + f.width);
            image.height = std::max(image.height, f.top + f.height);
        }
    }
    return image;
}

// Walks the same records as decodeFrom but returns at the first image header, so damage after that
// point goes unnoticed here.
std::vector<QRgb> paletteFrom(GifSource& source)
{
    GifReader gif = openGif(source);
    // Returns the error for the caller to throw. The limit is tested first for the same reason as
    // in decodeFrom's stop().
    const auto damaged = [&](const char* what) {
        if (source.overLimit) return tooLong();
        return FormatError(std::string("The GIF picture is damaged before its first frame (") + what + ": " +
                           gifError(gif->Error) + ").");
    };
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) != GIF_OK) throw damaged("record");
        if (type == TERMINATE_RECORD_TYPE) break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            // The extension's contents are of no use for colours, but its blocks must be passed
            // over to reach the next record.
            if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK || !skipExtension(gif.get(), block))
                throw damaged("extension");
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        // The first frame's header holds its colour table: its pixels are not needed.
        if (DGifGetImageDesc(gif.get()) != GIF_OK) throw damaged("frame header");
        std::vector<QRgb> colors = gif->Image.ColorMap ? colorsOf(gif->Image.ColorMap) : colorsOf(gif->SColorMap);
        return colors.empty() ? greyRamp() : colors;
    }
    throw FormatError("The GIF picture holds no frame.");
}

} // namespace

IndexedImage decodeGif(const Bytes& data)
{
    MemorySource source(data);
    return decodeFrom(source);
}

IndexedImage readGifFile(const std::filesystem::path& path)
{
    FileSource source(path);
    return decodeFrom(source);
}

std::vector<QRgb> gifPalette(const Bytes& data)
{
    MemorySource source(data);
    return paletteFrom(source);
}

std::vector<QRgb> readGifPalette(const std::filesystem::path& path)
{
    FileSource source(path);
    return paletteFrom(source);
}

Bytes encodeGif(const IndexedImage& image)
{
    if (image.frames.empty()) throw FormatError("A GIF picture needs at least one frame.");
    int screenW = image.width;
    int screenH = image.height;
    // The screen is widened so that each frame lies inside it: a frame at left 20 and 100 wide on
    // a screen of 64 gives 120. Frames without pixels count as the one pixel they are written as.
    for (const auto& f : image.frames) {
        screenW = std::max(screenW, f.left + std::max(f.width, 1));
        screenH = std::max(screenH, f.top + std::max(f.height, 1));
    }
    // GIF stores the screen's sides in 16 bits.
    if (screenW > 65535 || screenH > 65535) throw FormatError("The picture is too large for a GIF.");

    // Declared before the handle so that it is destroyed after it: closing the handle during an
    // exception may still write into this buffer.
    Bytes out;
    int error = 0;
    std::unique_ptr<GifFileType, EncoderCloser> gif(EGifOpen(&out, writeToMemory, &error));
    if (!gif) throw FormatError("The GIF picture could not be written (" + gifError(error) + ").");
    // Asks for GIF89a, since the looping and control extensions do not exist in the older GIF87a.
    EGifSetGifVersion(gif.get(), true);
    // No global colour table is written (the null argument), because each frame brings its own.
    check(EGifPutScreenDesc(gif.get(), screenW, screenH, 8, image.backgroundIndex, nullptr), gif.get(), "screen");

    if (image.loopCount >= 0) {
        check(EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE), gif.get(), "loop");
        check(EGifPutExtensionBlock(gif.get(), 11, "NETSCAPE2.0"), gif.get(), "loop");
        // The block is the id 1 and the count, low byte first: 300 becomes 1, 44, 1.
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
        // The delay field is 16 bits wide, in hundredths of a second; values outside it are held
        // at the nearest end.
        gcb.DelayTime = std::clamp(f.delayCs, 0, 65535);
        gcb.TransparentColor = f.transparentIndex >= 0 && f.transparentIndex < 256 ? f.transparentIndex
                                                                                   : NO_TRANSPARENT_COLOR;
        GifByteType block[4];
        EGifGCBToExtension(&gcb, block);
        check(EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, 4, block), gif.get(), "frame control");

        const bool empty = f.width <= 0 || f.height <= 0;
        const int w = empty ? 1 : f.width;
        const int h = empty ? 1 : f.height;
        // The table must cover both the frame's colours and its highest index. With 3 colours and
        // an index 5 in use, highest is 5, 6 entries are needed, GifBitSize gives 3 bits and the
        // table gets 8 entries.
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
        // giflib keeps its own copy of the map, so ours is freed at once, and before check(),
        // which may throw and would leak it.
        GifFreeMapObject(map);
        check(put, gif.get(), "frame");
        // giflib wants a writable line, while the image is const, so each row is copied here. For
        // a frame without pixels the row stays one 0, which is its single pixel.
        row.assign(std::size_t(w), 0);
        for (int y = 0; y < h; ++y) {
            if (!empty) std::memcpy(row.data(), f.indices.data() + std::size_t(y) * w, std::size_t(w));
            check(EGifPutLine(gif.get(), row.data(), w), gif.get(), "pixels");
        }
    }
    // Released before closing so that the deleter does not close the handle a second time. The
    // close writes the GIF's terminator, so its result still has to be checked before out is
    // returned.
    GifFileType* raw = gif.release();
    if (EGifCloseFile(raw, &error) != GIF_OK)
        throw FormatError("The GIF picture could not be written (" + gifError(error) + ").");
    return out;
}

void writeGifFile(const std::filesystem::path& path, const IndexedImage& image)
{
    // The encoding is finished before the write begins, so a picture that cannot be encoded throws
    // without the target being touched.
    platform::writeFileAtomic(path, encodeGif(image));
}

IndexedImage flattenFrames(const IndexedImage& gif)
{
    IndexedImage out;
    // At least 1 x 1, so an image without a size still gives a canvas to draw on.
    out.width = std::max(gif.width, 1);
    out.height = std::max(gif.height, 1);
    out.loopCount = gif.loopCount;
    if (gif.frames.empty()) return out;

    // The flattened frames become an art's frames (or a portrait), so they may hold no more
    // than an art can; a small GIF with a huge logical screen would otherwise cost minutes.
    const std::size_t screen = std::size_t(out.width) * out.height;
    // Each result is a full screen however small its frame: 100 frames of 10 x 10 on a 1000 x 1000
    // screen count as 100 million pixels, not 10,000.
    if (std::uint64_t(screen) * gif.frames.size() > MaxArtTotalPixels)
        throw FormatError("The GIF's frames on its " + std::to_string(out.width) + " x " + std::to_string(out.height) +
                          " screen hold more than " + std::to_string(MaxArtTotalPixels) +
                          " pixels in all: more than an art can hold.");
    // Fills the canvas at the start and wherever a frame is cleared. The first frame decides it
    // for the whole picture, so that uncovered areas look alike in every result.
    const int emptyIndex = gif.frames.front().transparentIndex >= 0 ? gif.frames.front().transparentIndex
                                                                     : std::clamp(gif.backgroundIndex, 0, 255);
    const auto table = gif.frames.front().paddedColors();
    // Indices of different frames can share one canvas only when every index means the same colour
    // in all of them; one differing table sends the whole picture down the colour path.
    const bool sameTable = std::all_of(gif.frames.begin(), gif.frames.end(),
                                       [&](const IndexedFrame& f) { return f.paddedColors() == table; });

    // Draws the frames over a canvas of T (an index or a colour), keeping every composed state.
    auto compose = [&](auto emptyValue, auto valueOf) {
        using T = decltype(emptyValue);
        std::vector<std::vector<T>> results;
        std::vector<T> canvas(screen, emptyValue);
        for (const auto& f : gif.frames) {
            std::vector<T> saved;
            // Saved before the frame is drawn, since this is the state its disposal brings back.
            if (f.disposal == Disposal::RestorePrevious) saved = canvas;
            const int x0 = std::max(f.left, 0), y0 = std::max(f.top, 0);
            // The frame is clipped to the screen: at left 90 and 20 wide on a screen of 100, only
            // x 90 to 99 is drawn. A frame wholly outside gives x1 <= x0 or y1 <= y0 and draws
            // nothing.
            const int x1 = std::min(f.left + f.width, out.width), y1 = std::min(f.top + f.height, out.height);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const std::uint8_t v = f.index(x - f.left, y - f.top);
                    // A transparent pixel keeps what earlier frames left on the canvas.
                    if (int(v) == f.transparentIndex) continue;
                    canvas[std::size_t(y) * out.width + x] = valueOf(f, v);
                }
            // Kept before the disposal is applied: disposal changes what the next frame is drawn
            // over, not how this one looks.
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
        // Works on the indices themselves, so no colour is converted or lost on this path.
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
    // Each pixel is looked up in its own frame's table, so the canvas can mix colours from
    // different tables.
    auto states = compose(emptyColor, [](const IndexedFrame& f, std::uint8_t v) { return f.color(v); });
    std::vector<QImage> pictures;
    for (auto& s : states) {
        QImage p(out.width, out.height, QImage::Format_RGB32);
        // RGB32 stores each pixel as one QRgb, so whole rows can be copied; scanLine gives the
        // start of each row in the picture.
        for (int y = 0; y < out.height; ++y)
            std::memcpy(p.scanLine(y), s.data() + std::size_t(y) * out.width, std::size_t(out.width) * sizeof(QRgb));
        pictures.push_back(std::move(p));
    }
    auto frames = quantizeToOnePalette(pictures);
    for (std::size_t k = 0; k < frames.size(); ++k) {
        // Delay and disposal are matched by position, which relies on quantizeToOnePalette giving
        // its frames in the order of the pictures.
        frames[k].delayCs = gif.frames[k].delayCs;
        frames[k].disposal = gif.frames[k].disposal;
        out.frames.push_back(std::move(frames[k]));
    }
    return out;
}

} // namespace art
