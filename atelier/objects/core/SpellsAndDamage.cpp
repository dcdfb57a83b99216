// Spell list rows and the byte rules of the resistance and damage boxes.
#include "atelier/objects/core/SpellsAndDamage.h"

#include <charconv>

namespace atelier {

namespace {

// Turns the lines of a spell file into list rows, maps stored spell numbers to those rows and
// back, and turns box text into stored bytes. buildSpellList numbers the rows, and spellRowFor and
// spellForRow rely on its layout: a spell's number is its row, and the NONE row comes last. Both
// byte functions go through one strict parser, so unusable text ends as 0.
std::string replaceAll(std::string s, const std::string& from, const std::string& to)
{
    std::string out;
    std::size_t pos = 0;
    while (true) {
        std::size_t hit = s.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(s, pos, hit - pos);
        out += to;
        pos = hit + from.size();
    }
    out.append(s, pos, std::string::npos);
    return out;
}

std::optional<long long> number(const std::string& text)
{
    // Up to 18 characters cannot overflow a long long. A leading minus is accepted, but a plus
    // sign, a space or trailing text gives nullopt.
    if (text.empty() || text.size() > 18) return std::nullopt;
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

} // namespace

std::string noSpellRow(SpellListOwner owner)
{
    return owner == SpellListOwner::Armor ? "NONE - [10000]" : "NONE - Gwyn's Negation [10000]";
}

std::vector<std::string> buildSpellList(const std::vector<std::string>& lines, SpellListOwner owner)
{
    std::vector<std::string> rows;
    for (const std::string& line : lines) {
        if (line.find("// ") == std::string::npos || line.find(" -- ") == std::string::npos) continue;
        std::string text = replaceAll(replaceAll(line, "// ", ""), "--", "-");
        // The size is read before the row is added, so it counts accepted lines only: "// Fire --
        // burns" as the first match becomes "Fire - burns - [0]".
        rows.push_back(text + " - [" + std::to_string(rows.size()) + "]");
    }
    rows.push_back(noSpellRow(owner));
    return rows;
}

int spellRowFor(std::int32_t stored, int rowCount)
{
    if (rowCount <= 0) return -1;
    if (stored == kNoSpell) return rowCount - 1;
    // With 4 rows, 0 to 2 are spells; a stored 3 gives -1, because only 10000 may select the last
    // row.
    return stored >= 0 && stored < rowCount - 1 ? stored : -1;
}

std::int32_t spellForRow(int row, int rowCount)
{
    if (row >= 0 && row == rowCount - 1) return kNoSpell;
    return row < 0 ? -1 : row;
}

std::uint8_t resistanceByte(const std::string& normalised)
{
    auto v = number(normalised);
    if (!v || *v < 0 || *v > 255) return 0;
    return static_cast<std::uint8_t>(*v);
}

std::uint8_t damageByte(const std::string& text)
{
    auto v = number(text);
    if (!v || *v < 0 || *v >= 256) return 0;
    return static_cast<std::uint8_t>(*v);
}

} // namespace atelier
