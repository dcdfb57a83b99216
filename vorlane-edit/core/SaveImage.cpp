// Reading, writing and searching the save image.
#include "vorlane-edit/core/SaveImage.h"

#include <algorithm>
#include <cstring>

#include "platform/Errors.h"
#include "platform/Files.h"

namespace voredit {

// Loads and stores the save as one block of bytes and finds a character's places in it by byte
// patterns. The searches go through findForward or findBackward, which clamp the range to the
// image. findName gives the position that findStatsBefore and findSchematicArray look back from,
// and findPattern gives the one findMemberStats looks ahead from. A failed search gives an empty
// optional, to be tested before the next step.
Bytes readSaveFile(const std::filesystem::path& path)
{
    return platform::readFile(path);
}

void writeSaveFile(const std::filesystem::path& path, const Bytes& image)
{
    platform::writeFileAtomic(path, image);
}

namespace {

bool matchesAt(const Bytes& image, std::size_t i, const std::uint8_t* pattern, std::size_t n)
{
    // n is compared first because image.size() - n is unsigned and would wrap for a pattern longer
    // than the image.
    return n <= image.size() && i <= image.size() - n && std::memcmp(image.data() + i, pattern, n) == 0;
}

} // namespace

std::optional<std::size_t> findForward(const Bytes& image, const std::uint8_t* pattern, std::size_t n,
                                       std::size_t from, std::size_t last)
{
    if (n == 0 || n > image.size()) return std::nullopt;
    last = std::min(last, image.size() - n);
    for (std::size_t i = from; i <= last; ++i)
        if (matchesAt(image, i, pattern, n)) return i;
    return std::nullopt;
}

std::optional<std::size_t> findBackward(const Bytes& image, const std::uint8_t* pattern, std::size_t n,
                                        std::size_t from, std::size_t downTo)
{
    if (n == 0 || n > image.size()) return std::nullopt;
    from = std::min(from, image.size() - n);
    // The comparison uses i before the decrement, so downTo itself is still tried and a downTo of
    // 0 ends the loop.
    for (std::size_t i = from + 1; i-- > downTo;)
        if (matchesAt(image, i, pattern, n)) return i;
    return std::nullopt;
}

std::optional<std::size_t> findName(const Bytes& image, std::string_view nameBytes)
{
    if (nameBytes.empty()) return std::nullopt;
    return findForward(image, reinterpret_cast<const std::uint8_t*>(nameBytes.data()), nameBytes.size(),
                       0, image.size());
}

// The scans that look back from a name start one byte past it and stop before the first byte
// of the image, as the game's editors always have.
std::optional<std::size_t> findStatsBefore(const Bytes& image, std::size_t namePos)
{
    return findBackward(image, kStatsHeader.data(), kStatsHeader.size(), namePos + 1, 1);
}

std::optional<std::size_t> findHealthMarker(const Bytes& image, std::size_t p)
{
    if (p < 1) return std::nullopt;
    return findBackward(image, kHealthMarker.data(), kHealthMarker.size(), p, 1);
}

std::optional<std::size_t> findPattern(const Bytes& image, const Bytes& pattern)
{
    return findForward(image, pattern.data(), pattern.size(), 0, image.size());
}

std::optional<std::size_t> findMemberStats(const Bytes& image, std::size_t patternPos)
{
    return findForward(image, kStatsHeader.data(), kStatsHeader.size(), patternPos,
                       patternPos + kMemberWindow);
}

bool recordFits(const Bytes& image, std::size_t p)
{
    return p < image.size() && image.size() - p >= kRecordSpan;
}

std::optional<SchematicArray> findSchematicArray(const Bytes& image, std::size_t namePos)
{
    auto first = findBackward(image, kArrayBlock.data(), kArrayBlock.size(), namePos + 1, 1);
    if (!first || *first < 2) return std::nullopt;
    // Starting one below the first match keeps the same block from being found twice. The first
    // match must be at 2 or later to leave a place to look.
    auto second = findBackward(image, kArrayBlock.data(), kArrayBlock.size(), *first - 1, 1);
    if (!second) return std::nullopt;
    SchematicArray a;
    a.s = *second;
    std::size_t stored = a.s + 5 < image.size() ? image[a.s + 5] : 0;
    // Element i needs the bytes up to S+14+4i.
    std::size_t fits = image.size() > a.s + 14 ? (image.size() - (a.s + 14) - 1) / 4 + 1 : 0;
    // With S at 100 and an image of 123 bytes, (123 - 114 - 1) / 4 + 1 gives 3 fitting elements,
    // so a stored count of 10 becomes 3.
    a.count = std::min(stored, fits);
    return a;
}

// Joins two bytes, low one first: A0 0F gives 160 + 256 * 15 = 4000. An element at or past the
// count gives -1.
int schematicIdAt(const Bytes& image, const SchematicArray& array, std::size_t element)
{
    std::size_t lo = array.s + 13 + 4 * element;
    if (element >= array.count || lo + 1 >= image.size()) return -1;
    return image[lo] + 256 * image[lo + 1];
}

Bytes patternBytes(std::string_view hex)
{
    Bytes out;
    // Pairs are read while two digits remain, so an odd last digit is dropped.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

} // namespace voredit
