// Fuzz target: the first law of the weapon atelier's prototype reader and writer. Bytes the reader
// accepts are written back as the same bytes, apart from what the format's rule makes of them:
//   - the canonical layout: a file whose script array or damage arrays are laid out otherwise
//     (another count, a sparse bitset, no array) is written in the canonical layout, every value
//     it held kept, the header bytes in front of the common block kept and the bytes behind its
//     own layout following the canonical one;
//   - the 14 bytes behind the kind block are zeros.
// A file in the canonical layout therefore comes back byte for byte but for those 14 bytes. Any
// other file was refused (FormatError).
#include <cstddef>
#include <cstdint>

#include "atelier/objects/core/WeaponImage.h"
#include "tests/fuzz/proto_kind_law.h"

namespace {

struct WeaponKind {
    using Image = atelier::WeaponRecordImage;
    static Image read(const platform::Bytes& file) { return atelier::readWeaponImage(file); }
    static void write(platform::Bytes& out, const auto& record, const auto& kind)
    {
        atelier::writeWeaponProto(out, record, kind);
    }
    static bool canonical(const platform::Bytes& file) { return protolaw::canonicalWeapon(file); }
    static constexpr std::size_t kArrays = 3;
    static constexpr std::size_t kFixedBehind = 60;  // the 60-byte value block
    static constexpr std::size_t kZeros = 0x45D;
    static constexpr std::size_t kEnd = 0x46B;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return protolaw::checkKindAtelier<WeaponKind>(data, size);
}
