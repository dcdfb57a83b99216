// Fuzz target: any file read as a schematic prototype gives a result and never a fault; an
// unreadable one leaves the record as it was, and a valid one writes back to the same record.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "atelier/objects/core/Schematics.h"
#include "platform/Errors.h"
#include "platform/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("proto_schematic_fuzz_" + std::to_string(getpid()) + ".pro");
    platform::Bytes bytes(data, data + size);
    platform::writeFileAtomic(file, bytes);

    atelier::SchematicRecord r;
    r.worth = 4242;
    const atelier::SchematicRecord before = r;
    int result = atelier::ReadSchematicProto(r, file);
    if ((result == atelier::SchematicUnreadable || result == atelier::SchematicMissing) && !(r == before))
        std::abort();
    if (result == atelier::SchematicOk) {
        platform::Bytes out = bytes;
        atelier::WriteSchematicProtoBytes(r, out);
        if (out != bytes) std::abort();  // the fields read are exactly the bytes they came from
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return 0;
}
