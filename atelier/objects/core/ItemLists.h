// The lists of the item atelier and its item manager: spell rows from "Conf\SpellList.mes",
// inventory art rows from "Conf\item_inven.mes", and the rows of the item slots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "atelier/objects/core/SlotLists.h"

namespace atelier {

struct MesFileData;

// ---- spells ------------------------------------------------------------------------------------

// The row appended behind the spells; it stands for "no spell" (10000).
inline constexpr const char* kItemNoSpellRow = "NONE - [10000]";

// Every line holding both "// " and " -- " gives one row: its text between the first and the
// second " -- " ("// " removed), or the name in brackets when that text holds " [". The
// "NONE - [10000]" row follows the spells.
std::vector<std::string> itemSpellRows(const std::vector<std::string>& lines);
// (Rows and stored values: spellRowFor and spellForRow of SpellsAndDamage.h.)

// ---- inventory art -----------------------------------------------------------------------------

// "5000- Scroll", then for each key 4000..4199 and 9000..9200 with an entry in the art-name list:
// the key, "- " and the art's name (its first "i_" and its last four characters cut), leaving out
// a key whose name repeats the row before. `inven` may be null (no list file).
std::vector<std::string> itemArtRows(const MesFileData* inven);
// Entry `art` of the art-name list without its last four characters (the ".art"); empty when
// the entry is missing or its name would leave the preview folder.
std::string inventoryArtBaseName(const MesFileData* inven, int art);
// The first "i_" of a name removed.
std::string withoutInventoryPrefix(std::string name);
// The art key in front of an art row ("4010- potion" gives 4010); -1 when there is none.
int artKeyOfRow(const std::string& row);

// ---- item slots --------------------------------------------------------------------------------

// "010165" for 10165.
std::string slotDigits(std::int32_t number);
// The rows of the item manager for the numbers first..last: a used slot reads
// "010165- [NEW] " + description + "  <" + file name + ">" and keeps the file name beside it,
// a free one "010165- [NEW]". `describe` gives the description of a slot's file.
// (Whether a slot is used is asked of the folder, slotHasFile, never of a row's text.)
std::vector<SlotRow> itemManagerRows(const std::filesystem::path& itemsFolder, std::int32_t first,
                                         std::int32_t last,
                                         const std::function<std::string(const std::filesystem::path&)>& describe);
std::string usedSlotRow(const std::string& digits, const std::string& description, const std::string& fileName);
std::string freeSlotRow(const std::string& digits);
// The slot's file name a save writes: "010165 - Food.pro".
std::string foodFileName(const std::string& digits);

} // namespace atelier
