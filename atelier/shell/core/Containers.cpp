// Reading and writing the container inventories of "Conf\InvenSource.mes".
#include "atelier/shell/core/Containers.h"

#include <optional>

#include "atelier/shell/core/MesCache.h"
#include "atelier/shell/core/MesFiles.h"
#include "platform/Errors.h"
#include "platform/GameText.h"

namespace atelier {

std::vector<std::string> LoadInventoryRows(const std::filesystem::path& invenFile)
{
    std::vector<std::string> rows;
    // One read of the file for all 500 look-ups; each keeps ReadMesEntry's first-match rule.
    std::optional<MesFile> file;
    try {
        file = MesFile::open(invenFile);
    } catch (const platform::IoError&) {
        return rows;
    }
    if (!file) return rows;
    for (int i = 1; i <= kInventoryEntries; ++i) {
        std::string text = file->ownText(i);
        if (text.find(": ") == std::string::npos) continue;
        rows.push_back(std::to_string(i) + "- " + text.substr(0, text.find(':')));
    }
    return rows;
}

std::string InventoryText(const std::filesystem::path& invenFile, std::int32_t n)
{
    try {
        const std::optional<MesFile> file = MesFile::open(invenFile);
        return file ? file->ownText(n) : std::string();
    } catch (const platform::IoError&) {
        return {};
    }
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

namespace {

// The text between the braces of an entry line that BuildInventoryLine made.
std::string bodyOfLine(const std::string& line, const std::string& entryNumber)
{
    const std::size_t key = entryNumber.size() + 3;  // "{n}{"
    return line.substr(key, line.size() - key - 1);
}

// The body the editor would write for inventory n as it reads it now; nothing when it does not
// list the entry (its text holds no ": ").
std::optional<std::string> bodyAsRead(const MesFile& file, std::int32_t n)
{
    const std::string text = file.ownText(n);
    if (text.find(": ") == std::string::npos) return std::nullopt;
    const std::string number = std::to_string(n);
    const auto rows = ListInventory(text, [](std::int32_t) { return std::string(); }).rows;
    try {
        return bodyOfLine(BuildInventoryLine(number, text.substr(0, text.find(':')), rows), number);
    } catch (const platform::FormatError&) {
        return std::nullopt;
    }
}

// An entry's text as its title and the words after its first ":" (split at runs of blanks): what
// a rewrite must keep. A text without any word holds the gold "0,0" the editor lists for it.
std::vector<std::string> titleAndWords(const std::string& body)
{
    const std::size_t colon = body.find(':');
    std::vector<std::string> out{body.substr(0, colon)};
    if (colon == std::string::npos) return out;
    std::string word;
    for (std::size_t i = colon + 1; i <= body.size(); ++i) {
        if (i == body.size() || body[i] == ' ') {
            if (!word.empty()) out.push_back(word);
            word.clear();
        } else {
            word += body[i];
        }
    }
    if (out.size() == 1) out.push_back("0,0");
    return out;
}

std::string readOnlyReason(const MesFile& file, std::int32_t n)
{
    const MesEntry e = file.entry(n);
    if (e.state == MesEntryState::Missing) return {};
    const std::string where = "Inventory " + std::to_string(n) + " of \"" + file.path().filename().string() + "\"";
    if (!e.writable()) return where + " cannot be saved where it stands: " + mesEntryStateText(e.state) + ".";
    // Saved, the list is written with single blanks; all else the entry holds must come back.
    const std::optional<std::string> body = bodyAsRead(file, n);
    // "//" inside the braces starts a comment wherever it stands, even before the title.
    if (!body || titleAndWords(*body) != titleAndWords(e.body) || e.body.find("//") != std::string::npos)
        return where + " holds more than the editor shows (pairs after a second \":\", a remark or a comment "
                       "inside its braces); saving it would cut it.";
    return {};
}

} // namespace

std::string InventoryReadOnly(const std::filesystem::path& invenFile, std::int32_t n)
{
    const std::optional<MesFile> file = MesFile::open(invenFile);
    return file ? readOnlyReason(*file, n) : std::string();
}

bool SaveInventory(const std::filesystem::path& invenFile, const std::string& entryNumber, const std::string& title,
                   const std::vector<InventoryListRow>& rows)
{
    const std::string line = BuildInventoryLine(entryNumber, title, rows);
    const std::int32_t n = std::stoi(entryNumber);
    MesFile file(invenFile);
    if (file.state(n) == MesEntryState::Missing) return false;
    const std::string body = bodyOfLine(line, entryNumber);
    if (bodyAsRead(file, n) == body) return true;  // it holds these already
    const std::string why = readOnlyReason(file, n);
    if (!why.empty()) throw MesEntryLocked(why + " Nothing was saved.");
    file.setEntry(n, body);
    file.save();
    return true;
}

bool IsValidInventoryTitle(const std::string& title)
{
    // ":" ends the title, braces end the entry, "#" ends the text as it is read back and "//"
    // starts a comment: a title holding one of them would not read back.
    return title.find_first_of(":{}#") == std::string::npos && title.find("//") == std::string::npos;
}

} // namespace atelier
