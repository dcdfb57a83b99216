// Skill codec, point counters and schematic names.
#include "vorlane-edit/core/Skills.h"

#include <algorithm>

namespace voredit {

// Converts skill bytes to a level and rank and back, moves point counters, and maps schematic ids
// to names. decodeSkill accepts a byte only when it falls in one of the four rank bands, while
// storedSkill splits whatever byte it gets by its bits. The schematic list is built on first use
// and searched by schematicName and schematicId.
std::optional<SkillValue> decodeSkill(int byte)
{
    for (int r = 0; r < 4; ++r) {
        int level = byte - kRankCodes[r];
        // The "None" band starts at 0, the others at their code + 1.
        if (level >= (r == 0 ? 0 : 1) && level <= 5) return SkillValue{level, r};
    }
    return std::nullopt;
}

// Takes the low six bits as the level and the next two as the rank, with no range check: 0x43
// gives level 3, rank 1, and 0x3F gives level 63, rank 0.
SkillValue storedSkill(int byte)
{
    return SkillValue{byte & 0x3F, (byte >> 6) & 3};
}

int encodeSkill(int level, std::string_view rankText)
{
    for (int r = 0; r < 4; ++r)
        if (kRankNames[r] == rankText) return level + kRankCodes[r];
    // An unknown rank text adds no code, so the level goes back as given.
    return level;
}

int moveCounter(int counter, int delta)
{
    // A counter at 0 stays there even for a positive delta. Others stop at the ends: 250 + 10
    // gives 255 and 3 - 5 gives 0.
    if (delta != 0 && counter == 0) return 0;
    return std::clamp(counter + delta, 0, 255);
}

const std::vector<SchematicName>& schematicNames()
{
    static const std::vector<SchematicName> names = [] {
        std::vector<SchematicName> v;
        // Ids in a group rise by 10 in list order, as in Invigorator 4000, Reanimator 4010. A name
        // inserted in the middle would shift the ids of those after it.
        auto group = [&v](int first, std::initializer_list<std::string_view> list) {
            int id = first;
            for (auto n : list) {
                v.push_back({id, n});
                id += 10;
            }
        };
        group(4000, {"Invigorator", "Reanimator", "Clockwork Physician", "Miracle Cure"});
        group(4200, {"Mental Inhibitor", "Necromizer", "Fortifier", "Fuel", "Potion of Paralysis"});
        group(4400, {"Lemon and Potato Charges", "Charged Sword", "Flow Disruptor", "Tesla Gun", "Bellringer",
                     "Electro Armor"});
        group(4600, {"Pyrotechnic Bow", "Knock Out Gas", "Hallucination Grenade", "Electrocution Grenade",
                     "Grenade Launcher", "Time Bomb", "Concussion Grenade", "Paralysis Grenade",
                     "Mustard Gas Grenade", "Plastique", "Detonator", "Flame Thrower"});
        group(4800, {"Mechanized Gun", "Bronwyck's Gun", "Acid Gun", "Accelerator Gun", "Pyrotechnic Gun",
                     "Blade Launcher", "High Velocity Pistol", "Schreck's Multi-Barreled Pistol",
                     "Long Range Pistol", "Tranquilizer Gun", "Droch's Warbringer"});
        group(5000, {"Poison Arachnid", "Automaton", "Compound Bow", "Envenomed Bow", "Medical Arachnid",
                     "Illuminated Decoy", "Explosive Decoy", "Automaton Gunner", "Goggled Helmet",
                     "Machined Platemail"});
        group(5200, {"Wheel Clan Spectacles", "Envenomed Sword", "Envenomed Axe", "Miner's Helmet",
                     "Pyrotechnic Axe", "Rifled Cannon", "Mechanical Dagger", "Vedigrothian War Gauntlets",
                     "Iron Key"});
        group(5400, {"Elixir of Hypnotic Suggestion", "Brain Builder", "Muscle Maker", "Vivifier", "Bullets"});
        return v;
    }();
    return names;
}

std::optional<std::string_view> schematicName(int id)
{
    for (const auto& s : schematicNames())
        if (s.id == id) return s.name;
    return std::nullopt;
}

std::optional<int> schematicId(std::string_view name)
{
    for (const auto& s : schematicNames())
        if (s.name == name) return s.id;
    return std::nullopt;
}

} // namespace voredit
