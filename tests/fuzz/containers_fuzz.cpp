// Fuzz target for the containers file ("InvenSource.mes"): the input is the file as the
// containers editor reads it. For each inventory in its list (the first few) the editor's rows
// are made from the entry's text (gold first, corrupt tokens kept as they were read), and the
// editor's laws are checked:
// - an inventory the editor can save (not read-only), written back as it was listed, gives back
//   the bytes it was read from but for the one difference the editor makes (runs of blanks
//   between the pairs written single), and a Save with nothing changed leaves the file as it was;
// - "Set Gold" then Save changes only the bytes of the inventory's own lines and reads back;
// - an inventory shown read-only (its entry in no single place, or holding more than its rows
//   show: pairs after a second ":", blanks, a remark, a comment inside its braces) refuses an
//   edited Save and leaves the file as it was.
// The editor adds no difference of its own: what it cannot give back whole is read-only.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "atelier/shell/core/Containers.h"
#include "atelier/shell/core/MesFiles.h"
#include "tests/fuzz/fuzz_work_folder.h"

namespace {

// Inventories opened per input, so one input stays quick.
constexpr std::size_t kInventoriesOpened = 4;

void fail(const char* what)
{
    std::fprintf(stderr, "containers_fuzz: %s\n", what);
    std::abort();
}

std::string readAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The editor's list rows for an inventory, as the containers editor fills its list (no
// project here, so no prototype names), after the parse's own invariants are checked.
std::vector<atelier::InventoryListRow> listRows(const std::string& entryText)
{
    atelier::InventoryTokens tokens = atelier::ParseInventoryText(entryText);
    if (tokens.order.size() != tokens.tokens.size()) fail("tokens and their order differ in number");
    for (const int at : tokens.order) {
        if (at < 0) continue;
        if (std::size_t(at) >= tokens.pairs.size()) fail("a token points past the pairs");
        const atelier::InventoryPair& p = tokens.pairs[std::size_t(at)];
        if (!atelier::IsDecimalNumber(p.number) || !atelier::IsDecimalNumber(p.percent))
            fail("a pair that is no pair of numbers");
    }
    return atelier::ListInventory(entryText, [](std::int32_t) { return std::string(); }).rows;
}

// The format's one difference the editor makes: the words after the title's ":" are written with
// single blanks between them (a list without any holds the gold "0,0").
std::string singleBlanks(const std::string& body)
{
    const std::size_t colon = body.find(':');
    if (colon == std::string::npos) return body;
    std::string out = body.substr(0, colon + 1), word;
    bool any = false;
    for (std::size_t i = colon + 1; i <= body.size(); ++i) {
        if (i == body.size() || body[i] == ' ') {
            if (!word.empty()) out += " " + word;
            any = any || !word.empty();
            word.clear();
        } else {
            word += body[i];
        }
    }
    return any ? out : out + " 0,0";
}

bool saves(const std::filesystem::path& file, const std::string& number, const std::string& title,
           const std::vector<atelier::InventoryListRow>& rows)
{
    try {
        return atelier::SaveInventory(file, number, title, rows);
    } catch (const atelier::MesEntryLocked&) {
        return false;
    } catch (const std::exception&) {
        fail("a listed inventory that cannot be built into its line");
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = fuzzwork::put("InvenSource.mes", data, size);
    const std::vector<std::string> inventories = atelier::LoadInventoryRows(file);
    if (inventories.size() > std::size_t(atelier::kInventoryEntries)) fail("more inventories than entries");

    for (std::size_t i = 0; i < inventories.size() && i < kInventoriesOpened; ++i) {
        const std::string number = atelier::InventoryRowNumber(inventories[i]);
        const std::string title = atelier::InventoryRowTitle(inventories[i]);
        if (!atelier::IsDecimalNumber(number)) fail("an inventory row without its entry number");
        const int n = std::stoi(number);
        const std::vector<atelier::InventoryListRow> rows = listRows(atelier::InventoryText(file, n));
        const bool readOnly = !atelier::InventoryReadOnly(file, n).empty();
        const std::string before = readAll(file);
        const atelier::MesFile model(file);
        const atelier::MesEntry e = model.entry(n);

        // Saved as listed: the same bytes, whether it is read-only or not.
        std::string line;
        try {
            line = atelier::BuildInventoryLine(number, title, rows);
        } catch (const std::exception&) {
            fail("a loaded inventory that cannot be saved");
        }
        if (!readOnly && singleBlanks(line.substr(number.size() + 3, line.size() - number.size() - 4)) !=
                             singleBlanks(e.body))
            fail("an editable inventory written back as listed differs by more than its blanks");
        if (!saves(file, number, title, rows) && !readOnly) fail("an editable inventory was not saved");
        if (readAll(file) != before) fail("a Save with nothing changed changed the file");

        // Set Gold, then Save.
        std::vector<atelier::InventoryListRow> edited = rows;
        const std::string gold = rows.empty() || rows[0].text != "7-  9%" ? "7-  9%" : "8-  9%";
        if (edited.empty()) edited.push_back({});
        edited[0] = {gold, {}};
        const bool saved = saves(file, number, title, edited);
        const std::string after = readAll(file);
        if (readOnly) {
            if (saved || after != before) fail("a read-only inventory was saved");
            continue;
        }
        if (!saved) fail("an edit of an editable inventory was not saved");
        const auto& spans = model.data().spans;
        const std::size_t from = spans[std::size_t(e.first)].begin, to = spans[std::size_t(e.last)].end;
        if (after.size() < from + (before.size() - to) || after.compare(0, from, before, 0, from) != 0 ||
            after.compare(after.size() - (before.size() - to), std::string::npos, before, to, std::string::npos) != 0)
            fail("a saved inventory changed bytes outside its entry");
        const std::vector<atelier::InventoryListRow> again = listRows(atelier::InventoryText(file, n));
        if (again.size() != edited.size()) fail("a saved inventory reads back with another number of rows");
        for (std::size_t k = 0; k < edited.size(); ++k)
            if (again[k].text != edited[k].text || again[k].keptToken != edited[k].keptToken)
                fail("a saved inventory reads back otherwise");
        // The next inventory starts from the file as it was given.
        fuzzwork::put("InvenSource.mes", data, size);
    }
    return 0;
}
