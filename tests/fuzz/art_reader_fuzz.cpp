// Fuzz target: the sprite-art reader, the palette images built from it, the frame picture the
// preview writes, the frame exports, the extraction's GIF, Save Art and the anim-info reader must
// refuse bad input with an error and never crash. Whatever the reader accepts must stay within
// an art frame's sizes, so no writer can allocate or loop beyond them: an input that gets past
// the reader with a larger frame, or makes a writer produce more than such a frame takes, fails
// the run at once. Some inputs are also widened into arts of thousands of frame records, which
// the reader must refuse beyond the number of frames the editor holds.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "atelier/art/core/ArtDocument.h"
#include "atelier/art/core/ArtFile.h"
#include "atelier/art/core/Bmp.h"
#include "atelier/art/core/GifCodec.h"
#include "platform/Errors.h"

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

void readAndWrite(const platform::Bytes& bytes)
{
    try {
        const art::ArtFile file = art::parseArt(bytes);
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
    readAndWrite(bytes);
    // One input in eight also as an art of thousands of frames.
    const std::uint32_t seed = hashOf(data, size);
    if (seed % 8 == 0) readAndWrite(manyFramesArt(data, size, seed));
    (void)art::parseAnimInfos(bytes, size >= 8 ? (size - 8) / 28 : 0);
    return 0;
}
