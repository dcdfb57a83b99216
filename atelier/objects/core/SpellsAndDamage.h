// The values behind the spells, resistance and damage sub-forms: the spell list built from
// "Conf\SpellList.mes", how a spell field maps to a list row, and how a resistance or damage
// box's text becomes the byte stored in its array element.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace atelier {

// A spell field holding this means "no spell"; the row standing for it is row 223, so the list
// is meant for a spell file of exactly 223 spell lines.
constexpr std::int32_t kNoSpell = 10000;
constexpr int kNoSpellRow = 223;
constexpr int kSpellFields = 5;

// The row appended behind the spells.
enum class SpellListOwner { Armor, Weapon };
std::string noSpellRow(SpellListOwner owner);

// Every line holding both "// " and " -- " is one spell: the line with every "// " removed and
// every pair of hyphens made one, then " - [", its index and "]"; the "NONE" row follows.
std::vector<std::string> buildSpellList(const std::vector<std::string>& lines, SpellListOwner owner);

// The row a stored spell field selects (10000 selects row 223); -1 when that row does not exist.
int spellRowFor(std::int32_t stored, int rowCount);
// The field value a chosen row stores: row 223 stores 10000, any other row its index (-1 when
// nothing is chosen).
std::int32_t spellForRow(int row);

// A resistance box's text after normalisation: empty, above 255 or below 0 store 0.
std::uint8_t resistanceByte(const std::string& normalised);
// A damage box's text (not normalised): empty, 256 or more, below 0 or not a number store 0.
std::uint8_t damageByte(const std::string& text);

} // namespace atelier
