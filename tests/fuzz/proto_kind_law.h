// The first law of the armor and weapon ateliers, whose prototypes differ only in their kind
// block: how many dense arrays it holds, the fixed bytes behind them and where the canonical file
// ends. Each target names those and its reader and writer; the checks are this one body.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "atelier/objects/core/ProtoRecord.h"
#include "platform/Errors.h"
#include "tests/fuzz/proto_first_law.h"

namespace protolaw {

// Kind: Image (the record image type), read(file), write(out, record, kind), canonical(file),
// kArrays (dense arrays of the kind block), kFixedBehind (bytes behind them before the 14 zero
// bytes), kZeros and kEnd (where the zero bytes start and the canonical file ends).
template <typename Kind>
int checkKindAtelier(const std::uint8_t* data, std::size_t size)
{
    using Image = typename Kind::Image;
    const platform::Bytes file(data, data + size);
    Image image;
    try {
        image = Kind::read(file);
    } catch (const platform::FormatError&) {
        return 0;  // refused
    }
    const auto sameValues = [](const Image& a, const Image& b) {
        return a.proto.protoNumber == b.proto.protoNumber && a.proto.objectType == b.proto.objectType &&
               a.proto.common == b.proto.common && a.proto.item == b.proto.item &&
               a.mergedRecord().scripts == b.mergedRecord().scripts && a.kind == b.kind;
    };
    platform::Bytes out = file;
    Kind::write(out, image.mergedRecord(), image.kind);

    require(sameValues(Kind::read(out), image), "every value read is written back");
    require(Kind::canonical(out), "the writer writes the canonical layout");
    // The presence byte says 1 (an array follows) or 0 (none): a file holding any other value is
    // not one the format describes, and reading it as either would change it on the next save.
    require(file[kPresence] <= 1, "a presence byte other than 1 or 0 is refused");
    // No value the file holds is dropped: each script entry lands at its attach point, each value
    // of the kind block's arrays in its column.
    if (file[kPresence] == 1) {
        const auto scripts = storedArray(file, kScripts, false);
        require(scripts.has_value(), "what the reader accepts can be read");
        requireEveryElementKept(
            file, *scripts, out, 12, [](int i) -> std::size_t { return i < 36 ? kScripts + 12 + 12 * i : 0; },
            "every script entry of the file is written at its attach point");
    }
    std::size_t at = image.proto.kindBlockOffset;
    for (std::size_t a = 0; a < Kind::kArrays; ++a) {
        const auto array = storedArray(file, at, true);
        require(array.has_value(), "what the reader accepts can be read");
        requireEveryElementKept(
            file, *array, out, 4, [a](int i) -> std::size_t { return i < 5 ? kKind + a * kArraySize + 13 + 4 * i : 0; },
            "every value of the kind block's arrays is written in its column");
        at = array->end;
    }
    require(std::equal(file.begin(), file.begin() + 0x24, out.begin()) &&
                std::equal(file.begin() + 0x28, file.begin() + 0x48, out.begin() + 0x28),
            "the header bytes are kept");
    if (Kind::canonical(file)) {
        platform::Bytes expected = file;
        if (expected.size() < Kind::kEnd) expected.resize(Kind::kEnd, 0);
        std::fill(expected.begin() + Kind::kZeros, expected.begin() + Kind::kEnd, 0);
        require(out == expected, "a canonical file comes back byte for byte but for the 14 zero bytes");
    } else {
        // Where the file's own layout ends: behind its arrays, the fixed bytes and the 14 zero bytes.
        std::size_t end = atelier::readItemProto(file).kindBlockOffset;
        for (std::size_t i = 0; i < Kind::kArrays; ++i) atelier::SizedArray::read(file, end, true, "array", end);
        end += Kind::kFixedBehind + 14;
        const platform::Bytes tail(file.begin() + static_cast<std::ptrdiff_t>(std::min(end, file.size())), file.end());
        require(out.size() == Kind::kEnd + tail.size() && std::equal(tail.begin(), tail.end(), out.begin() + Kind::kEnd),
                "the bytes behind the file's own layout follow the canonical one");
        platform::Bytes again = out;
        Image second = Kind::read(out);
        Kind::write(again, second.mergedRecord(), second.kind);
        require(again == out, "the canonical file written comes back byte for byte");
    }
    return 0;
}

} // namespace protolaw
