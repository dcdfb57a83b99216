// The demo game that a first start on a machine without the game points at: its containers load
// as the containers editor reads them.
#include <gtest/gtest.h>

#include "atelier/shell/core/Containers.h"
#include "atelier/shell/core/MesFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

TEST(DemoGame, ContainersHoldGoldAndItemPairsOnly)
{
    testsupport::TempDir tmp;
    testsupport::writeDemoMessageFiles(tmp.path());
    std::filesystem::path inven = tmp / "data" / "rules" / "InvenSource.mes";
    std::vector<std::string> rows = atelier::LoadInventoryRows(inven);
    ASSERT_FALSE(rows.empty());
    for (const std::string& row : rows) {
        int n = std::stoi(atelier::InventoryRowNumber(row));
        atelier::InventoryTokens t = atelier::ParseInventoryText(atelier::ReadMesEntry(inven, n, false));
        EXPECT_TRUE(t.corrupt.empty()) << row;
        EXPECT_GE(t.pairs.size(), 2u) << row;
    }
}
