// Rows of the name lists built from message-file lines, and the number a chosen row stores.
#include <gtest/gtest.h>

#include "atelier/objects/core/NameLists.h"

using namespace atelier;

// Checks how message-file lines become list rows, how a number finds its row, and how a chosen row
// turns back into a number. The two directions have to agree, since a form shows the row but
// stores only the number.
TEST(NameLists, RowsFollowTheBraceRulesOfEachList)
{
    std::vector<std::string> lines = {"// heading", "{8018}{Leather Armor}", "{12}{a} // note}", "",
                                      "//{9000}{old}", "{8018}{Second}", "no braces {", "{5}{Fire}"};
    NameRows names = buildNameRows(lines, NameRowStyle::Names);
    // Lines lacking two brace groups give no row. In "{12}{a} // note}" only the first closing
    // brace after the text goes, so the later one survives.
    EXPECT_EQ(names.rows, (std::vector<std::string>{"8018- Leather Armor", "12- a // note}", "//9000- old",
                                                    "8018- Second", "5- Fire"}));
    EXPECT_EQ(names.textFor(8018), "8018- Leather Armor");  // the first row of the number
    EXPECT_EQ(names.textFor(77), "77");
    EXPECT_EQ(names.textFor(9000), "9000");  // a commented line names no entry

    NameRows effects = buildNameRows(lines, NameRowStyle::Effects);
    EXPECT_EQ(effects.rows[0], "8018- {Leather Armor}");
    EXPECT_EQ(effects.textFor(5), "5- {Fire}");
}

TEST(NameLists, ChosenRowsStoreTheNumberBeforeTheFirstDash)
{
    struct Case {
        const char* row;
        bool ok;
        std::int32_t n;
    };
    for (const Case& c : {Case{"8018- Leather Armor", true, 8018}, Case{"5- {Fire}", true, 5},
                          Case{"- nothing", false, 0}, Case{"//9000- old", false, 0}, Case{"", false, 0},
                          Case{"12", true, 12}}) {
        // The output is compared only on success, so its value after a refusal is left open.
        std::int32_t n = 0;
        EXPECT_EQ(numberOfRow(c.row, n), c.ok) << c.row;
        if (c.ok) {
            EXPECT_EQ(n, c.n) << c.row;
        }
    }
}
