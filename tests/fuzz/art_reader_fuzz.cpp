// Fuzz target: the sprite-art reader, the palette images built from it, Save Art and the
// anim-info reader must refuse bad input with an error and never crash.
#include <cstdint>

#include "atelier/art/core/ArtDocument.h"
#include "atelier/art/core/ArtFile.h"
#include "platform/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::Bytes bytes(data, data + size);
    try {
        const art::ArtFile file = art::parseArt(bytes);
        art::ArtDocument doc;
        doc.header = file.header;
        doc.ArtFrameTable = file.records;
        doc.PaletteImages = art::buildPaletteImages(file);
        if (!doc.PaletteImages.empty()) {
            art::SwapTransparentToIndexZero(doc.PaletteImages, qRgb(1, 2, 3));
            (void)art::SaveArtFile(doc);
        }
    } catch (const platform::FormatError&) {
    }
    (void)art::parseAnimInfos(bytes, size >= 8 ? (size - 8) / 28 : 0);
    return 0;
}
