// The demo game that a first start on a machine without the game points at: its containers and
// backgrounds load as their editors read them.
#include <gtest/gtest.h>

#include "atelier/objects/core/Backgrounds.h"
#include "atelier/shell/core/Containers.h"
#include "atelier/shell/core/MesFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

// Writes the demo message files into a temporary folder for each test and reads them back through
// the editors' own readers, so that writer and readers have to agree. The inventory test takes
// each row's number, reads that entry and parses its text into pairs and corrupt tokens. The
// background test reads slot 0, whose parts are spread over two files.
TEST(DemoGame, ContainersHoldGoldAndItemPairsOnly)
{
    testsupport::TempDir tmp;
    testsupport::writeDemoMessageFiles(tmp.path());
    std::filesystem::path inven = tmp / "data" / "rules" / "InvenSource.mes";
    std::vector<std::string> rows = atelier::LoadInventoryRows(inven);
    // With no rows the loop below would run no check and the test would pass.
    ASSERT_FALSE(rows.empty());
    for (const std::string& row : rows) {
        int n = std::stoi(atelier::InventoryRowNumber(row));
        atelier::InventoryTokens t = atelier::ParseInventoryText(atelier::ReadMesEntry(inven, n, false));
        EXPECT_TRUE(t.corrupt.empty()) << row;
        EXPECT_GE(t.pairs.size(), 2u) << row;
    }
}

TEST(DemoGame, FirstBackgroundSlotHasItsTitleAndDescription)
{
    testsupport::TempDir tmp;
    testsupport::writeDemoMessageFiles(tmp.path());
    atelier::BackgroundSlot slot = atelier::ReadBackgroundSlot(tmp / "data" / "rules" / "backgrnd.mes",
                                                               tmp / "data" / "mes" / "gameback.mes", 0);
    EXPECT_EQ(slot.title, "Farmhand");
    EXPECT_EQ(slot.description, "Raised on a farm, used to long days and heavy loads.");
    EXPECT_EQ(slot.effect, "50");
}
