// Reading and writing the container inventories of "Conf\InvenSource.mes".
#include "atelier/shell/core/Containers.h"

#include "atelier/shell/core/MesCache.h"
#include "atelier/shell/core/MesFiles.h"
#include "platform/Errors.h"
#include "platform/GameText.h"

namespace atelier {

std::vector<std::string> LoadInventoryRows(const std::filesystem::path& invenFile)
{
    std::vector<std::string> rows;
    // One read of the file for all 500 look-ups; each keeps ReadMesEntry's first-match rule.
    std::shared_ptr<const MesFileData> data;
    try {
        data = loadMesFile(invenFile);
    } catch (const platform::IoError&) {
        return rows;
    }
    if (!data) return rows;
    for (int i = 1; i <= kInventoryEntries; ++i) {
        std::string text = mesEntryText(*data, i, 0);
        if (text.find(": ") == std::string::npos) continue;
        rows.push_back(std::to_string(i) + "- " + text.substr(0, text.find(':')));
    }
    return rows;
}

bool IsDecimalNumber(const std::string& text)
{
    const bool sign = !text.empty() && (text[0] == '-' || text[0] == '+');
    std::size_t i = sign ? 1 : 0;
    if (i >= text.size()) return false;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
        if (value > 2147483648LL) return false;  // leading zeros keep it small; digits beyond overflow
    }
    // The whole 32-bit range: -2147483648 .. 2147483647.
    return text[0] == '-' ? value <= 2147483648LL : value <= 2147483647LL;
}

InventoryTokens ParseInventoryText(const std::string& entryText)
{
    InventoryTokens out;
    // A comment after the entry's closing brace comes back with its text; it holds no pairs.
    const std::string text = entryText.substr(0, entryText.find("//"));
    std::size_t first = text.find(':');
    if (first == std::string::npos) return out;
    std::size_t second = text.find(':', first + 1);
    std::string body = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    // Tokens at runs of blanks, leading and trailing blanks ignored. An inventory without any
    // pair still has its gold token: empty, it counts as "0,0".
    std::vector<std::string> tokens;
    std::string cur;
    for (std::size_t i = 0; i <= body.size(); ++i) {
        if (i == body.size() || body[i] == ' ') {
            if (!cur.empty()) tokens.push_back(cur);
            cur.clear();
        } else {
            cur += body[i];
        }
    }
    if (tokens.empty()) tokens.emplace_back();
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        std::string t = tokens[k].empty() ? "0,0" : tokens[k];
        out.tokens.push_back(t);
        std::size_t comma = t.find(',');
        bool pair = comma != std::string::npos && t.find(',', comma + 1) == std::string::npos;
        InventoryPair p;
        if (pair) {
            p.percent = t.substr(0, comma);
            p.number = t.substr(comma + 1);
            pair = IsDecimalNumber(p.percent) && IsDecimalNumber(p.number);
        }
        if (!pair) {
            out.corrupt.push_back(static_cast<int>(k));
            out.order.push_back(-1);
            continue;
        }
        out.order.push_back(static_cast<int>(out.pairs.size()));
        out.pairs.push_back(p);
    }
    return out;
}

std::string InventoryRow(const InventoryPair& pair, const std::string& name)
{
    return pair.number + "- " + name + " " + pair.percent + "%";
}

namespace {

// The "-" that ends a row's number: the first one after the number's own sign, so that a negative
// number ("-3- name 5%") keeps its minus.
std::size_t numberEnd(const std::string& row)
{
    const bool sign = !row.empty() && (row[0] == '-' || row[0] == '+');
    return row.find('-', sign ? 1 : 0);
}

} // namespace

std::string InventoryRowNumber(const std::string& row)
{
    return row.substr(0, numberEnd(row));
}

std::string InventoryRowTitle(const std::string& row)
{
    std::size_t dash = numberEnd(row);
    if (dash == std::string::npos) return {};
    std::string title = row.substr(dash + 1);
    std::size_t blank = title.find(' ');
    if (blank != std::string::npos) title.erase(blank, 1);
    return title;
}

namespace {

// The percent of a row: the last blank-separated word once the row's "%" is made a blank. Every
// row ends with its percent and "%"; that "%" is the one taken, so that an item whose name holds a
// "%" keeps its percent. A row that does not end with "%" has its first "%" taken.
std::string rowPercent(const std::string& row)
{
    std::string s = row;
    std::size_t pc = !s.empty() && s.back() == '%' ? s.size() - 1 : s.find('%');
    if (pc != std::string::npos) s[pc] = ' ';
    std::size_t e = s.find_last_not_of(' ');
    if (e == std::string::npos) return {};
    std::size_t b = s.find_last_of(' ', e);
    return s.substr(b == std::string::npos ? 0 : b + 1, e - (b == std::string::npos ? 0 : b + 1) + 1);
}

// `where` names the row or entry the text was taken from, so that the box says which one to mend.
void requireNumber(const std::string& text, const std::string& where)
{
    if (!IsDecimalNumber(text))
        throw platform::FormatError("'" + platform::gameTextInMessage(text) + "' is not a valid integer value (" +
                                    platform::gameTextInMessage(where) + ")");
}

} // namespace

std::string BuildInventoryLine(const std::string& entryNumber, const std::string& title,
                               const std::vector<InventoryListRow>& rows)
{
    requireNumber(entryNumber, "inventory \"" + entryNumber + "- " + title + "\"");
    std::string line = "{" + entryNumber + "}{" + title + ":";
    int listRow = 0;  // the row of the inventory list; row 0 is "(Original Inventory)"
    for (const InventoryListRow& row : rows) {
        ++listRow;
        if (!row.keptToken.empty()) {
            // A corrupt token the user left alone goes back as it was read.
            line += " " + row.keptToken;
            continue;
        }
        std::string number = InventoryRowNumber(row.text);
        std::string percent = rowPercent(row.text);
        const std::string where = "row " + std::to_string(listRow) + " \"" + row.text + "\"";
        requireNumber(number, where);
        requireNumber(percent, where);
        line += " " + percent + "," + number;
    }
    return line + "}";
}

std::string BuildInventoryLine(const std::string& entryNumber, const std::string& title,
                               const std::vector<std::string>& rows)
{
    std::vector<InventoryListRow> listed;
    for (const std::string& r : rows) listed.push_back({r, {}});
    return BuildInventoryLine(entryNumber, title, listed);
}

InventoryListing ListInventory(const std::string& entryText,
                               const std::function<std::string(std::int32_t)>& protoName)
{
    InventoryListing out;
    out.gold = {"0", "0"};
    InventoryTokens tokens = ParseInventoryText(entryText);
    if (tokens.order.empty()) {
        // No inventory text at all: the list still starts with the gold row, with nothing in it.
        tokens.tokens.push_back("0,0");
        tokens.order.push_back(0);
        tokens.pairs.push_back({"0", "0"});
    }
    for (std::size_t k = 0; k < tokens.order.size(); ++k) {
        int at = tokens.order[k];
        if (at < 0) {
            // A corrupt token keeps its place; it is written back as it was read.
            out.rows.push_back({tokens.tokens[k] + " (corrupted)", tokens.tokens[k]});
            out.corrupt.push_back(static_cast<int>(k) + 1);
            continue;
        }
        const InventoryPair& p = tokens.pairs[static_cast<std::size_t>(at)];
        if (k == 0) out.gold = p;
        long long proto = std::stoll(p.number) + 20;
        std::string name = proto <= INT32_MAX ? protoName(static_cast<std::int32_t>(proto)) : "";
        out.rows.push_back({InventoryRow(p, name), {}});
    }
    return out;
}

bool IsValidInventoryTitle(const std::string& title)
{
    // ":" ends the title, braces end the entry, "#" ends the text as it is read back and "//"
    // starts a comment: a title holding one of them would not read back.
    return title.find_first_of(":{}#") == std::string::npos && title.find("//") == std::string::npos;
}

} // namespace atelier
