// Fuzz target: the sprite-art reader, the palette images built from it, the frame picture the
// preview writes, the frame exports, the extraction's GIF, Save Art and the anim-info reader must
// refuse bad input with an error and never crash. Whatever the reader accepts must stay within
// an art frame's sizes, so no writer can allocate or loop beyond them: an input that gets past
// the reader with a larger frame, or makes a writer produce more than such a frame takes, fails
// the run at once. Some inputs are also widened into arts of thousands of frame records, which
// the reader must refuse beyond the number of frames the editor holds.
//
// The editor's first law: an art the reader accepts and the editor shows (one palette and one
// frame at least) is written back by Save Art, with nothing edited, as the bytes it was read from,
// except where the format's rule makes a difference, and only there:
//   - a run-length coded frame is written raw: its bytes decoded, its record's size Width x Height;
//   - the fourth byte of each palette entry is written as 0 (entries are blue, green, red, 0);
//   - bytes after the last frame are not written (they are not read either).
// Read from a file, the same input with a long tail after it gives the same art and counts the
// tail without reading it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "atelier/art/core/ArtDocument.h"
#include "atelier/art/core/ArtFile.h"
#include "atelier/art/core/Bmp.h"
#include "atelier/art/core/GifCodec.h"
#include "platform/Errors.h"
#include "tests/fuzz/fuzz_work_folder.h"

namespace {

// The most a writer may produce for one frame: the BMP's headers and colour table plus the
// largest frame, with room for a GIF's or PNG's own blocks.
constexpr std::size_t kMaxFrameOutput = 1078 + art::MaxArtFrameBytes * 2;
// Frames the writers are run on per input, so one input stays quick.
constexpr std::size_t kFramesWritten = 4;

// What any writer can be handed: each side within the buffer, empty both ways or neither, and
// the padded BMP rows within the buffer too.
bool withinAFrame(std::uint64_t w, std::uint64_t h)
{
    const std::uint64_t limit = art::MaxArtFrameBytes;
    return w <= limit && h <= limit && (w == 0) == (h == 0) && (w + 3) / 4 * 4 * h <= limit;
}

void fail(const char* what, std::size_t k)
{
    std::fprintf(stderr, "art_reader_fuzz: %s (frame %zu)\n", what, k + 1);
    std::abort();
}

std::uint32_t hashOf(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
    return h;
}

// An art of many frame records made from the input: its header with a frame count around the
// editor's limits, its palettes, its first record (or an empty one) repeated for every frame,
// then the rest of its bytes as pixel data. Random bytes never name thousands of records that
// the file holds, so the target makes them.
platform::Bytes manyFramesArt(const std::uint8_t* data, std::size_t size, std::uint32_t seed)
{
    platform::Bytes in(data, data + size);
    in.resize(std::max<std::size_t>(size, art::kArtHeaderSize), 0);
    platform::ByteReader headerIn(in);
    art::ArtHeader header;
    header.load(headerIn);
    header.frame_count = 1 + (seed >> 8) % std::uint32_t(2 * art::MaxArtFrames + 16);
    if (header.directionCount() == 8) header.frame_count = header.frame_count / 8 + 1;
    platform::ByteWriter out;
    header.save(out);
    const std::size_t palettesEnd = art::kArtHeaderSize + art::kArtPaletteBytes * std::size_t(header.paletteCount());
    in.resize(std::max(in.size(), palettesEnd + art::kArtRecordSize), 0);
    out.bytes(std::string_view(reinterpret_cast<const char*>(in.data()) + art::kArtHeaderSize,
                               palettesEnd - art::kArtHeaderSize));
    static const char empty[art::kArtRecordSize] = {};
    const char* recordBytes = (seed & 16) ? reinterpret_cast<const char*>(in.data()) + palettesEnd : empty;
    const std::string_view record(recordBytes, art::kArtRecordSize);
    for (std::uint64_t k = 0; k < header.recordCount(); ++k) out.bytes(record);
    out.bytes(std::string_view(reinterpret_cast<const char*>(in.data()) + palettesEnd + art::kArtRecordSize,
                               in.size() - palettesEnd - art::kArtRecordSize));
    return out.take();
}

// What Save Art writes for an art read from `input`, by the rules above.
platform::Bytes resavedBytes(const platform::Bytes& input, const art::ArtFile& file)
{
    platform::Bytes out(input.begin(), input.begin() + art::kArtHeaderSize);
    for (const art::ArtPalette& p : file.palettes)
        for (std::size_t i = 0; i < p.size(); ++i) out.push_back(i % 4 == 3 ? 0 : p[i]);
    platform::ByteWriter records;
    for (art::ARTBmpHeader r : file.records) {
        r.size = r.Width * r.Height;
        r.save(records);
    }
    const platform::Bytes table = records.take();
    out.insert(out.end(), table.begin(), table.end());
    for (std::size_t k = 0; k < file.records.size(); ++k) {
        const art::ARTBmpHeader& r = file.records[k];
        const std::uint8_t* stored = input.data() + file.frameOffsets[k];
        if (r.isRaw())
            out.insert(out.end(), stored, stored + r.size);
        else {
            const std::vector<std::uint8_t> raw = art::DecodeArtFrame(stored, r.size, r.Width, r.Height);
            out.insert(out.end(), raw.begin(), raw.end());
        }
    }
    return out;
}

// The first law through the editor's own steps: loaded, the swatch set to palette 1's entry 0 (as
// Load Art does), then Save Art with no edit.
void checkResave(const platform::Bytes& input, const art::ArtFile& file)
{
    if (file.palettes.empty() || file.records.empty()) return;  // the editor refuses to show it
    art::ArtDocument doc;
    doc.header = file.header;
    doc.ArtFrameTable = file.records;
    doc.PaletteImages = art::buildPaletteImages(file);
    if (art::SwapTransparentToIndexZero(doc.PaletteImages, doc.PaletteImages[0].frames[0].color(0)) != 0)
        fail("loading and saving moved the transparent colour", 0);
    if (art::SaveArtFile(doc) != resavedBytes(input, file)) fail("Save Art changed bytes that it keeps", 0);
    if (file.tailBytes != input.size() - file.data.size() || file.data.size() > input.size())
        fail("the reader counted the tail wrongly", 0);
}

// The same input from a file with a long tail after it: the reader takes what the header declares
// and leaves the tail unread.
void checkFileWithTail(const platform::Bytes& input, const art::ArtFile& file)
{
    const std::filesystem::path path = fuzzwork::put("tail.art", input.data(), input.size());
    constexpr std::uint64_t kTail = std::uint64_t(8) << 20;
    std::filesystem::resize_file(path, input.size() + kTail);
    const art::ArtFile read = art::readArtFile(path);
    if (read.data.size() != file.data.size() || read.records != file.records || read.tailBytes != file.tailBytes + kTail)
        fail("the art read from a file with a tail is not the art of its bytes", 0);
}

void readAndWrite(const platform::Bytes& bytes, bool withTail)
{
    try {
        const art::ArtFile file = art::parseArt(bytes);
        checkResave(bytes, file);
        if (withTail) checkFileWithTail(bytes, file);
        if (file.records.size() > art::MaxArtFrames ||
            file.records.size() * file.palettes.size() > art::MaxArtPaletteFrames)
            fail("the reader accepted more frames than the editor holds", file.records.size() - 1);
        for (std::size_t k = 0; k < file.records.size(); ++k)
            if (!withinAFrame(file.records[k].Width, file.records[k].Height)) fail("the reader accepted a frame no buffer holds", k);
        art::ArtDocument doc;
        doc.header = file.header;
        doc.ArtFrameTable = file.records;
        doc.PaletteImages = art::buildPaletteImages(file);
        for (std::size_t p = 0; p < doc.PaletteImages.size(); ++p) {
            const auto& frames = doc.PaletteImages[p].frames;
            for (std::size_t k = 0; k < frames.size() && k < kFramesWritten; ++k) {
                const art::IndexedFrame& f = frames[k];
                // The preview's frame picture, then each export the editor offers.
                const platform::Bytes preview = art::encodeBmp8(std::uint32_t(f.width), std::uint32_t(f.height),
                                                                f.indices, f.paddedColors());
                if (preview.size() > kMaxFrameOutput) fail("the frame picture is larger than a frame", k);
                for (art::ExportKind kind : {art::ExportKind::Bmp, art::ExportKind::Png, art::ExportKind::Gif}) {
                    try {
                        if (art::exportFrame(doc, p, k, kind).size() > kMaxFrameOutput)
                            fail("an exported frame is larger than a frame", k);
                    } catch (const platform::FormatError&) {
                        // An empty frame has no PNG picture: refused with a message.
                    }
                }
            }
        }
        if (!doc.PaletteImages.empty()) {
            if (doc.PaletteImages.front().frames.size() <= kFramesWritten)
                (void)art::encodeGif(doc.PaletteImages.front());  // what the extraction writes
            art::SwapTransparentToIndexZero(doc.PaletteImages, qRgb(1, 2, 3));
            (void)art::SaveArtFile(doc);
        }
    } catch (const platform::FormatError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::Bytes bytes(data, data + size);
    const std::uint32_t seed = hashOf(data, size);
    // One input in sixteen also from a file with a long tail.
    readAndWrite(bytes, (seed >> 4) % 16 == 0);
    // One input in eight also as an art of thousands of frames.
    if (seed % 8 == 0) readAndWrite(manyFramesArt(data, size, seed), false);
    (void)art::parseAnimInfos(bytes, size >= 8 ? (size - 8) / 28 : 0);
    return 0;
}
