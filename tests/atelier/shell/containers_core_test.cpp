// Container inventories: reading the pairs of an entry, the inventory rows, writing the line.
#include <gtest/gtest.h>

#include "shell_fixture.h"
#include "atelier/shell/core/Containers.h"
#include "platform/Errors.h"

using namespace atelier;

namespace {

struct ParseCase {
    const char* name;
    std::string text;
    std::vector<std::string> pairs;  // "percent,number"
    std::vector<int> corrupt;
};

class ParseInventory : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseInventory, ReadsThePairs)
{
    const ParseCase& c = GetParam();
    InventoryTokens t = ParseInventoryText(c.text);
    std::vector<std::string> pairs;
    for (const auto& p : t.pairs) pairs.push_back(p.percent + "," + p.number);
    EXPECT_EQ(pairs, c.pairs);
    EXPECT_EQ(t.corrupt, c.corrupt);
    EXPECT_EQ(t.order.size(), c.pairs.size() + c.corrupt.size());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseInventory,
    ::testing::Values(ParseCase{"SingleBlanks", "Shop: 50,100 80,8293 5,6200", {"50,100", "80,8293", "5,6200"}, {}},
                      ParseCase{"RunsOfBlanks", "Shop:  50,100      80,8293                    5,6200  ",
                                {"50,100", "80,8293", "5,6200"}, {}},
                      ParseCase{"NoBlankAfterTheColon", "Shop:50,100 80,8293", {"50,100", "80,8293"}, {}},
                      ParseCase{"AfterASecondColonIgnored", "Shop: 50,100 80,8293: 1,2", {"50,100", "80,8293"}, {}},
                      ParseCase{"CorruptTokensReported", "Shop: 50,100 80 1,2,3 x,7 9,9", {"50,100", "9,9"}, {1, 2, 3}},
                      ParseCase{"CommentAfterTheEntryIgnored", "Shop: 20,7 100,6101  // shop", {"20,7", "100,6101"}, {}},
                      ParseCase{"NoPairsIsGoldZero", "Shop: ", {"0,0"}, {}},
                      ParseCase{"NoColon", "Shop", {}, {}}),
    [](const auto& info) { return info.param.name; });

TEST(ContainersCore, RowsAndTitles)
{
    EXPECT_EQ(InventoryRow({"80", "8293"}, "Plate"), "8293- Plate 80%");
    EXPECT_EQ(InventoryRowNumber("19- Starting Barter"), "19");
    EXPECT_EQ(InventoryRowTitle("19- Starting Barter"), "Starting Barter");
    EXPECT_EQ(InventoryRowTitle("7- Half-Ogre chest"), "Half-Ogre chest");
}

TEST(ContainersCore, LineWritesThePairsWithSingleBlanksGoldFirst)
{
    std::vector<std::string> rows{"100-  50%", "8293- Plate - heavy 80%", "6180- Long sword 100%"};
    EXPECT_EQ(BuildInventoryLine("19", "Starting Barter", rows), "{19}{Starting Barter: 50,100 80,8293 100,6180}");
    EXPECT_EQ(BuildInventoryLine("3", "Empty", std::vector<std::string>{}), "{3}{Empty:}");
}

TEST(ContainersCore, LineRefusesTextThatIsNoNumber)
{
    EXPECT_THROW(BuildInventoryLine("x", "T", std::vector<std::string>{}), platform::FormatError);
    EXPECT_THROW(BuildInventoryLine("3", "T", {"12- Axe abc%"}), platform::FormatError);
    EXPECT_THROW(BuildInventoryLine("3", "T", {"(Original Inventory)"}), platform::FormatError);
}

class ContainersProject : public shelltest::ProjectTest {};

TEST_F(ContainersProject, InventoryRowsListEntriesWithATitleAndColon)
{
    testsupport::writeFile(conf("InvenSource.mes"),
                           std::string("// inventories\r\n{1}{Chest: 10,5}\r\n{2}{no colon here}\r\n{4}{Barrel:1,2}\r\n"
                                       "{5}{Shop: 1,2}\r\n{501}{Late: 1,2}\r\n"));
    EXPECT_EQ(LoadInventoryRows(conf("InvenSource.mes")), (std::vector<std::string>{"1- Chest", "5- Shop"}));
    EXPECT_TRUE(LoadInventoryRows(conf("missing.mes")).empty());
}

} // namespace

namespace {

struct NumberCase {
    const char* text;
    bool decimal;
};

TEST(ContainersCore, NumbersCoverTheWhole32BitRange)
{
    const NumberCase cases[] = {{"2147483647", true}, {"-2147483648", true}, {"0", true},   {"+5", true},
                                {"2147483648", false}, {"-2147483649", false}, {"99999999999", false},
                                {"", false},          {"-", false},           {"1-", false}};
    for (const NumberCase& c : cases) EXPECT_EQ(IsDecimalNumber(c.text), c.decimal) << c.text;
    InventoryTokens t = ParseInventoryText("Shop: 100,2147483647 5,-2147483648");
    EXPECT_TRUE(t.corrupt.empty());
    ASSERT_EQ(t.pairs.size(), 2u);
    EXPECT_EQ(t.pairs[0].number, "2147483647");
}

TEST(ContainersCore, AnInventoryWithoutPairsHasItsGoldPairZeroZero)
{
    for (const char* text : {"Empty Barrel: ", "Empty Barrel:", "Empty Barrel:    "}) {
        InventoryTokens t = ParseInventoryText(text);
        ASSERT_EQ(t.pairs.size(), 1u) << text;
        EXPECT_EQ(t.pairs[0].percent + "," + t.pairs[0].number, "0,0") << text;
    }
}

TEST(ContainersCore, ACorruptTokenIsKeptForWritingBack)
{
    InventoryTokens t = ParseInventoryText("Chest: x,y 50,980 25,1500");
    EXPECT_EQ(t.corrupt, std::vector<int>{0});
    ASSERT_EQ(t.tokens.size(), 3u);
    EXPECT_EQ(t.tokens[0], "x,y");
    // A kept token goes back into the line as it was read.
    std::vector<InventoryListRow> rows{{"x,y (corrupted)", "x,y"}, {"980- Coins 50%", ""}, {"1500- Axe 25%", ""}};
    EXPECT_EQ(BuildInventoryLine("1", "Chest", rows), "{1}{Chest: x,y 50,980 25,1500}");
}

TEST(ContainersCore, TheListShowsEveryTokenWithItsPrototypeNameAndAlwaysAGoldRow)
{
    auto name = [](std::int32_t n) { return n == 1000 ? std::string("Axe") : "#" + std::to_string(n); };
    InventoryListing l = ListInventory("Chest: 50,100 x,y 25,980", name);
    ASSERT_EQ(l.rows.size(), 3u);
    EXPECT_EQ(l.rows[0].text, "100- #120 50%");
    EXPECT_EQ(l.rows[1].text, "x,y (corrupted)");
    EXPECT_EQ(l.rows[1].keptToken, "x,y");
    EXPECT_EQ(l.rows[2].text, "980- Axe 25%");
    EXPECT_TRUE(l.rows[2].keptToken.empty());
    EXPECT_EQ(l.gold.number + "," + l.gold.percent, "100,50");
    EXPECT_EQ(l.corrupt, std::vector<int>{2});
    // A corrupt gold token gives gold "0,0"; no inventory text at all still gives the gold row.
    EXPECT_EQ(ListInventory("Chest: a 5,6", name).gold.number, "0");
    for (const char* text : {"", "no colon"}) {
        InventoryListing empty = ListInventory(text, name);
        ASSERT_EQ(empty.rows.size(), 1u) << text;
        EXPECT_EQ(empty.rows[0].text, "0- #20 0%") << text;
        EXPECT_TRUE(empty.corrupt.empty()) << text;
    }
}

} // namespace
