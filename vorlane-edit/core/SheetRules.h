// The rules of the character sheet: races with their age ranges and statistic modifiers, the
// health and fatigue formulas, and the magick/tech meter.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "vorlane-edit/core/SaveImage.h"

namespace voredit {

struct RaceInfo {
    const char* name;
    int ageMin;
    int ageMax;
    int ageOffset;                          // shown age = stored age + offset
    std::array<int, kStatCount> loadMods;   // applied when a character is shown
    std::array<int, kStatCount> changeMods; // applied when a statistic is changed
};

inline constexpr int kRaceCount = 10;
const std::array<RaceInfo, kRaceCount>& raceTable();
// The race of a race byte; nothing above 9.
const RaceInfo* raceInfo(int race);

// 2 x Strength (or Constitution) + Willpower + 6 + 2 x (level - 1), from the modified values.
int baseHealth(int modStrength, int modWillpower, int level);
int baseFatigue(int modConstitution, int modWillpower, int level);
// The count of 4-point steps in a difference, rounded to the nearest with halves to the even one.
int quarterSteps(int difference);

struct MeterEntry {
    std::string text;
    int magick;
    int tech;
};
// The 46 entries of the magick/tech meter in list order.
const std::vector<MeterEntry>& magicTechMeter();
// The entry shown for the two point bytes; nothing for a pair the meter does not hold.
std::optional<int> meterIndex(int magick, int tech);

} // namespace voredit
