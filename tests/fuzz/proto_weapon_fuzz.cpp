// Fuzz target: any bytes read as a weapon prototype either fail with FormatError or give an image
// that, written canonically and read again, holds the same values.
#include <cstdint>
#include <cstdlib>

#include "atelier/objects/core/WeaponImage.h"
#include "platform/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::Bytes file(data, data + size);
    atelier::WeaponRecordImage image;
    try {
        image = atelier::readWeaponImage(file);
    } catch (const platform::FormatError&) {
        return 0;
    }
    platform::Bytes out = file;
    atelier::writeWeaponProto(out, image.mergedRecord(), image.kind);
    atelier::WeaponRecordImage again = atelier::readWeaponImage(out);
    if (again.proto.item != image.proto.item || again.proto.common != image.proto.common ||
        again.proto.scripts != image.mergedRecord().scripts || !(again.kind == image.kind))
        std::abort();
    return 0;
}
