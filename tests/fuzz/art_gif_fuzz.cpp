// Fuzz target: the GIF reader and the flattening of its frames onto one palette (as new art from
// GIFs does) must refuse bad input with an error and never crash.
#include <cstdint>

#include "atelier/art/core/GifCodec.h"
#include "platform/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const art::IndexedImage gif = art::decodeGif(platform::Bytes(data, data + size));
        const art::IndexedImage flat = art::flattenFrames(gif);
        (void)art::encodeGif(flat);
    } catch (const platform::FormatError&) {
    }
    return 0;
}
