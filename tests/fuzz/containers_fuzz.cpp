// Fuzz target for the containers file ("InvenSource.mes"): the input is the file as the
// containers editor reads it. For each inventory in its list (the first few) the editor's rows
// are made from the entry's text (gold first, corrupt tokens kept as they were read) and saved
// back as the Save button does; a saved inventory must read back to the same tokens, and an
// inventory that could not be saved leaves the file as it was.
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
        const std::vector<atelier::InventoryListRow> rows = listRows(atelier::ReadMesEntry(file, n, false));

        const std::string before = readAll(file);
        std::string line;
        try {
            line = atelier::BuildInventoryLine(number, title, rows);
        } catch (const std::exception&) {
            // Every number the loader accepts is saved back.
            fail("a loaded inventory that cannot be saved");
        }
        if (!atelier::ReplaceMesLine(file, n, line)) {
            if (readAll(file) != before) fail("an inventory that was not saved changed the file");
            continue;
        }
        const std::vector<atelier::InventoryListRow> again = listRows(atelier::ReadMesEntry(file, n, false));
        if (again.size() != rows.size()) fail("a saved inventory reads back with another number of rows");
        for (std::size_t k = 0; k < rows.size(); ++k)
            if (again[k].text != rows[k].text || again[k].keptToken != rows[k].keptToken)
                fail("a saved inventory reads back otherwise");
    }
    return 0;
}
