// What the art-set editors show: the skin list of the armor and weapon editors, the game-art
// lists of every view, the preview of a chosen game art, and the slot lists with the slot that
// each of their lines names.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "atelier/art/core/ArtSet.h"
#include "atelier/art/core/GraphicScheme.h"

namespace art {

// The views of an editor, in their order (schematic editor: Ground stands for its one drawing).
enum class ArtView { Ground = 0, Inventory = 1, PaperDoll = 2 };

// A skin scheme as the skin list holds it: the file as listed (its name kept as its bytes, from
// the listing to the file call) and its name without ".gart" in the file-name encoding, for
// showing through platform::fromFileName.
struct SkinScheme {
    std::filesystem::path file;
    std::string name;
};
// The skin schemes of the armor editor ("Conf\GraphicSchemes\", 8000 to 8600) or the weapon
// editor ("Conf\GraphicSchemes\Weapon\", 6000 to 6300): for each number, the last scheme whose
// name begins with it. The folder is listed once.
std::vector<SkinScheme> skinList(ArtSetKind kind);

// The game arts each view offers, taken from the art-name lists over the kind's art numbers.
struct GameArtLists {
    std::vector<std::string> ground;
    std::vector<std::string> inventory;
    std::vector<std::string> paperDoll;  // armor and weapons only
};
GameArtLists gameArtLists(ArtSetKind kind);

// The preview picture of a game art in a view ("Conf\Pics\Ground\" or "Conf\Pics\Inventory\",
// the name and "_0_0_0.bmp"); empty when the name cannot be a file name of that folder or the
// folder has no such picture.
std::filesystem::path gameArtPreview(ArtView view, const std::string& name);

// The slot list of a kind: its group caption and one line per slot, in slot order.
struct SlotListContent {
    std::string caption;
    std::vector<std::string> lines;
};
// The armor slots that the skin's inventory pair selects, with their caption.
struct ArmorSlotGroup {
    const char* caption;
    SlotRange range;
};
ArmorSlotGroup armorSlotGroup(const ArtSkin& skin);
// `skin` matters for armor only.
SlotListContent slotListContent(ArtSetKind kind, const ArtSkin& skin);
// The slot written at the start of a slot-list line (four digits for armor and items, three
// for weapons and schematics); nothing when they are not a number.
std::optional<std::int32_t> slotOfLine(ArtSetKind kind, std::string_view line);

} // namespace art
