// Fuzz target: any bytes read as an armor prototype either fail with FormatError or give an image
// that, written canonically and read again, holds the same values.
#include <cstdint>
#include <cstdlib>

#include "atelier/objects/core/ArmorImage.h"
#include "platform/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::Bytes file(data, data + size);
    atelier::ArmorRecordImage image;
    try {
        image = atelier::readArmorImage(file);
    } catch (const platform::FormatError&) {
        return 0;
    }
    platform::Bytes out = file;
    atelier::writeArmorProto(out, image.mergedRecord(), image.kind);
    atelier::ArmorRecordImage again = atelier::readArmorImage(out);
    if (again.proto.item != image.proto.item || again.proto.common != image.proto.common ||
        again.proto.scripts != image.mergedRecord().scripts || !(again.kind == image.kind))
        std::abort();
    return 0;
}
