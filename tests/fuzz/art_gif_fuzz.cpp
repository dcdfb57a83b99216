// Fuzz target: the GIF reader and the flattening of its frames onto one palette (as new art from
// GIFs does) must refuse bad input with an error and never crash. Some inputs are also turned
// into GIFs of thousands of tiny frames, which the reader must refuse beyond the frames an art
// may have: a GIF that gets past it with more fails the run at once.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "atelier/art/core/ArtFile.h"
#include "atelier/art/core/GifCodec.h"
#include "platform/Errors.h"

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

void readAndFlatten(const platform::Bytes& bytes)
{
    try {
        const art::IndexedImage gif = art::decodeGif(bytes);
        if (gif.frames.size() > art::MaxArtFrames) {
            std::fprintf(stderr, "art_gif_fuzz: the reader took %zu frames\n", gif.frames.size());
            std::abort();
        }
        const art::IndexedImage flat = art::flattenFrames(gif);
        (void)art::encodeGif(flat);
    } catch (const platform::FormatError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    readAndFlatten(platform::Bytes(data, data + size));
    // One input in 16 also as a GIF of hundreds of frames, one in 1024 as one of frames either
    // side of the limit (the reader's own bookkeeping makes those take seconds here).
    const std::uint32_t seed = hashOf(data, size);
    if (seed % 1024 == 0)
        readAndFlatten(manyFramesGif(data, size, seed, art::MaxArtFrames - 3 + (seed >> 10) % 7));
    else if (seed % 16 == 0)
        readAndFlatten(manyFramesGif(data, size, seed, 1 + (seed >> 8) % 512));
    return 0;
}
