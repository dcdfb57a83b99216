// The companion table.
#include "vorlane-edit/core/Companions.h"

namespace voredit {

// Serves the fixed table of selectable companions and finds a row by the name shown. The table is
// built on the first call and does not change afterwards. A row's index is what companionIndex
// returns, so reordering rows changes the indexes callers see. The pattern column is text, which
// patternBytes can turn into the bytes that findPattern takes.
const std::array<Companion, kCompanionCount>& companions()
{
    // kCompanionCount fixes the size: a row too many does not compile, but a row too few leaves an
    // empty one at the end, which companionIndex would match to an empty name.
    static const std::array<Companion, kCompanionCount> table{{
        {"mnuitmArronax", "Arronax", 1, "Arronax", "3B07000002"},
        {"mnuitmChukka", "Chukka", 1, "Chukka", "0200000000120880"},
        {"mnuitmDante", "Dante", 1, "Dante", "F603000002"},
        {"mnuitmDog", "Dog", 1, "Dog", "600B000002"},
        {"mnuitmFranklin", "Franklin Payne", 1, "Franklin Payne", "4107000002"},
        {"mnuitmGar", "Gar", 1, "Gar", "0200000000120480"},
        {"mnuitmGeoffrey", "Geoffrey Tarellond-Ashe", 1, "Geoffrey Tarellond-Ashe", "4607000002"},
        {"mnuitmGorgoth", "Gorgoth", 1, "Gorgoth", "B40B000002"},
        {"mnuitmJayna", "Jayna Stiles", 1, "Jayna Stiles", "490B000002"},
        {"mnuitmJormund", "Jormund", 1, "Jormund", "5008000002"},
        {"mnuitmKraka", "Kraka-Tur", 1, "Kraka-Tur", "B50B000002"},
        {"mnuitmLoghaire", "Loghaire ThunderStone", 1, "Loghaire Thunderstone", "2E07000002"},
        {"mnuitMagnus", "Magnus", 1, "Magnus", "0200000000120484"},
        {"mnuitmPerriman", "Perriman Smythe", 2, "Perriman Smythe", "3808000002"},
        {"mnuitmRaven", "Raven", 2, "Raven", "5607000002"},
        {"mnuitmSebastion", "Sebastion", 2, "Sebastion", "160B000000000000000000000000000002000000003208"},
        {"mnuitmSogg", "Sogg Mead Mug", 2, "Sogg Mead Mug", "0200000000020080"},
        {"mnuitmBane", "The Bane of Kree", 2, "The Bane of Kree", "060C000002"},
        {"mnuitmThorvald", "Thorvald Two Stones", 2, "Thorvald Two Stones", "950A000002"},
        {"mnuitmTollo", "Tollo Underhill", 2, "Tollo Underhill", "D807000002"},
        {"mnuitmTorian", "Torian Kel", 2, "Torian Kel", "3507000002"},
        {"mnuitmvirgil", "Virgil", 2, "Virgil", "0200000000320888"},
        {"mnuitmVollinger", "Vollinger", 2, "Vollinger", "0200000000920C"},
        {"mnuitmWaromon", "Waromon", 2, "Waromon", "3908000002"},
        {"mnuitmWeldo", "Weldo Rubin", 2, "Weldo Rubin", "4B08000002"},
        {"mnuitmzan", "Z'an Al'urin", 2, "Z'an Al'urin", "0200000000320080"},
        {"mnuitmzenvirgil", "Zen-Virgil", 2, "Zen-Virgil", "3C07000002"},
    }};
    return table;
}

// Compares the name column and not the caption, which differs in case for Loghaire. Dog gives 3
// and Zen-Virgil 26.
int companionIndex(std::string_view name)
{
    const auto& t = companions();
    for (int i = 0; i < kCompanionCount; ++i)
        if (t[i].name == name) return i;
    return -1;
}

} // namespace voredit
