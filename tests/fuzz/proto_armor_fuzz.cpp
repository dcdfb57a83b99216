// Fuzz target: the first law of the armor atelier's prototype reader and writer. Bytes the reader
// accepts are written back as the same bytes, apart from what the format's rule makes of them:
//   - the canonical layout: a file whose script array or resistance arrays are laid out otherwise
//     (another count, a sparse bitset, no array) is written in the canonical layout, every value
//     it held kept, the header bytes in front of the common block kept and the bytes behind its
//     own layout following the canonical one;
//   - the 14 bytes behind the kind block are zeros.
// A file in the canonical layout therefore comes back byte for byte but for those 14 bytes. Any
// other file was refused (FormatError).
#include <cstddef>
#include <cstdint>

#include "atelier/objects/core/ArmorImage.h"
#include "tests/fuzz/proto_kind_law.h"

namespace {

struct ArmorKind {
    using Image = atelier::ArmorRecordImage;
    static Image read(const platform::Bytes& file) { return atelier::readArmorImage(file); }
    static void write(platform::Bytes& out, const auto& record, const auto& kind)
    {
        atelier::writeArmorProto(out, record, kind);
    }
    static bool canonical(const platform::Bytes& file) { return protolaw::canonicalArmor(file); }
    static constexpr std::size_t kArrays = 2;
    static constexpr std::size_t kFixedBehind = 8;  // the silent-move pair
    static constexpr std::size_t kZeros = 0x3FC;
    static constexpr std::size_t kEnd = 0x40A;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return protolaw::checkKindAtelier<ArmorKind>(data, size);
}
