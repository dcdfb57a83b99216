// Fuzz target: any bytes read as an item prototype either fail with FormatError or give a record
// that, written with the canonical scripts array and read again, is the same record.
#include <cstdint>
#include <cstdlib>

#include "atelier/objects/core/ItemRecord.h"
#include "platform/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::Bytes file(data, data + size);
    atelier::ItemProtoRead read;
    try {
        read = atelier::readItemProtoBytes(file);
    } catch (const platform::FormatError&) {
        return 0;
    }
    platform::Bytes out = atelier::CopyProtoWithScripts(file, read.scripts);
    atelier::putItemFields(out, read.record, read.scripts);
    atelier::ItemProtoRead again = atelier::readItemProtoBytes(out);
    if (!(again.record == read.record) || again.scripts != read.scripts || again.loadedScriptsSize != 456)
        std::abort();
    return 0;
}
