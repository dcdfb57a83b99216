// Fuzz target: the GIF reader and the flattening of its frames onto one palette (as new art from
// GIFs does) must refuse bad input with an error and never crash. Some inputs are also turned
// into GIFs of thousands of tiny frames, which the reader must refuse beyond the frames an art
// may have: a GIF that gets past it with more fails the run at once. Whatever it accepts stays
// within what an art holds (frames, pixels of each frame and of all), checked as it is read.
//
// What the art editor makes of an accepted GIF is checked against it (the editor's laws for the
// art it writes; a GIF itself is never saved back):
//   - new art from it holds the flattened frames' indices and the first frame's colour table as
//     palette 1, each record the values a new frame gets;
//   - the first colour table read alone (as for an extra palette) is the one the frames read;
//   - the flattened frames written as a GIF (as the exports do) read back as the same indices
//     and colours; the only difference the GIF format makes is a colour table padded to a power
//     of two with black.
// Read from a file, the GIF with a tail after it gives the same frames and counts the tail.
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

std::uint32_t hashOf(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
    return h;
}

// A GIF of a small screen whose frames are all one frame of 1 x 1 pixel, each with a graphic
// control block whose disposal and transparency come from the input, `frames` of them, then the
// input's bytes where the trailer would be. Random bytes never hold thousands of frames, so the
// target makes them.
platform::Bytes manyFramesGif(const std::uint8_t* data, std::size_t size, std::uint32_t seed, std::size_t frames)
{
    const std::uint8_t side = std::uint8_t(1 + (seed >> 4) % 4);
    const std::uint8_t control = size > 0 ? data[0] : 0;
    const std::uint8_t head[] = {'G', 'I', 'F', '8', '9', 'a', side, 0, side, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    const std::uint8_t frame[] = {0x21, 0xF9, 4, std::uint8_t(control & 0x1D), 0, 0, std::uint8_t(control >> 7), 0,
                                  0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0};
    platform::Bytes gif(std::begin(head), std::end(head));
    for (std::size_t k = 0; k < frames; ++k) gif.insert(gif.end(), std::begin(frame), std::end(frame));
    gif.insert(gif.end(), data, data + size);
    return gif;
}

void fail(const char* what)
{
    std::fprintf(stderr, "art_gif_fuzz: %s\n", what);
    std::abort();
}

// Frames and pixels the art checks run on per input, so one input stays quick.
constexpr std::size_t kFramesChecked = 64;
constexpr std::uint64_t kPixelsChecked = std::uint64_t(1) << 20;

void checkWhatTheEditorMakes(const art::IndexedImage& gif, const platform::Bytes& bytes)
{
    if (art::gifPalette(bytes) != gif.frames.front().colors) fail("the first colour table read alone differs");
    const art::IndexedImage flat = art::flattenFrames(gif);
    if (flat.frames.size() > kFramesChecked ||
        std::uint64_t(flat.width) * std::uint64_t(flat.height) * flat.frames.size() > kPixelsChecked)
        return;
    const art::IndexedImage back = art::decodeGif(art::encodeGif(flat));
    for (std::size_t k = 0; k < flat.frames.size(); ++k) {
        if (back.frames[k].indices != flat.frames[k].indices) fail("a written frame reads back with other indices");
        if (back.frames[k].paddedColors() != flat.frames[k].paddedColors()) fail("a written frame reads back with other colours");
    }
    try {
        const art::ArtFile a = art::parseArt(art::CreateArtFromGifs(gif, {}, art::GifArtLayout::OneDirection));
        if (a.records.size() != flat.frames.size() || a.palettes.size() != 1) fail("new art has other frames");
        if (art::paletteColors(a.palettes[0]) != flat.frames.front().paddedColors()) fail("new art has another palette");
        for (std::size_t k = 0; k < a.records.size(); ++k) {
            const art::IndexedFrame& f = flat.frames[k];
            if (a.records[k] != art::ARTBmpHeader::forNewFrame(std::uint32_t(f.width), std::uint32_t(f.height)))
                fail("new art's record is not a new frame's");
            if (a.frameIndices(k) != f.indices) fail("new art changed a frame's indices");
        }
    } catch (const platform::FormatError&) {
        // A screen no art frame can be: refused with a message.
    }
}

void readAndFlatten(const platform::Bytes& bytes, bool fromFile)
{
    try {
        const art::IndexedImage gif = art::decodeGif(bytes);
        if (gif.frames.size() > art::MaxArtFrames) {
            std::fprintf(stderr, "art_gif_fuzz: the reader took %zu frames\n", gif.frames.size());
            std::abort();
        }
        std::uint64_t pixels = 0;
        for (const auto& f : gif.frames) {
            if (!art::frameFitsBuffers(std::uint64_t(f.width), std::uint64_t(f.height)))
                fail("the reader took a frame larger than an art frame");
            pixels += std::uint64_t(f.width) * std::uint64_t(f.height);
        }
        if (pixels > art::MaxArtTotalPixels) fail("the reader took more pixels than an art holds");
        if (fromFile && !gif.endedEarly) {
            const std::filesystem::path path = fuzzwork::put("tail.gif", bytes.data(), bytes.size());
            std::filesystem::resize_file(path, bytes.size() + 4096);
            const art::IndexedImage read = art::readGifFile(path);
            if (read.frames.size() != gif.frames.size() || read.endedEarly ||
                read.bytesAfterEnd != gif.bytesAfterEnd + 4096)
                fail("the GIF read from a file with a tail is not the GIF of its bytes");
        }
        checkWhatTheEditorMakes(gif, bytes);
    } catch (const platform::FormatError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::uint32_t seed = hashOf(data, size);
    // One input in 16 also from a file with a tail.
    readAndFlatten(platform::Bytes(data, data + size), (seed >> 5) % 16 == 0);
    // One input in 16 also as a GIF of hundreds of frames, one in 1024 as one of frames either
    // side of the limit (the reader's own bookkeeping makes those take seconds here).
    if (seed % 1024 == 0)
        readAndFlatten(manyFramesGif(data, size, seed, art::MaxArtFrames - 3 + (seed >> 10) % 7), false);
    else if (seed % 16 == 0)
        readAndFlatten(manyFramesGif(data, size, seed, 1 + (seed >> 8) % 512), false);
    return 0;
}
