// Fuzz target: the first law of the armor atelier's prototype reader and writer. Bytes the reader
// accepts are written back as the same bytes, apart from what the format's rule makes of them:
//   - the canonical layout: a file whose script array or resistance arrays are laid out otherwise
//     (another count, a sparse bitset, no array) is written in the canonical layout, every value
//     it held kept, the header bytes in front of the common block kept and the bytes behind its
//     own layout following the canonical one;
//   - the 14 bytes behind the kind block are zeros.
// A file in the canonical layout therefore comes back byte for byte but for those 14 bytes. Any
// other file was refused (FormatError).
#include <algorithm>
#include <cstdint>

#include "atelier/objects/core/ArmorImage.h"
#include "platform/Errors.h"
#include "tests/fuzz/proto_first_law.h"

namespace {

constexpr std::size_t kZeros = 0x3FC;
constexpr std::size_t kEnd = 0x40A;

// Where the file's own layout ends: behind its arrays, the silent-move pair and the 14 zero bytes.
std::size_t ownLayoutEnd(const platform::Bytes& file)
{
    std::size_t pos = atelier::readItemProto(file).kindBlockOffset;
    for (int i = 0; i < 2; ++i) atelier::SizedArray::read(file, pos, true, "array", pos);
    return pos + 8 + 14;
}

bool sameValues(const atelier::ArmorRecordImage& a, const atelier::ArmorRecordImage& b)
{
    return a.proto.protoNumber == b.proto.protoNumber && a.proto.objectType == b.proto.objectType &&
           a.proto.common == b.proto.common && a.proto.item == b.proto.item &&
           a.mergedRecord().scripts == b.mergedRecord().scripts && a.kind == b.kind;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::Bytes file(data, data + size);
    atelier::ArmorRecordImage image;
    try {
        image = atelier::readArmorImage(file);
    } catch (const platform::FormatError&) {
        return 0;  // refused
    }
    platform::Bytes out = file;
    atelier::writeArmorProto(out, image.mergedRecord(), image.kind);

    protolaw::require(sameValues(atelier::readArmorImage(out), image), "every value read is written back");
    protolaw::require(protolaw::canonicalArmor(out), "the writer writes the canonical layout");
    // The presence byte says 1 (an array follows) or 0 (none): a file holding any other value is
    // not one the format describes, and reading it as either would change it on the next save.
    protolaw::require(file[protolaw::kPresence] <= 1, "a presence byte other than 1 or 0 is refused");
    // No value the file holds is dropped: each script entry lands at its attach point, each value
    // of the kind block's arrays in its column.
    if (file[protolaw::kPresence] == 1) {
        const auto scripts = protolaw::storedArray(file, protolaw::kScripts, false);
        protolaw::require(scripts.has_value(), "what the reader accepts can be read");
        protolaw::requireEveryElementKept(
            file, *scripts, out, 12, [](int i) -> std::size_t { return i < 36 ? protolaw::kScripts + 12 + 12 * i : 0; },
            "every script entry of the file is written at its attach point");
    }
    std::size_t at = image.proto.kindBlockOffset;
    for (std::size_t a = 0; a < 2; ++a) {
        const auto array = protolaw::storedArray(file, at, true);
        protolaw::require(array.has_value(), "what the reader accepts can be read");
        protolaw::requireEveryElementKept(
            file, *array, out, 4,
            [a](int i) -> std::size_t { return i < 5 ? protolaw::kKind + a * protolaw::kArraySize + 13 + 4 * i : 0; },
            "every value of the kind block's arrays is written in its column");
        at = array->end;
    }
    protolaw::require(std::equal(file.begin(), file.begin() + 0x24, out.begin()) &&
                          std::equal(file.begin() + 0x28, file.begin() + 0x48, out.begin() + 0x28),
                      "the header bytes are kept");
    if (protolaw::canonicalArmor(file)) {
        platform::Bytes expected = file;
        if (expected.size() < kEnd) expected.resize(kEnd, 0);
        std::fill(expected.begin() + kZeros, expected.begin() + kEnd, 0);
        protolaw::require(out == expected, "a canonical file comes back byte for byte but for the 14 zero bytes");
    } else {
        const std::size_t end = ownLayoutEnd(file);
        const platform::Bytes tail(file.begin() + static_cast<std::ptrdiff_t>(std::min(end, file.size())), file.end());
        protolaw::require(out.size() == kEnd + tail.size() && std::equal(tail.begin(), tail.end(), out.begin() + kEnd),
                          "the bytes behind the file's own layout follow the canonical one");
        platform::Bytes again = out;
        atelier::ArmorRecordImage second = atelier::readArmorImage(out);
        atelier::writeArmorProto(again, second.mergedRecord(), second.kind);
        protolaw::require(again == out, "the canonical file written comes back byte for byte");
    }
    return 0;
}
