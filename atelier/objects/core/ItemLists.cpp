// Spell, art and slot rows of the item atelier and the item manager.
#include "atelier/objects/core/ItemLists.h"

#include <cstdio>
#include <map>

#include "atelier/shell/core/MesCache.h"
#include "platform/Files.h"

namespace atelier {

namespace {

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would never end.
std::string replaceAll(std::string s, const std::string& from, const std::string& to)
{
    std::size_t at = 0;
    while ((at = s.find(from, at)) != std::string::npos) {
        s.replace(at, from.size(), to);
        at += to.size();
    }
    return s;
}

} // namespace

// A line needs both marks to give a row: "// 12 -- Fire [Flare] -- x" becomes "12*Fire [Flare]*x",
// then "Fire [Flare]", then "Flare". In "// -- x" the marks share a blank, so no "*" appears and
// the row stays empty.
std::vector<std::string> itemSpellRows(const std::vector<std::string>& lines)
{
    std::vector<std::string> rows;
    for (const std::string& line : lines) {
        if (line.find("// ") == std::string::npos || line.find(" -- ") == std::string::npos) continue;
        std::string t = replaceAll(replaceAll(line, "// ", ""), " -- ", "*");
        std::size_t star = t.find('*');
        std::string row;
        if (star != std::string::npos) {
            std::size_t next = t.find('*', star + 1);
            row = t.substr(star + 1, next == std::string::npos ? std::string::npos : next - star - 1);
        }
        // Only the brackets and what precedes them go; text behind the "]" stays. Empty brackets
        // leave the row as it was.
        if (row.find(" [") != std::string::npos) {
            std::string inner = row.substr(row.find('[') + 1);
            std::size_t close = inner.find(']');
            if (close != std::string::npos) inner.erase(close, 1);
            if (!inner.empty()) row = inner;
        }
        rows.push_back(row);
    }
    rows.emplace_back(kItemNoSpellRow);
    return rows;
}

// Cuts the first "i_" wherever it stands, not just at the front.
std::string withoutInventoryPrefix(std::string name)
{
    std::size_t at = name.find("i_");
    if (at != std::string::npos) name.erase(at, 2);
    return name;
}

std::vector<std::string> itemArtRows(const MesFileData* inven)
{
    std::vector<std::string> rows{"5000- Scroll"};
    if (!inven) return rows;
    std::string last;
    auto add = [&](int k) {
        // Repeats are dropped only when adjacent, compared before the last four characters are
        // cut. The 9000 range still compares with the last name of the 4000 range.
        std::string t = withoutInventoryPrefix(mesEntryText(*inven, k, 0));
        if (t.empty() || t == last) return;
        last = t;
        rows.push_back(std::to_string(k) + "- " + t.substr(0, t.size() >= 4 ? t.size() - 4 : 0));
    };
    for (int k = 4000; k <= 4199; ++k) add(k);
    for (int k = 9000; k <= 9200; ++k) add(k);
    return rows;
}

// Unlike the rows of itemArtRows, the name keeps its "i_".
std::string inventoryArtBaseName(const MesFileData* inven, int art)
{
    if (!inven) return {};
    std::string t = mesEntryText(*inven, art, 0);
    if (t.size() < 4) return {};
    t.resize(t.size() - 4);
    return platform::isPlainName(t) ? t : std::string();
}

// Reads "5000- Scroll" as 5000; whatever follows the fourth digit is not checked.
int artKeyOfRow(const std::string& row)
{
    if (row.size() < 4) return -1;
    int key = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if (row[i] < '0' || row[i] > '9') return -1;
        key = key * 10 + (row[i] - '0');
    }
    return key;
}

// Pads with zeros to six digits: 42 gives "000042".
std::string slotDigits(std::int32_t number)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%.6d", number);
    return digits;
}

std::vector<SlotRow> itemManagerRows(const std::filesystem::path& itemsFolder, std::int32_t first, std::int32_t last,
                                     const std::function<std::string(const std::filesystem::path&)>& describe)
{
    // The folder is mapped once up front, and describe runs just for numbers that have a file.
    std::map<std::int32_t, std::string> files = slotFilesByNumber(itemsFolder);
    std::vector<SlotRow> rows;
    for (std::int32_t n = first; n <= last; ++n) {
        std::string digits = slotDigits(n);
        auto found = files.find(n);
        if (found == files.end()) rows.push_back({n, freeSlotRow(digits), {}});
        else rows.push_back({n, usedSlotRow(digits, describe(slotFilePath(itemsFolder, found->second)), found->second), found->second});
    }
    return rows;
}

std::string usedSlotRow(const std::string& digits, const std::string& description, const std::string& fileName)
{
    return usedSlotRowText(digits + "- [NEW] ", description, fileName);
}

std::string freeSlotRow(const std::string& digits)
{
    return digits + "- [NEW]";
}

// The digits are used as given, without padding.
std::string foodFileName(const std::string& digits)
{
    return digits + " - Food.pro";
}

} // namespace atelier
