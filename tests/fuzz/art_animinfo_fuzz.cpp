// Fuzz target for the anim-info file (".info"): the input is imported into a loaded art of as
// many frames as the input's size names (up to 16; other sizes are refused without a change).
// After the import the editor shows the frame boxes, saves the art and can save the anim infos
// again: the saved art must read back with the imported centres, offsets, frame rate and action
// frame and with its frames' own sizes, and the anim infos must save to the very bytes read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "atelier/art/core/ArtDocument.h"
#include "atelier/art/core/ArtFile.h"
#include "platform/Errors.h"
#include "tests/fuzz/art_fuzz_document.h"

namespace {

constexpr std::size_t kMostFrames = 16;

void fail(const char* what)
{
    std::fprintf(stderr, "art_animinfo_fuzz: %s\n", what);
    std::abort();
}

const art::ArtDocument& loaded(std::size_t frames)
{
    static std::map<std::size_t, art::ArtDocument> docs;
    auto it = docs.find(frames);
    if (it == docs.end()) it = docs.emplace(frames, artfuzz::document(std::uint32_t(frames))).first;
    return it->second;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::Bytes bytes(data, data + size);
    std::size_t frames = size >= 8 ? (size - 8) / art::kArtRecordSize : 0;
    if (frames < 1 || frames > kMostFrames) frames = 1;
    art::ArtDocument doc = loaded(frames);
    if (!art::importAnimInfos(doc, bytes)) {
        if (doc.ArtFrameTable != loaded(frames).ArtFrameTable || doc.header.frame_rate != loaded(frames).header.frame_rate)
            fail("a refused import changed the art");
        return 0;
    }
    if (art::encodeAnimInfos(art::animInfosOf(doc)) != bytes) fail("the anim infos do not save to the bytes read");

    platform::Bytes saved;
    try {
        saved = art::SaveArtFile(doc);
    } catch (const platform::FormatError&) {
        fail("an art with imported anim infos cannot be saved");
    }
    const art::ArtFile back = art::parseArt(saved);
    if (back.header.frame_rate != doc.header.frame_rate || back.header.action_frame != doc.header.action_frame)
        fail("the saved art lost the frame rate or the action frame");
    if (back.records.size() != doc.ArtFrameTable.size()) fail("the saved art has another number of frames");
    for (std::size_t k = 0; k < back.records.size(); ++k) {
        const art::ARTBmpHeader& r = back.records[k];
        const art::ARTBmpHeader& imported = doc.ArtFrameTable[k];
        const art::IndexedFrame& f = doc.PaletteImages.front().frames[k];
        if (r.center_x != imported.center_x || r.center_y != imported.center_y || r.offset_x != imported.offset_x ||
            r.offset_y != imported.offset_y)
            fail("the saved art lost an imported centre or offset");
        if (r.Width != std::uint32_t(f.width) || r.Height != std::uint32_t(f.height))
            fail("the saved art took a frame's size from the anim infos, not from its pixels");
        if (back.frameIndices(k) != f.indices) fail("the saved art changed a frame's pixels");
    }
    (void)art::exportFrame(doc, 0, 0, art::ExportKind::Bmp);
    return 0;
}
