// Race table, formulas and the magick/tech meter.
#include "vorlane-edit/core/SheetRules.h"

namespace voredit {

// Columns in sheet order: Strength, Constitution, Dexterity, Beauty, Intelligence, Perception,
// Willpower, Charisma. The modifiers applied on a change differ from those shown on load for
// Dark Elf and Ogre; each applies at its own time.
const std::array<RaceInfo, kRaceCount>& raceTable()
{
    static const std::array<RaceInfo, kRaceCount> table{{
        {"Human", 20, 40, 0, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"Dwarf", 100, 120, 80, {1, 1, -1, 0, 0, 0, 0, -1}, {1, 1, -1, 0, 0, 0, 0, -1}},
        {"Elf", 200, 220, 180, {-1, -2, 1, 1, 0, 0, 1, 0}, {-1, -2, 1, 1, 0, 0, 1, 0}},
        {"Half-Elf", 35, 55, 15, {0, -1, 1, 1, 0, 0, 0, 0}, {0, -1, 1, 1, 0, 0, 0, 0}},
        {"Gnome", 90, 110, 70, {0, -2, 0, 0, 0, 0, 2, 0}, {0, -2, 0, 0, 0, 0, 2, 0}},
        {"Halfling", 50, 70, 30, {-3, 0, 2, 0, 0, 0, 0, 0}, {-3, 0, 2, 0, 0, 0, 0, 0}},
        {"Half Orc", 20, 40, 0, {1, 1, 0, -2, 0, 0, 0, -2}, {1, 1, 0, -2, 0, 0, 0, -2}},
        {"Half Ogre", 20, 40, 0, {4, 0, 0, -1, -4, 0, 0, 0}, {4, 0, 0, -1, -4, 0, 0, 0}},
        {"Dark Elf", 200, 220, 180, {0, 0, 1, 1, 0, 0, 0, 0}, {-2, 2, 1, 1, 4, 0, 0, 0}},
        {"Ogre", 40, 60, 20, {6, 0, 0, -6, -6, 0, 0, 0}, {7, 0, 0, -6, -2, 0, 0, 0}},
    }};
    return table;
}

const RaceInfo* raceInfo(int race)
{
    if (race < 0 || race >= kRaceCount) return nullptr;
    return &raceTable()[race];
}

int baseHealth(int modStrength, int modWillpower, int level)
{
    return 2 * modStrength + modWillpower + 6 + 2 * (level - 1);
}

int baseFatigue(int modConstitution, int modWillpower, int level)
{
    return 2 * modConstitution + modWillpower + 6 + 2 * (level - 1);
}

int quarterSteps(int difference)
{
    // Floor division, then round the remainder of 0..3 quarters: 2 is a half and goes to even.
    int q = difference / 4;
    int r = difference % 4;
    if (r < 0) {
        r += 4;
        --q;
    }
    if (r > 2 || (r == 2 && q % 2 != 0)) ++q;
    return q;
}

const std::vector<MeterEntry>& magicTechMeter()
{
    static const std::vector<MeterEntry> meter = [] {
        std::vector<MeterEntry> m;
        for (int k = 24; k >= 1; --k) m.push_back({"Magick " + std::to_string(5 * k), k, 0});
        m.push_back({"Magick/Tech 0", 0, 0});
        // 5.5 x t, integer part: 11 x t / 2 in whole numbers.
        for (int t = 1; t <= 21; ++t) m.push_back({"Tech " + std::to_string(11 * t / 2), 0, t});
        return m;
    }();
    return meter;
}

std::optional<int> meterIndex(int magick, int tech)
{
    const auto& m = magicTechMeter();
    for (std::size_t i = 0; i < m.size(); ++i)
        if (m[i].magick == magick && m[i].tech == tech) return static_cast<int>(i);
    return std::nullopt;
}

} // namespace voredit
