// Synthetic save files.
#include "tests/vorlane-edit/save_builder.h"

#include <fstream>
#include <iterator>

namespace voredit_test {

namespace {
// Appends blocks to one growing byte vector, so the order of calls is the order in the file, and
// reports in Placed where the parts landed. A main character is a schematic block, an optional
// health marker, the record and then the name, which suits a search running back from the name; a
// companion has its pattern first and the record after it. Record bytes that no recipe field
// covers stay zero.
constexpr std::size_t kRecordBytes = 407;
// Offsets from the start of the record, in the order of the recipe's stats; they do not simply
// ascend, as index 1 is at 21 and index 2 at 17.
const std::array<std::size_t, 8> kStatPlaces{13, 21, 17, 25, 29, 33, 37, 41};
}

void SaveBuilder::appendHealthMarker(int adjustment, Placed& placed)
{
    std::size_t h = bytes.size();
    bytes.push_back(0x30);
    bytes.push_back(0x60);
    filler(14, 0x00);
    bytes[h + 12] = static_cast<std::uint8_t>(adjustment);
    placed.health = h + 12;
}

void SaveBuilder::appendRecord(const CharRecipe& recipe, Placed& placed)
{
    placed.p = bytes.size();
    filler(kRecordBytes, 0x00);
    writeRecord(placed.p, recipe);
}

// Writes by index up to p + 406, so all 407 bytes from p must exist already.
void SaveBuilder::writeRecord(std::size_t p, const CharRecipe& s)
{
    const std::uint8_t header[6] = {0x01, 0x04, 0x00, 0x00, 0x00, 0x1C};
    for (int i = 0; i < 6; ++i) bytes[p + i] = header[i];
    auto put = [&](std::size_t at, int v) { bytes[p + at] = static_cast<std::uint8_t>(v); };
    for (int k = 0; k < 8; ++k) put(kStatPlaces[k], s.stats[k]);
    put(81, s.level);
    // The unsigned copy gives the two's complement bits for shifting, low byte first: -450 is
    // 0xFFFFFE3E and is stored as 3E FE FF FF.
    auto raw = static_cast<std::uint32_t>(s.alignmentRaw);
    for (int i = 0; i < 4; ++i) put(89 + i, static_cast<int>((raw >> (8 * i)) & 0xFF));
    put(93, s.fate);
    put(97, s.characterPoints);
    put(101, s.magick);
    put(105, s.tech);
    put(113, s.age);
    put(117, s.gender);
    put(121, s.race);
    // The skills lie in two runs: 0 to 11 at offsets 150 to 194, and 12 to 15 at 223 to 235.
    for (int k = 0; k < 16; ++k) put(k < 12 ? 150 + 4 * k : 223 + 4 * (k - 12), s.skills[k]);
    for (int k = 0; k < 16; ++k) put(264 + 4 * k, s.colleges[k]);
    for (int k = 0; k < 8; ++k) put(332 + 4 * k, s.disciplines[k]);
    put(376, s.fatigueAdjustment);
    put(401, s.backgroundMale & 0xFF);
    put(402, s.backgroundMale >> 8);
    put(405, s.backgroundFemale & 0xFF);
    put(406, s.backgroundFemale >> 8);
}

Placed SaveBuilder::mainCharacter(const std::string& name, const CharRecipe& recipe, const std::vector<int>& schematics)
{
    Placed placed;
    placed.s = bytes.size();
    bytes.insert(bytes.end(), {0x01, 0x04, 0x00, 0x00, 0x00});
    bytes.push_back(static_cast<std::uint8_t>(schematics.size()));
    filler(7, 0x00);
    for (int id : schematics) {
        bytes.push_back(static_cast<std::uint8_t>(id & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(id >> 8));
        filler(2, 0x00);
    }
    filler(8);
    if (recipe.healthMarker) appendHealthMarker(recipe.healthAdjustment, placed);
    filler(4);
    appendRecord(recipe, placed);
    filler(16);
    placed.name = bytes.size();
    bytes.insert(bytes.end(), name.begin(), name.end());
    filler(16);
    return placed;
}

Placed SaveBuilder::companion(const std::string& patternHex, const CharRecipe& recipe, std::size_t gap)
{
    Placed placed;
    filler(8);
    if (recipe.healthMarker) appendHealthMarker(recipe.healthAdjustment, placed);
    filler(4);
    placed.name = bytes.size();
    for (std::size_t i = 0; i + 1 < patternHex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(patternHex.substr(i, 2), nullptr, 16)));
    std::size_t patternLength = bytes.size() - placed.name;
    // The gap includes the pattern: 60 with a five-byte pattern adds 55 zeros, and a gap no longer
    // than the pattern puts the record right behind it.
    if (gap > patternLength) filler(gap - patternLength, 0x00);
    appendRecord(recipe, placed);
    filler(16);
    return placed;
}

void SaveBuilder::save(const std::filesystem::path& path) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::size_t> diff(const Bytes& a, const Bytes& b)
{
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) out.push_back(i);
    return out;
}

Bytes readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reading through the stream buffer keeps bytes that formatted input would skip as white
    // space; a file that cannot be opened gives an empty result.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace voredit_test
