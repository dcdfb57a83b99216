// The background table.
#include "vorlane-edit/core/Backgrounds.h"

#include <map>
#include <string>

namespace voredit {

// Holds two fixed tables, one from background id to name and statistic shifts, the other from
// companion name to shifts, with a lookup for each. A table is built on the first call that needs
// it and stays unchanged until the program ends, so the references and pointers handed out can be
// kept. Both lookups answer an unknown key with a null pointer, which is different from a known
// key whose shift list is empty. No shift is applied here; callers get the data and do the
// arithmetic.
const std::vector<BackgroundRow>& backgroundTable()
{
    // A row gives id, name and shifts, and soldSoul stays false unless a fourth value is given, as
    // 0x155 does. The ids have gaps, such as 0x58 and 0x72 to 0xB2, so an id is not an index into
    // the vector. A statistic missing from a row has no shift: 0x5A moves Perception by 1 and
    // leaves the other seven alone.
    static const std::vector<BackgroundRow> table{
        {0x56, "No Background", {}},
        {0x57, "Raised by Snakehandlers", {{Beauty, -1}}},
        {0x59, "Raised by Elves", {}},
        {0x5A, "Raised by Monks", {{Perception, 1}}},
        {0x5B, "Child of Hero", {}},
        {0x5C, "Inheritance", {{Willpower, -1}}},
        {0x5D, "Floppish Elf", {{Dexterity, -1}}},
        {0x5E, "Clanless Dwarf", {}},
        {0x5F, "Disenfranchised Gnome", {{Strength, 1}}},
        {0x60, "Halfling Orphan", {{Intelligence, -1}}},
        {0x61, "Special Person", {{Intelligence, -2}}},
        {0x62, "Professional Knife Thrower", {{Perception, -1}}},
        {0x63, "Apprentice to a Shopkeeper", {{Dexterity, -1}}},
        {0x64, "Sent to Charm School", {}},
        {0x65, "Born Under a Sign", {}},
        {0x66, "Extreme Personality", {}},
        {0x67, "Atelier Escapee", {{Strength, 1}}},
        {0x68, "Freed Bodyguard", {{Intelligence, -1}}},
        {0x69, "Bookworm", {{Intelligence, 1}, {Perception, -1}}},
        {0x6A, "Bully", {{Strength, 1}, {Intelligence, -1}}},
        {0x6B, "Wild Half-Ogre", {{Willpower, 1}, {Charisma, -1}}},
        {0x6C, "Rare Half-Ogre Birth", {{Strength, -1}, {Constitution, -1}, {Intelligence, 2}}},
        {0x6D, "Suppressed Orcish Looks", {{Beauty, 2}, {Charisma, -2}}},
        {0x6E, "Elven Blood", {}},
        {0x6F, "Hyperactive", {{Dexterity, 1}, {Charisma, -1}}},
        {0x70, "Army Training", {{Strength, 1}, {Dexterity, -1}}},
        {0x71, "Tough Hide", {{Beauty, -1}}},
        {0xB3, "Sheltered Childhood", {{Strength, -6}, {Intelligence, 2}, {Perception, 1}, {Willpower, 2}}},
        {0xB4, "Troll Offspring",
         {{Strength, 2}, {Constitution, 2}, {Dexterity, 1}, {Beauty, -4}, {Charisma, -4}}},
        {0xB5, "Runaway with the Circus",
         {{Strength, 6}, {Intelligence, -2}, {Willpower, -3}, {Perception, -1}}},
        {0xB6, "Raised in the Pits", {{Strength, 2}, {Dexterity, 2}, {Intelligence, -6}}},
        {0xB7, "Feral Child", {{Dexterity, 3}, {Intelligence, -6}}},
        {0xB8, "Sickly", {{Strength, -2}, {Constitution, -4}, {Dexterity, -1}, {Intelligence, 6}}},
        {0xB9, "Beat with an Ugly Stick", {{Beauty, -6}, {Strength, 2}, {Dexterity, 2}}},
        {0xBA, "Ladies Man", {{Constitution, -2}, {Strength, -2}, {Beauty, 6}, {Dexterity, -2}}},
        {0xBB, "Debutante", {{Charisma, 3}, {Strength, -1}, {Beauty, 3}, {Dexterity, -1}}},
        // The row also raises Perception by 2; shown and kept as one shift so that a later
        // change of Perception or Constitution shows what the sheet showed before.
        {0xBC, "Raised by Orcs", {{Strength, 1}, {Charisma, -6}, {Perception, 2}}},
        {0xBD, "Charlatan's Protege", {{Strength, -2}, {Constitution, -2}, {Charisma, 6}}},
        {0x148, "Educator", {}},
        {0x149, "Supermodel", {{Strength, -2}, {Beauty, 6}, {Intelligence, -4}}},
        {0x14F, "Escaped Lunatic", {}},
        // Intelligence -2 as shown on the sheet, kept as the same shift for later changes.
        {0x150, "Idiot Savant", {{Strength, -1}, {Constitution, -1}, {Dexterity, -2}, {Willpower, -2},
                                 {Intelligence, -2}}},
        {0x151, "Tomboy", {{Strength, 1}, {Constitution, -1}}},
        {0x152, "Barbarian", {{Strength, 2}, {Constitution, 1}, {Intelligence, -1}, {Charisma, -2}}},
        {0x153, "Nietzsche Poster Child", {}},
        {0x154, "Dark Elf Follower", {{Willpower, 2}, {Charisma, -2}}},
        {0x155, "Sold your Soul", {}, true},
        {0x156, "Mage/Bandit/Agoraphobic/NSight", {}},
        {0x157, "Hydrophobic", {{Perception, 2}}},
        {0x158, "Afraid of the Dark", {}},
        {0x159, "Magick Allergy", {}},
        {0x15A, "Arsonist", {{Strength, -1}, {Constitution, -1}}},
        {0x15B, "Technophobia", {{Strength, 1}, {Constitution, 1}}},
        {0x15C, "Only Child", {{Willpower, 6}, {Charisma, -4}}},
        {0x15D, "Frankenstein Monster", {{Strength, 4}, {Constitution, 4}, {Dexterity, -6}}},
        {0x15E, "Bride of Frankenstein", {{Constitution, 4}, {Beauty, 4}, {Dexterity, -4}}},
        {0x15F, "Mad Doctor", {{Beauty, -1}, {Constitution, -3}, {Dexterity, -2}, {Charisma, -1},
                               {Intelligence, 2}, {Perception, 2}}},
        {0x160, "Miracle Operation", {{Strength, -3}, {Constitution, -5}, {Dexterity, -3}, {Charisma, 3},
                                      {Intelligence, 3}, {Perception, 5}}},
    };
    return table;
}

// Scans the table by id and returns a pointer to the static row, which the caller must not free.
// For 0x58, which has no row, the scan runs to the end and the result is null, while 0x56 gives a
// row with an empty shift list.
const BackgroundRow* findBackground(int id)
{
    // The reference matters: a copy of the row would die at the end of the loop step and leave the
    // returned address dangling.
    for (const auto& row : backgroundTable())
        if (row.id == id) return &row;
    return nullptr;
}

// Matches the whole name, including case, against the map keys. These follow the name column of
// companions(), so Loghaire Thunderstone is found and the menu caption Loghaire ThunderStone is
// not.
const std::vector<Shift>* companionShifts(std::string_view name)
{
    // The lambda fills the map once, before it becomes const. std::less<> lets find compare a
    // string_view with the std::string keys without building a temporary string.
    static const std::map<std::string, std::vector<Shift>, std::less<>> rows = [] {
        std::map<std::string, std::vector<Shift>, std::less<>> m;
        // Lists used by several names are copied into each entry, so Zen-Virgil and Dante each own
        // the same three shifts of 2.
        const std::vector<Shift> strInt{{Strength, 1}, {Intelligence, -1}};
        const std::vector<Shift> sages{{Intelligence, 2}, {Willpower, 2}, {Charisma, 2}};
        const std::vector<Shift> fair{{Strength, -1}, {Beauty, 1}};
        m["Raven"] = {{Strength, -2}, {Constitution, 1}, {Beauty, 1}};
        for (const char* n : {"Vollinger", "Kraka-Tur", "Weldo Rubin", "Arronax"}) m[n] = strInt;
        m["Chukka"] = {{Strength, 1}, {Intelligence, 4}};
        m["Jayna Stiles"] = {{Strength, 1}, {Constitution, 1}, {Intelligence, -1}};
        for (const char* n : {"Zen-Virgil", "Dante"}) m[n] = sages;
        for (const char* n : {"Torian Kel", "Franklin Payne", "Loghaire Thunderstone"}) m[n] = fair;
        m["Thorvald Two Stones"] = {{Strength, 2}, {Constitution, 2}, {Dexterity, 1}, {Beauty, -2}, {Charisma, -1}};
        m["The Bane of Kree"] = {{Beauty, -2}, {Constitution, 2}, {Dexterity, 1}, {Charisma, -1}};
        m["Tollo Underhill"] = {{Dexterity, -2}, {Intelligence, 1}, {Perception, 2}};
        m["Gorgoth"] = {{Intelligence, -1}};
        // These companions have no shifts but still need an entry: Virgil must give a pointer to
        // an empty list, since a null result means the name is no companion.
        for (const char* n : {"Virgil", "Sogg Mead Mug", "Magnus", "Z'an Al'urin", "Jormund", "Perriman Smythe",
                              "Gar", "Dog", "Geoffrey Tarellond-Ashe", "Waromon", "Sebastion"})
            m[n] = {};
        return m;
    }();
    auto it = rows.find(name);
    return it == rows.end() ? nullptr : &it->second;
}

} // namespace voredit
