// Settings file and language files, including the shipped language files.
#include <gtest/gtest.h>

#include <set>

#include "parleyer/core/Config.h"
#include "parleyer/core/Misc.h"
#include "platform/Text.h"
#include "tests/parleyer/shipped_data.h"
#include "tests/support/TempDir.h"

using namespace parleyer;

// Checks the settings text and the language files, first with small literals that pin the parsing
// rules and then with the shipped language files. ParseConfig() and ParseLanguage() work on text,
// so their rules are tested without files; LoadConfig() and LoadLanguageFile() read from disk and
// differ on a missing file, where the first gives defaults and the second throws. The shipped
// files are checked for completeness against the table ranges and the test and result codes listed
// here.
TEST(ParleyerConfig, SettingsTakeOnlyValidValues)
{
    Settings s = ParseConfig("DefWindowSize     800\r\nDefColWidths      40 x 300\r\nDefLanguage russian.lng\r\n");
    // A window size needs both numbers. With only 800 given, the width is not taken either and
    // both defaults stay.
    EXPECT_EQ(s.width, 750);
    EXPECT_EQ(s.height, 500);
    // Column widths are judged one by one: 40 is taken, "x" leaves the default 250, 300 is taken,
    // and the five widths that are not given keep their defaults.
    EXPECT_EQ(s.colWidths, (std::array<int, 8>{40, 250, 300, 20, 70, 20, 70, 20}));
    EXPECT_EQ(s.language, "russian.lng");

    // EOF ends the settings, so neither of the two sizes behind it may replace 900 x 600.
    s = ParseConfig("DefWindowSize 900 600\r\nEOF\r\nDefWindowSize 1 1\r\ndefwindowsize 2 2\r\n");
    EXPECT_EQ(s.width, 900);
    EXPECT_EQ(s.height, 600);
    // Zero is no valid width, and the default is expected instead.
    EXPECT_EQ(ParseConfig("DefWindowSize 0 600\r\n").width, 750);
}

TEST(ParleyerConfig, SettingsAreWrittenInTheirFixedForm)
{
    Settings s;
    s.language = "ENGLISH.LNG";
    s.width = 640;
    s.height = 480;
    // Each value starts at column 19 behind its padded key, and the widths end with a blank before
    // the line break. Both are part of the expected bytes.
    EXPECT_EQ(ConfigText(s), "DefLanguage       ENGLISH.LNG\r\n"
                             "DefWindowSize     640 480\r\n"
                             "DefColWidths      30 250 250 20 70 20 70 20 \r\n");
    testsupport::TempDir dir;
    SaveConfig(dir / "parleyer.ctl", s);
    Settings back = LoadConfig(dir / "parleyer.ctl");
    EXPECT_EQ(back.language, s.language);
    EXPECT_EQ(back.width, 640);
    // A missing settings file is not an error; it gives the defaults.
    EXPECT_EQ(LoadConfig(dir / "missing.ctl").width, 750);
}

TEST(ParleyerLanguage, SectionRules)
{
    // Each part of the text breaks one rule on purpose. Only an empty line ends a section, so the
    // RESULT header right after "al" is read as an entry. UNKNOWN and PLAYE match no table and
    // their lines are skipped. The section name may be in lower case, as "[test]" shows.
    const std::string text =
        "intro lines are ignored\r\n"
        "[test]\r\n"
        "gf Global flag #1\r\n"
        "/ a comment\r\n"
        "al\r\n"
        "[RESULT]\r\n"
        "jo join\r\n"
        "\r\n"
        "[UNKNOWN]\r\n"
        "whatever\r\n"
        "\r\n"
        "[PLAYE]\r\n"
        "Npc\r\n"
        "\r\n"
        "[PLAYERS\r\n"
        "Speaker\r\n"
        "Player\r\n"
        "\r\n"
        "[MAINDESCRIPTION]\r\n" +
        std::string(60, 'x') +
        "\r\n"
        "\r\n"
        "[QUESTS]\r\n"
        "one\r\n"
        "EOF\r\n"
        "two\r\n";
    LanguageTables t = ParseLanguage(text);
    // The four entries are gf, al, "[R" and jo; the line that starts with a slash is skipped as a
    // comment.
    ASSERT_EQ(t.testTable.size(), 4u);  // the RESULT header and its line are read as test entries
    EXPECT_EQ(t.testTable[0].code, "gf");
    EXPECT_EQ(t.testTable[0].templ, "Global flag #1");
    EXPECT_EQ(t.testTable[1].code, "al");
    EXPECT_EQ(t.testTable[1].templ, "");
    // The code is the first two characters of the line, whatever they are.
    EXPECT_EQ(t.testTable[2].code, "[R");
    EXPECT_TRUE(t.resultTable.empty());
    EXPECT_EQ(t.player[0], "Speaker");  // "[PLAYERS" without "]" names "PLAYER"
    EXPECT_EQ(t.label(0).size(), 50u);  // cut to the table's width
    // This table fills from index 1, while the player table above fills from 0.
    EXPECT_EQ(t.quests[1], "one");
    EXPECT_EQ(t.quests[2], "");  // EOF ends the file
}

TEST(ParleyerLanguage, GeneratedDialogKindsTakeTwoLines)
{
    // The first line of a kind holds flags, name and description, separated by blanks, so blanks
    // inside a name are written as underscores. The second line is the template and is taken as it
    // stands, even when it starts with a slash as in the second kind.
    LanguageTables t = ParseLanguage("[GENERATEDDIALOG]\r\n5 Area_marks Marks_areas\r\nAreas *A1\r\n"
                                     "1 Barter Trade\r\n/not a comment here\r\n\r\n");
    EXPECT_EQ(t.dialogKinds[0].flags, 5);
    EXPECT_EQ(t.dialogKinds[0].name, "Area marks");
    EXPECT_EQ(t.dialogKinds[0].description, "Marks areas");
    EXPECT_EQ(t.dialogKinds[0].templ, "Areas *A1");
    EXPECT_EQ(t.dialogKinds[1].templ, "/not a comment here");
    EXPECT_THROW(LoadLanguageFile("/no/such/folder/english.lng"), std::exception);
}

TEST(ParleyerLanguage, ShippedFilesFillEverySection)
{
    for (const char* name : {"english.lng", "russian.lng", "russte.lng"}) {
        SCOPED_TRACE(name);
        LanguageTables t = LoadLanguageFile(parleyer_test::shippedData() / name);
        // Both bounds are included, so 0 to 40 checks 41 entries. Tables that start at 1 are
        // checked from there because their entry 0 is not filled from the file.
        auto allFilled = [](const auto& table, std::size_t from, std::size_t to) {
            for (std::size_t i = from; i <= to; ++i)
                if (table[i].empty()) return false;
            return true;
        };
        EXPECT_TRUE(allFilled(t.quests, 1, 7));
        EXPECT_TRUE(allFilled(t.degree, 1, 4));
        EXPECT_TRUE(allFilled(t.skills, 1, 16));
        EXPECT_TRUE(allFilled(t.races, 1, 11));
        EXPECT_TRUE(allFilled(t.colleges, 1, 16));
        EXPECT_TRUE(allFilled(t.mainMenu, 0, 40));
        EXPECT_TRUE(allFilled(t.mainDescription, 0, 46));
        EXPECT_TRUE(allFilled(t.player, 0, 1));
        EXPECT_TRUE(allFilled(t.gender, 0, 5));
        EXPECT_TRUE(allFilled(t.in, 0, 1));
        EXPECT_TRUE(allFilled(t.captions, 0, 35));
        EXPECT_TRUE(allFilled(t.skillKind, 0, 3));
        EXPECT_TRUE(allFilled(t.testButtonsHints, 0, 19));
        EXPECT_TRUE(allFilled(t.resultButtonsHints, 0, 19));
        EXPECT_TRUE(allFilled(t.testButtons, 0, 60));
        EXPECT_TRUE(allFilled(t.resultButtons, 0, 40));
        EXPECT_TRUE(allFilled(t.greetingTests, 0, 13));
        EXPECT_TRUE(allFilled(t.spells, 0, 79));
        for (const auto& kind : t.dialogKinds) EXPECT_FALSE(kind.name.empty());
        // Jump-list entries are recognised by the two words of label 10.
        EXPECT_FALSE(WordAt(t.label(10), 2).empty());
        EXPECT_TRUE(WordAt(t.label(10), 3).empty());

        // Every code the wizard offers and the descriptions look up has a template.
        std::set<std::string> tests, results;
        // Codes are collected into sets so that a missing one is reported by name, together with
        // the language file named by the trace above.
        for (const auto& e : t.testTable) tests.insert(e.code);
        for (const auto& e : t.resultTable) results.insert(e.code);
        for (const char* code : {"$$", "ar", "ia", "me", "fo", "pa", "wa", "wt", "gf", "lf", "pf", "gv", "pv", "lc",
                                 "al", "na", "re", "in", "ni", "qu", "qa", "qb", "rq", "ru", "rp", "ss", "tr", "sk",
                                 "le", "sc", "ps", "ha", "ra", "ch", "pe", "ma", "ta"})
            EXPECT_TRUE(tests.count(code)) << "test " << code;
        for (const char* code : {"$$", "in", "np", "jo", "lv", "sc", "so", "wa", "uw", "nk", "or", "gf", "lf", "pf",
                                 "gv", "pv", "lc", "re", "al", "ri", "ii", "ce", "su", "qu", "ss", "rp", "ru", "rq",
                                 "tr", "et", "xp", "fp", "mm", "co", "fl"})
            EXPECT_TRUE(results.count(code)) << "result " << code;
    }
    LanguageTables russian = LoadLanguageFile(parleyer_test::shippedData() / "russian.lng");
    // The table keeps the bytes of the file in code page 1251; they are converted only here, for
    // the comparison with the UTF-8 literal.
    EXPECT_EQ(platform::fromCp1251(russian.label(0)), QString::fromUtf8("Строка"));
}
