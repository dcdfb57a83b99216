// Synthetic save files for the Vorlane Edit tests: filler bytes around character records laid
// out the way the editor finds them (schematic block, health marker, statistics header, record,
// name; or a companion's pattern followed by its record).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Bytes.h"

namespace voredit_test {

using platform::Bytes;

struct CharRecipe {
    // In sheet order: Strength, Constitution, Dexterity, Beauty, Intelligence, Perception,
    // Willpower, Charisma.
    std::array<int, 8> stats{8, 8, 8, 8, 8, 8, 9, 8};
    int level = 1;
    int fate = 0;
    int characterPoints = 0;
    int magick = 0;
    int tech = 0;
    int age = 10;  // stored age (shown age minus the race's offset)
    int gender = 1;
    int race = 0;
    std::int32_t alignmentRaw = 0;
    std::array<int, 16> skills{};       // rows 1..16 (12 skills, then 4 tech skills)
    std::array<int, 16> colleges{};
    std::array<int, 8> disciplines{};
    int fatigueAdjustment = 0;
    int healthAdjustment = 0;
    bool healthMarker = true;
    int backgroundMale = 0x56;
    int backgroundFemale = 0x56;
};

struct Placed {
    std::size_t p = 0;       // statistics header
    std::size_t health = 0;  // health adjustment byte (when a marker was written)
    std::size_t s = 0;       // schematic block (main character)
    std::size_t name = 0;    // name (main character) or pattern (companion)
};

class SaveBuilder {
public:
    Bytes bytes;

    void filler(std::size_t n, std::uint8_t value = 0xAA) { bytes.insert(bytes.end(), n, value); }
    // Schematic block, spare bytes, health marker, record, then the name.
    Placed mainCharacter(const std::string& name, const CharRecipe& recipe, const std::vector<int>& schematics = {});
    // A companion's pattern (hex text), its record's header `gap` bytes after the pattern's start.
    Placed companion(const std::string& patternHex, const CharRecipe& recipe, std::size_t gap = 20);
    // Writes the record fields of a header at p (the record must already be in `bytes`).
    void writeRecord(std::size_t p, const CharRecipe& recipe);
    void appendHealthMarker(int adjustment, Placed& placed);
    void appendRecord(const CharRecipe& recipe, Placed& placed);

    void save(const std::filesystem::path& path) const;
};

// The positions at which two images differ (images of the same length).
std::vector<std::size_t> diff(const Bytes& a, const Bytes& b);
Bytes readBytes(const std::filesystem::path& path);

} // namespace voredit_test
