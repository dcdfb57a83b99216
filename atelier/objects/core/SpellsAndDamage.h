// The values behind the spells, resistance and damage sub-forms: the spell list built from
// "Conf\SpellList.mes", how a spell field maps to a list row, and how a resistance or damage
// box's text becomes the byte stored in its array element.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace atelier {

// A spell field holding this means "no spell"; the "NONE" row behind the spells stands for it,
// however many spells the spell file has.
constexpr std::int32_t kNoSpell = 10000;
constexpr int kSpellFields = 5;

// The row appended behind the spells.
enum class SpellListOwner { Armor, Weapon };
std::string noSpellRow(SpellListOwner owner);

// Every line holding both "// " and " -- " is one spell: the line with every "// " removed and
// every pair of hyphens made one, then " - [", its index and "]"; the "NONE" row follows.
std::vector<std::string> buildSpellList(const std::vector<std::string>& lines, SpellListOwner owner);

// The row a stored spell field selects in a list of `rowCount` rows whose last row is "NONE":
// row v for a spell v, the "NONE" row for 10000, -1 (no selection) for anything else.
int spellRowFor(std::int32_t stored, int rowCount);
// The value a chosen row stores: the "NONE" row (the last) stores 10000, any other row its index
// (-1 when nothing is chosen).
std::int32_t spellForRow(int row, int rowCount);

// A resistance box's text after normalisation: empty, above 255 or below 0 store 0.
std::uint8_t resistanceByte(const std::string& normalised);
// A damage box's text (not normalised): empty, 256 or more, below 0 or not a number store 0.
std::uint8_t damageByte(const std::string& text);

} // namespace atelier
