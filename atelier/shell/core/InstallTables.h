// Where install puts the project's files in the game (message files, prototypes, art, scripts,
// dialogs, portraits) and the number limits it patches into the game executable and the world
// editor. The package builder uses the same tables with the package's "content\" as game folder.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace atelier {

// A working message file of "Conf\" and where it goes below the game folder; `packing` is its
// place below the packing folder "Pack\Current\" (nullptr when it is not packed).
struct MesInstallRow {
    const char* working;
    const char* destination;
    const char* packing;
};

// The three description files come first: they also go into the packing folder.
inline constexpr std::size_t kDescriptionMesRows = 3;
inline constexpr std::array<MesInstallRow, 13> kInstalledMesFiles{{
    {"gamedesc.mes", "data\\mes\\gamedesc.mes", "mes\\gamedesc.mes"},
    {"gameitemeffect.mes", "data\\mes\\gameitemeffect.mes", "mes\\gameitemeffect.mes"},
    {"gameoname.mes", "data\\oemes\\gameoname.mes", "oemes\\gameoname.mes"},
    {"InvenSource.mes", "data\\rules\\InvenSource.mes", nullptr},
    {"schematic.mes", "data\\rules\\schematic.mes", nullptr},
    {"schematic_text.mes", "data\\mes\\schematic_text.mes", nullptr},
    {"interface.mes", "data\\art\\interface\\interface.mes", nullptr},
    {"item_inven.mes", "data\\art\\item\\item_inven.mes", nullptr},
    {"item_ground.mes", "data\\art\\item\\item_ground.mes", nullptr},
    {"item_paper.mes", "data\\art\\item\\item_paper.mes", nullptr},
    {"gameback.mes", "data\\mes\\gameback.mes", nullptr},
    {"backgrnd2.mes", "data\\rules\\backgrnd.mes", nullptr},
    {"effect.mes", "data\\rules\\effect.mes", nullptr},
}};

// Files copied by mask: a folder below the project folder, a mask, a folder below the game folder.
struct MaskInstallRow {
    const char* sourceFolder;
    const char* mask;
    const char* destination;
};

inline constexpr std::array<MaskInstallRow, 4> kInstalledPrototypes{{
    {"Weapons", "*.pro", "data\\proto"},
    {"Armors", "*.pro", "data\\proto"},
    {"Schematics", "*.pro", "data\\proto"},
    {"Items", "*.pro", "data\\proto"},
}};

// Art, scripts, dialogs, the imported replacement prototypes and the portraits, in install's order.
inline constexpr std::array<MaskInstallRow, 7> kInstalledOtherFiles{{
    {"Pack\\Current\\art\\item", "*.art", "data\\art\\item"},
    {"Pack\\Current\\art\\interface", "*.art", "data\\art\\interface"},
    {"Scr", "*.scr", "data\\scr"},
    {"Dlg", "*.dlg", "data\\dlg"},
    {"EditedGameProtos", "*.pro", "data\\proto"},
    {"Portraits", "*.bmp", "data\\portrait"},
    {"Portraits", "*.mes", "data\\portrait"},
}};

// Every folder install and the package builder copy into, parents first.
inline constexpr std::array<const char*, 12> kDataFolders{{
    "data", "data\\proto", "data\\rules", "data\\oemes", "data\\mes", "data\\art", "data\\art\\item",
    "data\\art\\interface", "data\\scr", "data\\dlg", "data\\portrait", "modules",
}};

// What restore deletes below the game folder, in its order.
inline constexpr std::array<const char*, 13> kRestoreDeleteMasks{{
    "modules\\Vorlane.PATCH6", "data\\rules\\*.mes", "data\\mes\\*.mes", "data\\art\\item\\*.mes",
    "data\\art\\interface\\*.mes", "data\\art\\item\\*.art", "data\\art\\interface\\*.art",
    "data\\proto\\*.pro", "data\\scr\\*.scr", "data\\dlg\\*.dlg", "data\\oemes\\*.mes",
    "data\\portrait\\*.bmp", "data\\portrait\\*.mes",
}};

// One value written into an executable: a 32-bit little-endian word, or a single byte.
struct ExePatch {
    std::uint32_t offset;
    std::uint32_t value;
    int width;  // 4 or 1
    bool operator==(const ExePatch&) const = default;
};

// A number limit: its offsets in the game executable and the world editor, and the value
// restore puts back.
struct LimitPatchPoint {
    const char* limit;
    std::uint32_t gameOffset;
    std::uint32_t editorOffset;
    std::uint32_t restoreValue;
};

inline constexpr LimitPatchPoint kWeaponsLimit{"weapons", 0x1B3860, 0x17819C, 6179};
inline constexpr LimitPatchPoint kArmorLimit{"armor", 0x1B3868, 0x1781A4, 8293};
inline constexpr LimitPatchPoint kItemsLimit{"items", 0x1B3870, 0x1781AC, 10145};
inline constexpr LimitPatchPoint kSchematicsLimit{"schematics", 0x1B3880, 0x1781BC, 14130};

// The seven copies of the effect count in the game executable (not evenly spaced).
inline constexpr std::array<std::uint32_t, 7> kEffectCountOffsets{
    {0xE9A10, 0xE9A1C, 0xE9A2D, 0xE9A3E, 0xE9A4F, 0xE9A60, 0xE9AAC}};

// The byte restore writes into both executables, and where.
inline constexpr std::uint8_t kRestoreByte = 0x81;
inline constexpr std::uint32_t kRestoreByteGameOffset = 0x68660;
inline constexpr std::uint32_t kRestoreByteEditorOffset = 0x1DF00;

// The patches of install and restore, in the order they are listed for each executable. The
// install values follow from ProtoRanges (last number − 19) and EffectCount.
std::vector<ExePatch> gameInstallPatches();
std::vector<ExePatch> editorInstallPatches();
std::vector<ExePatch> gameRestorePatches();
std::vector<ExePatch> editorRestorePatches();

} // namespace atelier
