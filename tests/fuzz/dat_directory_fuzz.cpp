// Fuzz target for the archive directory reader: the input is taken as the tail of an archive
// (and as a ".inf" cache file); every member the directory places inside the input is inflated
// with its stated sizes. Nothing may crash, hang or allocate without bound.
#include <cstdint>
#include <exception>

#include "archive/core/DatFormat.h"
#include "archive/core/DatPack.h"
#include "platform/Bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::Bytes input(data, data + size);
    try {
        vordat::DatDirectoryImage img = vordat::ParseDatTail(input, input.size());
        for (const vordat::datfilerec& e : img.entries) {
            (void)vordat::DatNameCheckWord(e.name);
            if (e.nameLen != e.name.size() + 1) __builtin_trap();  // the length always follows the name
            if (!e.isMember() || std::uint64_t(e.offset) + e.blobSize() > img.dataEnd) continue;
            if (e.unpackedSize > (1u << 20)) continue;
            try {
                if (e.flags == vordat::kDatFlagCompressed)
                    (void)vordat::InflateExact(data + e.offset, e.packedSize, e.unpackedSize, e.name);
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception&) {
    }
    try {
        (void)vordat::ParseDatCache(input);
    } catch (const std::exception&) {
    }
    return 0;
}
