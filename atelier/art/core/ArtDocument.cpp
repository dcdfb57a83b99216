// The art editor's commands on the loaded art.
#include "atelier/art/core/ArtDocument.h"

#include <algorithm>
#include <cctype>

#include "atelier/art/core/Bmp.h"
#include "atelier/art/core/GifCodec.h"
#include "atelier/art/core/Pictures.h"
#include "atelier/art/core/Quantize.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace art {

using platform::Bytes;
using platform::FormatError;

namespace {

// Turns art files into editable documents and back, and makes new art from pictures and GIFs.
// Loading expands the file into one IndexedImage per palette, each with its own copy of the same
// pixel indices. Saving takes colours from every image but pixels from the first alone, so a
// command that changes indices must change all images alike. Animation values live apart from the
// pixels, in the header and in ArtFrameTable, whose record k belongs to frame k. Saving and both
// ways of making new art end in encodeArt.
inline bool sameRgb(QRgb a, QRgb b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }

// The first-frame colour table of an image as an art palette (256 entries, padded).
ArtPalette paletteOf(const IndexedImage& image)
{
    // The first frame can speak for the whole image because buildPaletteImages gives all frames of
    // an image the same colours. An image without frames yields a default palette, as front() on
    // an empty list is undefined.
    return image.frames.empty() ? ArtPalette{} : artPaletteFromColors(image.frames.front().paddedColors());
}

} // namespace

// Both indexes are checked by at(), which throws std::out_of_range for a palette or frame that
// does not exist.
QImage ArtDocument::framePicture(std::size_t p, std::size_t k) const
{
    return PaletteImages.at(p).frames.at(k).toQImage();
}

// Each record is decoded once and its indices are copied for every palette: 2 palettes and 10
// records mean 10 decodes and 2 images of 10 frames. An art without palettes gives an empty list,
// which SaveArtFile refuses.
std::vector<IndexedImage> buildPaletteImages(const ArtFile& art)
{
    std::vector<std::vector<std::uint8_t>> decoded;
    decoded.reserve(art.records.size());
    for (std::size_t k = 0; k < art.records.size(); ++k) decoded.push_back(art.frameIndices(k));

    std::vector<IndexedImage> images;
    for (const auto& palette : art.palettes) {
        const std::vector<QRgb> colors = paletteColors(palette);
        IndexedImage image;
        image.loopCount = 0;
        for (std::size_t k = 0; k < art.records.size(); ++k) {
            IndexedFrame f;
            f.width = int(art.records[k].Width);
            f.height = int(art.records[k].Height);
            f.colors = colors;
            f.indices = decoded[k];
            // The delay is fixed and does not follow the header's frame_rate; it matters to the
            // GIFs written from these images, not to the saved art.
            f.delayCs = 30;
            f.disposal = Disposal::RestoreBackground;
            // The canvas takes the largest width and the largest height separately: frames of 40 x
            // 60 and 50 x 30 give 50 x 60.
            image.width = std::max(image.width, f.width);
            image.height = std::max(image.height, f.height);
            image.frames.push_back(std::move(f));
        }
        images.push_back(std::move(image));
    }
    return images;
}

// The records are kept beside the decoded images, so anything that adds, drops or reorders frames
// must do the same to ArtFrameTable.
ArtDocument loadArtDocument(const std::filesystem::path& path)
{
    const ArtFile art = readArtFile(path);
    ArtDocument doc;
    doc.CurrentArtPath = path;
    doc.header = art.header;
    doc.ArtFrameTable = art.records;
    doc.PaletteImages = buildPaletteImages(art);
    doc.tailBytes = art.tailBytes;
    return doc;
}

// Returns the index that changed places with 0, or 0 when nothing was changed. With the key colour
// at 5, entries 0 and 5 trade places in every table while pixels of 0 become 5 and pixels of 5
// become 0, so each palette's picture looks as before.
int SwapTransparentToIndexZero(std::vector<IndexedImage>& images, QRgb transparent, int takenFrom)
{
    // The frames are written once, from the first image, and every palette is read with the same
    // indices: the index the key colour moves from is palette 1's, or the game would take another
    // of palette 1's colours as the key and show the key colour itself. A colour taken from entry
    // 0 of any palette is that palette's key already, and so names index 0 for all of them.
    if (takenFrom == 0) return 0;
    if (images.empty() || images.front().frames.empty()) return 0;
    const auto& table = images.front().frames.front().colors;
    if (table.empty() || sameRgb(table[0], transparent)) return 0;
    int j = 0;
    // The first match after entry 0 wins, and the bound of 256 keeps j within the byte a pixel
    // index is stored in.
    for (std::size_t i = 1; i < table.size() && i < 256 && j == 0; ++i)
        if (sameRgb(table[i], transparent)) j = int(i);
    if (j == 0) return 0;

    const auto a = std::uint8_t(0), b = std::uint8_t(j);
    for (auto& image : images) {
        for (auto& f : image.frames) {
            // j was found in the first image's table; another table may be shorter, so it is
            // padded before entry j is touched.
            if (f.colors.size() < 256) f.colors = f.paddedColors();
            std::swap(f.colors[a], f.colors[b]);
            // One pass with else-if handles each pixel once; two passes in a row would turn
            // swapped pixels back.
            for (auto& v : f.indices) {
                if (v == b)
                    v = a;
                else if (v == a)
                    v = b;
            }
        }
    }
    return j;
}

// Frame sizes and pixels come from the first image, and the other images add only their palettes.
// ArtFramePixels is given pointers into the document's index vectors, so these must stay unchanged
// until encodeArt returns.
Bytes SaveArtFile(const ArtDocument& doc)
{
    if (doc.PaletteImages.empty()) throw FormatError("There is no art to save.");
    std::vector<ArtPalette> palettes;
    for (const auto& image : doc.PaletteImages) palettes.push_back(paletteOf(image));
    const auto& frames = doc.PaletteImages.front().frames;
    std::vector<ARTBmpHeader> records = doc.ArtFrameTable;
    // The encoder gets one record per frame: surplus records are cut off and missing ones are
    // added value-initialised.
    records.resize(frames.size());
    std::vector<ArtFramePixels> pixels;
    for (const auto& f : frames) pixels.push_back({std::uint32_t(f.width), std::uint32_t(f.height), f.indices.data()});
    return encodeArt(doc.header, palettes, std::move(records), pixels);
}

namespace {

// Refuses a picture that cannot become an art frame, before any work is done on its pixels.
void checkPictureMakesAFrame(const QSize& size, const std::string& name)
{
    // Negative sizes are refused before the casts, which would turn -1 into a huge unsigned
    // number.
    if (size.width() < 0 || size.height() < 0 ||
        !frameFitsBuffers(std::uint64_t(size.width()), std::uint64_t(size.height())))
        throw FormatError(name + " is " + std::to_string(size.width()) + " x " + std::to_string(size.height()) +
                          " pixels: a frame may take at most 131070 bytes, so no art was made.");
}

} // namespace

// A size known before reading lets an oversized picture be refused without decoding its pixels. If
// no valid size is reported, the check in WriteArtFromImage still covers the picture once it is
// read.
Bytes WriteArtFromImageFile(const std::filesystem::path& path)
{
    PictureFile picture(path);
    if (const QSize size = picture.size(); size.isValid())
        checkPictureMakesAFrame(size, "\"" + path.string() + "\"");
    return WriteArtFromImage(picture.read());
}

// The picture is reduced to indexed colours and becomes an art of one palette and one frame, so
// only the first palette slot is marked present.
Bytes WriteArtFromImage(const QImage& picture)
{
    checkPictureMakesAFrame(picture.size(), "The picture");
    const IndexedFrame frame = quantizeImage(picture);
    ArtHeader header;
    header.flags = 1;
    header.frame_rate = 8;
    header.word8 = 8;
    header.palettes = {kPresentPaletteWord, 0, 0, 0};
    header.action_frame = 0;
    header.frame_count = 1;
    const auto w = std::uint32_t(frame.width), h = std::uint32_t(frame.height);
    return encodeArt(header, {artPaletteFromColors(frame.paddedColors())}, {ARTBmpHeader::forNewFrame(w, h)},
                     {{w, h, frame.indices.data()}});
}

// The main GIF supplies the first palette itself, hence at most 3 extras for a total of four. A
// width or height of 0 is counted as 1 in the size test.
void checkGifsMakeAnArt(const IndexedImage& mainGif, const std::vector<std::vector<QRgb>>& extras)
{
    if (extras.size() > 3) throw FormatError("An art holds at most four palettes.");
    if (mainGif.frames.empty()) throw FormatError("The GIF picture holds no frame.");
    if (!frameFitsBuffers(std::uint64_t(std::max(mainGif.width, 1)), std::uint64_t(std::max(mainGif.height, 1))))
        throw FormatError("The GIF's frames are " + std::to_string(mainGif.width) + " x " +
                          std::to_string(mainGif.height) +
                          " pixels: a frame may take at most 131070 bytes, so no art was made.");
    checkArtFrameCount(mainGif.frames.size(), 1 + extras.size(), "The GIF");
}

// The extras are colour tables only: they recolour the main GIF's indices, so entry n of an extra
// replaces entry n of the first palette. The check runs before flattening, so an unusable GIF
// costs no pixel work.
Bytes CreateArtFromGifs(const IndexedImage& mainGif, const std::vector<std::vector<QRgb>>& extras,
                        GifArtLayout layout)
{
    checkGifsMakeAnArt(mainGif, extras);
    const IndexedImage flat = flattenFrames(mainGif);
    const std::size_t f = flat.frames.size();
    // An eight-direction layout is kept only if the frame count allows it; otherwise the frames
    // are stored as one direction.
    if (layout != GifArtLayout::OneDirection && !asksForDirections(f)) layout = GifArtLayout::OneDirection;

    ArtHeader header;
    header.frame_rate = 8;
    header.word8 = 8;
    header.action_frame = 0;
    // frame_count is per direction in the eight-direction layouts: 24 frames are stored as 3,
    // against 24 in one direction.
    switch (layout) {
    case GifArtLayout::OneDirection: header.flags = 1; header.frame_count = std::uint32_t(f); break;
    case GifArtLayout::EightMoving: header.flags = 2; header.frame_count = std::uint32_t(f / 8); break;
    case GifArtLayout::EightStatic: header.flags = 0; header.frame_count = std::uint32_t(f / 8); break;
    }
    std::vector<ArtPalette> palettes{artPaletteFromColors(flat.frames.front().paddedColors())};
    for (const auto& extra : extras) palettes.push_back(artPaletteFromColors(extra));
    header.palettes = {};
    // A main GIF with two extras marks slots 0 to 2 and leaves slot 3 at zero. The limit of four
    // palettes checked above keeps i inside the array.
    for (std::size_t i = 0; i < palettes.size(); ++i) header.palettes[i] = kPresentPaletteWord;

    std::vector<ARTBmpHeader> records;
    std::vector<ArtFramePixels> pixels;
    // The pixel entries point into flat, which therefore has to outlive the encodeArt call.
    for (const auto& frame : flat.frames) {
        const auto w = std::uint32_t(frame.width), h = std::uint32_t(frame.height);
        records.push_back(ARTBmpHeader::forNewFrame(w, h));
        pixels.push_back({w, h, frame.indices.data()});
    }
    return encodeArt(header, palettes, std::move(records), pixels);
}

// Only the file name's letters are lowered, so the extensions passed to ends must be lower case:
// "Frame.PNG" matches ".png". The length test keeps the iterator from starting before the name,
// and the unsigned char cast is needed because std::tolower is undefined for negative values.
ExportKind exportKindForName(const std::string& fileName)
{
    const auto ends = [&](const char* ext) {
        const std::string e(ext);
        if (fileName.size() < e.size()) return false;
        return std::equal(e.begin(), e.end(), fileName.end() - std::ptrdiff_t(e.size()), [](char a, char b) {
            return a == std::tolower(static_cast<unsigned char>(b));
        });
    };
    if (ends(".png")) return ExportKind::Png;
    if (ends(".gif")) return ExportKind::Gif;
    if (ends(".bmp")) return ExportKind::Bmp;
    return ExportKind::None;
}

// The index count must equal width times height, since the writers go by the size. Messages count
// frames from 1, so k = 0 is reported as "Frame 1". ExportKind::None gives empty bytes, not an
// error.
Bytes exportFrame(const ArtDocument& doc, std::size_t p, std::size_t k, ExportKind kind)
{
    const IndexedFrame& frame = doc.PaletteImages.at(p).frames.at(k);
    // Every writer below allocates by the frame's size: only sizes an art frame can have pass.
    if (frame.width < 0 || frame.height < 0 || !frameFitsBuffers(std::uint64_t(frame.width), std::uint64_t(frame.height)) ||
        frame.indices.size() != std::size_t(frame.width) * std::size_t(frame.height))
        throw FormatError("Frame " + std::to_string(k + 1) + " is " + std::to_string(frame.width) + " x " +
                          std::to_string(frame.height) + " pixels, which no art frame can be: nothing was exported.");
    switch (kind) {
    case ExportKind::Png: return encodePng(frame.toQImage());
    case ExportKind::Bmp:
        return encodeBmp8(std::uint32_t(frame.width), std::uint32_t(frame.height), frame.indices,
                          frame.paddedColors());
    // A single picture has no next frame, so delay and disposal are cleared, on a copy that leaves
    // the document's frame as it was.
    case ExportKind::Gif: {
        IndexedImage one;
        one.width = frame.width;
        one.height = frame.height;
        IndexedFrame copy = frame;
        copy.delayCs = 0;
        copy.disposal = Disposal::None;
        one.frames.push_back(std::move(copy));
        return encodeGif(one);
    }
    case ExportKind::None: break;
    }
    return {};
}

AnimInfos animInfosOf(const ArtDocument& doc)
{
    return AnimInfos{doc.header.action_frame, doc.header.frame_rate, doc.ArtFrameTable};
}

// The data is parsed completely before the document is touched, so a false result leaves it
// unchanged. The current record count goes to the parser because the new records replace the table
// that runs parallel to the frames.
bool importAnimInfos(ArtDocument& doc, const Bytes& data)
{
    auto infos = parseAnimInfos(data, doc.ArtFrameTable.size());
    if (!infos) return false;
    doc.header.action_frame = infos->action_frame;
    doc.header.frame_rate = infos->frame_rate;
    doc.ArtFrameTable = std::move(infos->records);
    return true;
}

// Sets the same three fields as importAnimInfos; a field added to one import has to be added to
// the other.
bool importAnimInfosFile(ArtDocument& doc, const std::filesystem::path& path)
{
    auto infos = readAnimInfosFile(path, doc.ArtFrameTable.size());
    if (!infos) return false;
    doc.header.action_frame = infos->action_frame;
    doc.header.frame_rate = infos->frame_rate;
    doc.ArtFrameTable = std::move(infos->records);
    return true;
}

// Accepts the signed and the unsigned reading of a 32-bit word: "-1" and "4294967295" both give
// 0xFFFFFFFF, while "4294967296" and "-2147483649" are refused. Empty text, a lone "-", a "+" and
// spaces are refused too.
std::optional<std::uint32_t> animValueFromText(const std::string& text)
{
    std::string_view t = text;
    const bool negative = !t.empty() && t.front() == '-';
    if (negative) t.remove_prefix(1);
    // At most 12 digits, leading zeros included, keeps std::stoll from overflowing before the
    // range test.
    if (t.empty() || t.size() > 12 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const std::int64_t v = std::stoll(std::string(t)) * (negative ? -1 : 1);
    if (v < -2147483648LL || v > 4294967295LL) return std::nullopt;
    return static_cast<std::uint32_t>(v);
}

namespace {

// The word a value is stored in (const or not, as the document).
template <class Doc>
auto animWord(Doc& doc, AnimValue value, std::size_t frame) -> decltype(&doc.header.frame_rate)
{
    // Speed and hit frame belong to the whole art, so they are answered before the frame is looked
    // at and work even without frames. The other values need an existing record, and a null
    // pointer means there is none.
    switch (value) {
    case AnimValue::Speed: return &doc.header.frame_rate;
    case AnimValue::HitFrame: return &doc.header.action_frame;
    default: break;
    }
    if (frame >= doc.ArtFrameTable.size()) return nullptr;
    auto& r = doc.ArtFrameTable[frame];
    switch (value) {
    case AnimValue::CenterX: return &r.center_x;
    case AnimValue::CenterY: return &r.center_y;
    case AnimValue::MoveX: return &r.offset_x;
    case AnimValue::MoveY: return &r.offset_y;
    default: return nullptr;
    }
}

} // namespace

// A frame without a record reads as 0, which the caller cannot tell from a stored 0.
std::uint32_t animValue(const ArtDocument& doc, AnimValue value, std::size_t frame)
{
    const std::uint32_t* w = animWord(doc, value, frame);
    return w ? *w : 0;
}

void setAnimValue(ArtDocument& doc, AnimValue value, std::size_t frame, std::uint32_t word)
{
    if (std::uint32_t* w = animWord(doc, value, frame)) *w = word;
}

// Creates only the last folder of the path, so its parent must exist. Files are written one after
// another, and a failure midway leaves the earlier ones in place.
void extractToFolder(const ArtDocument& doc, const std::filesystem::path& folder, bool everyPalette, bool animInfos)
{
    if (!std::filesystem::is_directory(folder)) {
        std::error_code ec;
        std::filesystem::create_directory(folder, ec);
        if (ec) throw platform::IoError("cannot create the folder \"" + folder.string() + "\"");
    }
    // Without everyPalette only the first palette is written, and std::min makes that none when
    // there are no images. File numbers start at 1: two palettes give anim_pal_1.gif and
    // anim_pal_2.gif.
    const std::size_t count = everyPalette ? doc.PaletteImages.size() : std::min<std::size_t>(1, doc.PaletteImages.size());
    for (std::size_t p = 0; p < count; ++p)
        writeGifFile(folder / ("anim_pal_" + std::to_string(p + 1) + ".gif"), doc.PaletteImages[p]);
    if (animInfos) platform::writeFileAtomic(folder / "anim_infos.info", encodeAnimInfos(animInfosOf(doc)));
}

} // namespace art
