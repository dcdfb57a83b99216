// Fuzz target: the first law of the schematic atelier's prototype reader and writer. The writer
// copies the schematic template and writes the eleven fields into it; that is the format's rule:
// what it writes is the template's bytes but for the eleven fields, which read back as they were
// read. A file that is the template with its fields written (every file the atelier writes) comes
// back byte for byte. A file that is not a schematic, or too short, is refused (result other than
// valid) and leaves the record as it was.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "atelier/objects/core/Schematics.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "tests/fuzz/proto_first_law.h"

namespace {

// The offsets of the eleven fields, from the format's table.
constexpr std::size_t kFieldOffsets[] = {0x24, 0x34, 0x1C6, 0x1CA, 0x13F, 0x198, 0x143, 0x19C, 0x17C, 0x174, 0x190};

bool isFieldByte(std::size_t at)
{
    for (std::size_t o : kFieldOffsets)
        if (at >= o && at < o + 4) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("proto_schematic_fuzz_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "read.pro", written = folder / "written.pro",
                                templ = folder / "template.pro";
    const platform::Bytes bytes(data, data + size);
    const platform::Bytes templateBytes = atelier::MakeSchematicTemplate();
    platform::writeFileAtomic(file, bytes);
    platform::writeFileAtomic(templ, templateBytes);

    atelier::SchematicRecord r;
    r.worth = 4242;
    const atelier::SchematicRecord before = r;
    const int result = atelier::ReadSchematicProto(r, file);
    if (result == atelier::SchematicUnreadable || result == atelier::SchematicMissing)
        protolaw::require(r == before, "a refused file leaves the record as it was");
    if (result == atelier::SchematicOk) {
        atelier::WriteSchematicProto(r, templ, written);
        const platform::Bytes out = platform::readFile(written);
        bool templateKept = out.size() == templateBytes.size();
        for (std::size_t i = 0; templateKept && i < out.size(); ++i)
            templateKept = isFieldByte(i) || out[i] == templateBytes[i];
        protolaw::require(templateKept, "what is written is the template but for the eleven fields");
        atelier::SchematicRecord again;
        protolaw::require(atelier::ReadSchematicProto(again, written) == atelier::SchematicOk && again == r,
                          "every field read is written back");
        bool madeFromTemplate = bytes.size() == templateBytes.size();
        for (std::size_t i = 0; madeFromTemplate && i < bytes.size(); ++i)
            madeFromTemplate = isFieldByte(i) || bytes[i] == templateBytes[i];
        if (madeFromTemplate) protolaw::require(out == bytes, "a file the atelier wrote comes back byte for byte");
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
