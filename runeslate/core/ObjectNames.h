// The objects a statement can name, in the order of the script view's object list.
#pragma once

#include <array>

namespace runeslate {

// A fixed table of display names in alphabetical order, indexed from 0 ("Any Container in
// Vicinity") to 23 ("Triggerer"). Inserting a name shifts the index of those after it, and the
// size must change along with the list: too many names fail to compile, too few leave null
// pointers at the end.
inline constexpr std::array<const char*, 24> kObjectNames = {
    "Any Container in Vicinity",
    "Any Follower (single player)",
    "Any Item in Vicinity",
    "Any Portal in Vicinity",
    "Any Scenery in Vicinity",
    "Anyone in Group (PC and NPC, single player)",
    "Anyone in Party (PC only, multiplayer)",
    "Anyone in Team (PC and NPC, multiplayer)",
    "Anyone in Vicinity",
    "Attachee",
    "Current Looped Object",
    "Every Container in Vicinity",
    "Every Follower (single player)",
    "Every Item in Vicinity",
    "Every Portal in Vicinity",
    "Every Scenery in Vicinity",
    "Everyone in Group (PC and NPC, single player)",
    "Everyone in Party (PC only, multiplayer)",
    "Everyone in Team (PC and NPC, multiplayer)",
    "Everyone in Vicinity",
    "Extra Object",
    "Local Object",
    "Player",
    "Triggerer",
};

} // namespace runeslate
