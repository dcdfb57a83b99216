// Container inventories of "Conf\InvenSource.mes": an entry's text is the inventory's title, a
// colon, then blank-separated pairs "percent,amount" (gold first) and "percent,item number".
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace atelier {

inline constexpr int kInventoryEntries = 500;
inline constexpr int kInventoryRowLimit = 500;

// The rows of the inventory list: "n- title" for every entry 1..500 whose text holds ": ".
std::vector<std::string> LoadInventoryRows(const std::filesystem::path& invenFile);

// The text of inventory n as the editor reads it (the entry's own text; a comment behind its
// closing brace is no part of it); empty for a missing file or entry.
std::string InventoryText(const std::filesystem::path& invenFile, std::int32_t n);

struct InventoryPair {
    std::string percent;  // the first number of the pair
    std::string number;   // the gold amount (first pair) or the item number
};

struct InventoryTokens {
    std::vector<InventoryPair> pairs;
    // Positions (counted from 0) of the tokens that are no pair of decimal numbers.
    std::vector<int> corrupt;
    // For each token in turn: the index into `pairs`, or -1 for a corrupt token.
    std::vector<int> order;
    // Every token as it was read, in order (a corrupt token is written back like this).
    std::vector<std::string> tokens;
};

// The pairs of an inventory entry's text: the part between its first and second colon, split at
// runs of blanks (leading and trailing blanks ignored), a "//" comment after the entry left out.
// An inventory without pairs has one token "0,0" (its gold), so the gold is always token 0.
InventoryTokens ParseInventoryText(const std::string& entryText);

// A row of the inventory list for a pair: "number- name percent%".
std::string InventoryRow(const InventoryPair& pair, const std::string& name);

// The parts of an inventory-list row "n- title": the number before the first "-" and the title
// after it without its first blank.
std::string InventoryRowNumber(const std::string& row);
std::string InventoryRowTitle(const std::string& row);

// The entry line "{n}{title: percent,number ...}" from the inventory's rows (gold row first,
// without the "(Original Inventory)" row). Throws platform::FormatError naming the text when the
// entry number, an item number or a percent is not a decimal number.
std::string BuildInventoryLine(const std::string& entryNumber, const std::string& title,
                               const std::vector<std::string>& rows);

// A row of the inventory list with, for a row that stands for a corrupt token, the token itself:
// such a row is written back as the token.
struct InventoryListRow {
    std::string text;
    std::string keptToken;
};
std::string BuildInventoryLine(const std::string& entryNumber, const std::string& title,
                               const std::vector<InventoryListRow>& rows);

// An inventory entry's text as the rows of the inventory list, token by token: a pair's row
// (InventoryRow with the name `protoName` gives for its number plus 20, the prototype's number)
// or, for a corrupt token, the token marked "(corrupted)" and kept to be written back as it was
// read. Text without an inventory still gets its gold row, with nothing in it.
struct InventoryListing {
    std::vector<InventoryListRow> rows;  // the gold row first
    InventoryPair gold;                  // the gold pair; "0,0" when its token is corrupt
    std::vector<int> corrupt;            // the places of the corrupt tokens, counted from 1
};
InventoryListing ListInventory(const std::string& entryText,
                               const std::function<std::string(std::int32_t)>& protoName);

// Why inventory n of the file cannot be saved back as the editor shows it ("" when it can): its
// entry cannot be found in one place, or the entry the editor would write from its list holds
// other words than the one the file holds (pairs after a second ":", a remark after "#", a
// comment inside the braces); runs of blanks, which it writes single, do not count. The editor
// shows such an inventory read-only.
std::string InventoryReadOnly(const std::filesystem::path& invenFile, std::int32_t n);

// Saves the inventory's rows (as BuildInventoryLine makes the line) into its entry, in place of
// the entry's text: an entry that already holds them, as the editor reads it, is left as it is,
// and what follows the closing brace stays. False, with nothing written, when the file has no
// entry of that number. Throws platform::FormatError for a row that is no number, and
// MesEntryLocked, writing nothing, for an inventory that cannot be saved back as it stands.
bool SaveInventory(const std::filesystem::path& invenFile, const std::string& entryNumber, const std::string& title,
                   const std::vector<InventoryListRow>& rows);

// A decimal number of the 32-bit range, optionally signed, nothing else.
bool IsDecimalNumber(const std::string& text);

// Whether a title can be written into an entry and read back as it is: no ":", "{", "}", "#"
// and no "//".
bool IsValidInventoryTitle(const std::string& title);

} // namespace atelier
