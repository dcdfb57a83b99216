// The line wizard's items without its window: adding, replacing and removing items, the item
// descriptions, the operand choices and the table of ready-made menu items.
#include <gtest/gtest.h>

#include <set>

#include "parleyer/core/WizardItems.h"

using namespace parleyer;

namespace {

// Checks the wizard's item logic without a window: editing the comma-separated item fields as
// strings, describing items with language templates, mapping operands to list choices, and the
// consistency of the static menu table. The tests share no state; those that need texts parse this
// small language anew, so their expected strings depend on its wording and on the order of its
// alternatives.
LanguageTables language()
{
    // "#1" inserts the first operand and "!2{...}" picks a word by the second. In the "gf" list 1
    // gives "on" and 0 gives "off"; repeated "gf" lines are joined, so "gf5 0" reads "flag 5 is
    // off (again)".
    return ParseLanguage("[TEST]\r\ngf flag #1 is !2{on,off,neg,plus,other}\r\ngf (again)\r\n\r\n"
                         "[RESULT]\r\nal al !1{p,z,m,pl,lt,gt,o} #1\r\n\r\n"
                         "[RACES]\r\nr1\r\nr2\r\nr3\r\nr4\r\nr5\r\n\r\n"
                         "[DEGREE]\r\nd1\r\nd2\r\nd3\r\nd4\r\n\r\n");
}

} // namespace

TEST(ParleyerWizardItems, ItemsAreAddedReplacedAndRemoved)
{
    EXPECT_EQ(MakeItem("gf", "1", "1"), "gf1 1");
    EXPECT_EQ(MakeItem("lv", "", ""), "lv ");
    std::string field = AppendItem("", "gf1 1");
    EXPECT_EQ(field, "gf1 1");
    field = AppendItem(field, "gf1 1");
    EXPECT_EQ(field, "gf1 1,gf1 1");
    // Splitting drops the blank after a comma, so a replacement also tidies its neighbours'
    // separators.
    EXPECT_EQ(ReplaceItem("gf1 1, al1,re2", 1, "al-1"), "gf1 1,al-1,re2");
    EXPECT_EQ(RemoveItem("gf1 1,al1,re2", 0), "al1,re2");
    EXPECT_EQ(RemoveItem("gf1 1", 0), "");
    // An index past the end leaves the field unchanged.
    EXPECT_EQ(RemoveItem("gf1 1", 3), "gf1 1");

    // A long field keeps every item when one of them changes.
    std::string longField;
    for (int i = 0; i < 60; ++i) longField = AppendItem(longField, "gf" + std::to_string(i) + " 1");
    std::string changed = ReplaceItem(longField, 0, "gf0 0");
    EXPECT_EQ(changed.size(), longField.size());
    EXPECT_EQ(changed.substr(changed.size() - 6), "gf59 1");
}

TEST(ParleyerWizardItems, ListsDescribeEachItem)
{
    auto lang = language();
    MessageFileCache cache;
    LineDescriber describer(lang, cache, {});
    // An unknown code still gets its number with an empty description, which keeps list rows in
    // step with item positions.
    EXPECT_EQ(DescribeItems("gf5 0, zz1", true, describer, lang),
              (std::vector<std::string>{"1)  flag 5 is off (again)", "2)  "}));
    // The comparison mark selects the word "gt", and "#1" then shows the operand without it.
    EXPECT_EQ(DescribeItems("al>3", false, describer, lang), (std::vector<std::string>{"1)  al gt 3"}));
    EXPECT_TRUE(DescribeItems("", true, describer, lang).empty());
}

TEST(ParleyerWizardItems, OperandChoicesByCode)
{
    auto lang = language();
    auto races = ChoicesFor(true, "ra", 1, lang);
    // The language names five races, yet the list has 11 entries, so each race number keeps its
    // position even without a name.
    ASSERT_EQ(races.entries.size(), 11u);
    EXPECT_EQ(races.entries[2], "r3");
    EXPECT_EQ(races.indexFor("-3"), 2);
    EXPECT_EQ(races.indexFor("3"), 2);
    // Race choices start at 1, so index 4 means 5; the minus sign is taken from the old operand
    // "-3".
    EXPECT_EQ(races.valueFor(4, "-3"), "-5");  // a negative race stays negative
    EXPECT_EQ(races.valueFor(4, "3"), "5");
    EXPECT_EQ(races.indexFor("0"), -1);
    EXPECT_EQ(races.indexFor("x"), -1);

    auto flags = ChoicesFor(true, "gf", 2, lang);
    EXPECT_EQ(flags.entries, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(flags.indexFor("1"), 1);
    EXPECT_TRUE(ChoicesFor(true, "gf", 1, lang).empty());
    EXPECT_TRUE(ChoicesFor(true, "xx", 1, lang).empty());

    EXPECT_EQ(ChoicesFor(true, "sc", 1, lang).first, 1);
    EXPECT_EQ(ChoicesFor(false, "sc", 1, lang).entries.size(), 0u);  // a result sc has no choices
    auto degree = ChoicesFor(true, "tr", 2, lang);
    EXPECT_TRUE(degree.keepsSign);
    // Degrees start at 0, unlike races, so index 2 stays 2 and the old sign makes it "-2".
    EXPECT_EQ(degree.valueFor(2, "-1"), "-2");
    EXPECT_TRUE(ChoicesFor(true, "sk", 2, lang).empty());
    EXPECT_EQ(ChoicesFor(false, "jo", 1, lang).entries.size(), 2u);
    EXPECT_EQ(ChoicesFor(false, "qu", 2, lang).entries.size(), 7u);
    EXPECT_FALSE(ChoicesFor(false, "tr", 2, lang).keepsSign);
}

// Collects the caption lines used by menu items and submenu titles, then checks that none is left
// out or used more often than expected.
TEST(ParleyerWizardItems, MenuTableUsesEveryCaptionOnceAndNamesAreUnique)
{
    std::set<std::string> names;
    std::multiset<int> testLines, resultLines;
    std::set<std::pair<std::string, int>> submenus;
    int raceItems = 0;
    for (const WizardMenuItem& item : WizardMenuItems()) {
        if (!item.name.empty()) {
            EXPECT_TRUE(names.insert(item.name).second) << item.name;
        }
        if (item.captionSource == 'T') testLines.insert(item.captionLine);
        if (item.captionSource == 'R') resultLines.insert(item.captionLine);
        if (item.captionSource == 'A') ++raceItems;
        if (!item.submenu.empty()) submenus.insert({item.submenu, (item.submenuSource == 'T' ? 0 : 100) + item.submenuLine});
        EXPECT_EQ(item.code.size(), 2u);
    }
    for (const auto& [submenu, line] : submenus) (line >= 100 ? resultLines : testLines).insert(line % 100);
    for (int line = 0; line <= 60; ++line) EXPECT_EQ(testLines.count(line), 1u) << "T" << line;
    // R13 and R14 name the two choices of both jo and uw.
    for (int line = 0; line <= 40; ++line) EXPECT_EQ(resultLines.count(line), line == 13 || line == 14 ? 2u : 1u) << line;
    // Eleven races, each once positive and once negated.
    EXPECT_EQ(raceItems, 22);
    EXPECT_EQ(TestToolButtons().size(), 20u);
    EXPECT_EQ(ResultToolButtons().size(), 15u);
    EXPECT_EQ(SkillPresets().size(), 6u);
}
