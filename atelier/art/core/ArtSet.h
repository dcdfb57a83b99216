// Art sets of armor, weapons, items and schematics: saving a set into a numbered art slot (art
// files into the packing folder, art-name entries, preview pictures and, for armor and weapons,
// a graphic scheme) and deleting one. The forms that drive them ask their questions and show
// the result this code returns.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "atelier/art/core/GraphicScheme.h"

namespace art {

enum class ArtSetKind { Armor, Weapon, Item, Schematic };

struct SlotRange {
    std::int32_t first;
    std::int32_t last;
};
// The art slots of a kind (armor: chest, shield, helmet, gloves, boots, ring, medallion).
const std::vector<SlotRange>& artSetSlots(ArtSetKind kind);
bool isArtSetSlot(ArtSetKind kind, std::int32_t slot);

// One view of a set. Armor and weapons: ground, inventory, paper doll; items: ground, inventory;
// schematics: the drawing.
struct ArtSetView {
    bool useGameArt = false;          // take a game art instead of new files (not for schematics)
    std::filesystem::path picture;    // the BMP preview
    std::filesystem::path artFile;    // the ".art" file
    std::string gameArtName;          // the game art's name without ".art"
};

struct ArtSetRequest {
    ArtSetKind kind = ArtSetKind::Armor;
    std::int32_t slot = 0;
    std::string setName;              // armor and weapons only
    std::vector<ArtSetView> views;
    ArtSkin skin;                     // armor and weapons: the current skin
    std::string slotLine;             // the slot list's selected line
};

enum class ArtSetIcon { Information, Warning, Error };

struct ArtSetResult {
    bool ok = false;
    std::string caption;
    std::string message;
    ArtSetIcon icon = ArtSetIcon::Information;
    std::string slotLine;             // the slot list's line afterwards (unchanged on failure)
};

// Saves the set; everything is checked (slot, views, names, the entries of every list, the
// skin's range) before the first file is written. The set name is Windows-1252 text; a chosen art
// file whose name the game's code page cannot hold is refused with platform::UnrepresentableText.
ArtSetResult SaveArtSet(const ArtSetRequest& request);

// The question the slot list asks before deleting.
std::string deleteArtSetQuestion(ArtSetKind kind);
// Deletes the set in the slot: schemes (armor, weapons), art-name entries back to the
// placeholder and art files that no other entry still names (weapons, items, schematics).
ArtSetResult DeleteArtSet(ArtSetKind kind, std::int32_t slot, const std::string& slotLine);

} // namespace art
