// Fuzz target: every search over a save image stays inside it, and whatever it finds can be
// read at every place of the record without leaving the image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "vorlane-edit/core/Companions.h"
#include "vorlane-edit/core/SaveImage.h"

using namespace voredit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes image(data, data + size);
    auto checkRecord = [&](std::size_t p) {
        if (!recordFits(image, p)) return;
        volatile int sum = 0;
        for (std::size_t off : {place::backgroundFemale + 1, place::fatigueAdjustment, place::skill(16),
                                place::discipline(8)})
            sum = sum + image.at(p + off);
        if (auto h = findHealthMarker(image, p)) sum = sum + image.at(*h + kHealthAdjustmentOffset);
    };
    for (std::size_t namePos : {std::size_t{0}, size / 2, size}) {
        if (auto p = findStatsBefore(image, namePos)) checkRecord(*p);
        if (auto a = findSchematicArray(image, namePos))
            for (std::size_t i = 0; i < a->count; ++i)
                if (schematicIdAt(image, *a, i) < 0) std::abort();
    }
    for (const auto& c : companions()) {
        auto i = findPattern(image, patternBytes(c.pattern));
        if (!i) continue;
        if (auto j = findMemberStats(image, *i)) checkRecord(*j);
    }
    return 0;
}
