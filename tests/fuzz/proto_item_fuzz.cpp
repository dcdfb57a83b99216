// Fuzz target: the first law of the item atelier's prototype reader and writer. Bytes the reader
// accepts are written back as the same bytes, apart from what the format's rule makes of them: the
// presence byte becomes 1 and the file's own script array (of any count, sparse, or absent) gives
// way to the canonical array of 36 entries in attach-point order, every entry kept; every byte in
// front of it and behind it is kept, in order. Any other file was refused (FormatError).
#include <algorithm>
#include <cstdint>

#include "atelier/objects/core/ItemRecord.h"
#include "platform/Errors.h"
#include "tests/fuzz/proto_first_law.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::Bytes file(data, data + size);
    atelier::ItemProtoRead read;
    try {
        read = atelier::readItemProtoBytes(file);
    } catch (const platform::FormatError&) {
        return 0;  // refused
    }
    platform::Bytes out = atelier::CopyProtoWithScripts(file, read.scripts);
    atelier::putItemFields(out, read.record, read.scripts);

    // The presence byte says 1 (an array follows) or 0 (none): a file holding any other value is
    // not one the format describes, and reading it as either would change it on the next save.
    protolaw::require(file[protolaw::kPresence] <= 1, "a presence byte other than 1 or 0 is refused");
    // No entry the file holds is dropped: each lands at its attach point.
    if (file[protolaw::kPresence] == 1) {
        const auto scripts = protolaw::storedArray(file, protolaw::kScripts, false);
        protolaw::require(scripts.has_value(), "what the reader accepts can be read");
        protolaw::requireEveryElementKept(
            file, *scripts, out, 12, [](int i) -> std::size_t { return i < 36 ? protolaw::kScripts + 12 + 12 * i : 0; },
            "every script entry of the file is written at its attach point");
    }

    // The rule's bytes: the file up to its script array, the canonical array, the rest of the file.
    platform::Bytes entries;
    for (const atelier::ScriptEntry& e : read.scripts) {
        for (int i = 0; i < 4; ++i) entries.push_back(std::uint8_t(e.flags >> (8 * i)));
        entries.insert(entries.end(), e.counters.begin(), e.counters.end());
        for (int i = 0; i < 4; ++i) entries.push_back(std::uint8_t(e.script >> (8 * i)));
    }
    platform::Bytes expected(file.begin(), file.begin() + protolaw::kScripts);
    expected[protolaw::kPresence] = 1;
    const platform::Bytes array = protolaw::scriptArray(entries);
    expected.insert(expected.end(), array.begin(), array.end());
    expected.insert(expected.end(), file.begin() + static_cast<std::ptrdiff_t>(protolaw::kScripts + read.loadedScriptsSize),
                    file.end());
    protolaw::require(out == expected, "only the script array takes its canonical form; every other byte is kept");

    atelier::ItemProtoRead again = atelier::readItemProtoBytes(out);
    protolaw::require(again.record == read.record && again.scripts == read.scripts && again.loadedScriptsSize == 456,
                      "every value read is written back");
    return 0;
}
