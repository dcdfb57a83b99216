// Line descriptions: first line, texts, tests and results, responses, jump list, status texts
// and the message entries collected from the module's message files.
#include <gtest/gtest.h>

#include <thread>

#include "parleyer/core/Describe.h"
#include "parleyer/core/Misc.h"
#include "platform/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

using namespace parleyer;

namespace {

// A small language whose labels name themselves: label k reads "Lk" (label 10 "Go to").
std::string testLanguage()
{
    std::string t = "[MAINDESCRIPTION]\r\n";
    // Labels 0 to 46 are all filled, so a wrong label index shows up in a failing test as a wrong
    // number. Label 10 has two words, as jump list entries need.
    for (int k = 0; k <= 46; ++k) t += (k == 10 ? std::string("Go to") : "L" + std::to_string(k)) + "\r\n";
    // The first three gender texts stand for G of -1, 0 and 1, so the table index is G + 1. The
    // two IN texts are chosen by the sign of I: the first for negative values, the second for
    // positive ones.
    t += "\r\n[PLAYER]\r\nNpc\r\nPc\r\n\r\n[GENDER]\r\ng-none\r\ng0\r\ng1\r\nG3\r\nG4\r\nG5\r\n\r\n";
    t += "[IN]\r\natmost\r\natleast\r\n\r\n";
    t += "[SKILLS]\r\n";
    for (int k = 1; k <= 16; ++k) t += "skill" + std::to_string(k) + "\r\n";
    // The quests table fills from index 1, so q0 lands at 1 and a quest value of 2 finds q2 at
    // index 3.
    t += "\r\n[QUESTS]\r\nq0\r\nq1\r\nq2\r\nq3\r\nq4\r\nq5\r\nq6\r\n\r\n";
    t += "[RACES]\r\nhuman\r\ndwarf\r\n\r\n";
    // Entries 0 to 9 name the greeting tests, and the last four are the joining words "if flag",
    // "to line", "no line" and "when".
    t += "[GREETINGTESTS]\r\nt0\r\nt1\r\nt2\r\nt3\r\nt4\r\nt5\r\nt6\r\nt7\r\nt8\r\nt9\r\nif flag\r\nto line\r\nno line\r\nwhen\r\n\r\n";
    t += "[TEST]\r\n";
    // In a template #1 stands for the first number of an item, and !2{...} picks one of the listed
    // words by the second number: gf3 0 gives "flag 3 off" and gf4 -1 gives "flag 4 neg".
    t += "gf flag #1 !2{on,off,neg,plus,other}\r\n";
    t += "zz #1 #2 #3 !1{a,b,c,d,e}!2{a,b,c,d,e}!3{a,b,c,d,e}\r\n";
    t += "qu quest #1 in &Q2\r\n";
    // The doubled blanks are deliberate: the description must come out with single ones.
    t += "ra race &R1  is  here\r\n";
    t += "\r\n[RESULT]\r\n";
    t += "al al #1 !1{p,z,m,pl,lt,gt,o}\r\n";
    t += "jo join #2\r\n";
    t += "ce combat\r\n";
    t += "\r\n[GENERATEDDIALOG]\r\n";
    // The kinds have no letter of their own in the file; they are found by position. All 26 must
    // be written in order, or each kind after a gap would answer to the wrong letter.
    for (char c = 'A'; c <= 'Z'; ++c) {
        switch (c) {
        case 'A': t += "5 Area Marks_areas\r\nAreas *A1\r\n"; break;
        case 'G': t += "5 Greet Greets\r\n*G1\r\n"; break;
        case 'K': t += "5 Train Trains\r\n*S1\r\n"; break;
        case 'Q': t += "5 Quest Quest_line\r\nquest %1 &Q.\r\n"; break;
        case 'R': t += "5 Rumor Rumors\r\n*R1\r\n"; break;
        case 'F': t += "7 Follow Follows\r\nthen #1\r\n"; break;
        default: t += std::string("1 K") + c + " -\r\n-\r\n"; break;
        }
    }
    t += "\r\n";
    return t;
}

// Holds what a describer needs: the language tables, the message cache and an empty module folder.
// Each test gets a fresh fixture, so cache counts start at zero and message files exist only where
// the test writes them. Within one test the describe() calls share the cache and the folder.
struct Fixture : ::testing::Test {
    LanguageTables lang = ParseLanguage(testLanguage());
    MessageFileCache cache;
    testsupport::TempDir module;

    // The row is the position in the grid, counted from 1, and not the number in the line:
    // "{2}{Hi}..." alone in a file is row 1. Each call builds a new grid and a new describer, so
    // nothing but the cache carries over.
    LineDescription describe(const std::string& text, int row, ViewSwitches view = {})
    {
        DialogGrid grid;
        grid.loadText(text);
        LineDescriber d(lang, cache, module.path(), view);
        return d.MakeLineDescr(grid, row);
    }
    static std::vector<std::string> texts(const LineDescription& d)
    {
        std::vector<std::string> out;
        for (const auto& l : d.lines) out.push_back(l.text);
        return out;
    }
};

using ParleyerDescribe = Fixture;

} // namespace

TEST_F(ParleyerDescribe, EmptyRowIsOneBoldLine)
{
    DialogGrid grid;
    grid.loadText("{1}{a}{}{}{}{}{}\r\n\r\n{2}{b}{}{}{}{}{}\r\n");
    // A comment does not make the row count as filled; the description is still the one for an
    // empty row.
    grid.row(2).cells[ColComment] = "ignored";
    LineDescriber describer(lang, cache, module.path());
    auto d = describer.MakeLineDescr(grid, 2);
    ASSERT_EQ(d.lines.size(), 1u);
    EXPECT_EQ(d.lines[0].text, "L16 L0");
    EXPECT_TRUE(d.lines[0].bold);
    // The panel gives the number of rows, 3, and not the current row, which is 2.
    EXPECT_EQ(d.panels[2], "L14 : 3");
}

TEST_F(ParleyerDescribe, SpeakerTexts)
{
    // On a speaker line G holds a second text. When it is equal to the first or empty, the text is
    // shown once without headings; only two different texts get the headings L5 and L6.
    EXPECT_EQ(texts(describe("{1}{Hello}{Hello}{}{}{}{}\r\n", 1)),
              (std::vector<std::string>{"L0 1 - L1 Npc", "\"Hello\""}));
    EXPECT_EQ(texts(describe("{1}{Hello}{}{}{}{}{}\r\n", 1)), (std::vector<std::string>{"L0 1 - L1 Npc", "\"Hello\""}));
    auto two = describe("{1}{Hello}{Bye}{}{}{}{}\r\n", 1);
    EXPECT_EQ(texts(two), (std::vector<std::string>{"L0 1 - L1 Npc", "L5", "\"Hello\"", "L6", "\"Bye\""}));
    EXPECT_TRUE(two.lines[1].bold);
}

TEST_F(ParleyerDescribe, PlayerConditions)
{
    EXPECT_EQ(describe("{2}{Hi}{}{-5}{}{}{}\r\n", 1).lines.at(0).text, "L0 2 - L1 Pc (g-none) atmost L2 5");
    EXPECT_EQ(describe("{2}{Hi}{1}{7}{}{}{}\r\n", 1).lines.at(0).text, "L0 2 - L1 Pc (g1) atleast L2 7");
    // A G outside -1..1 gives no description, on a player line and on a speaker line alike; a G
    // that is no number reads as -1.
    struct Case {
        const char* line;
        bool described;
    } cases[] = {
        {"{2}{Hi}{5}{7}{}{}{}", false},   {"{2}{Hi}{-2}{7}{}{}{}", false}, {"{1}{Hello}{55}{}{}{}{}", false},
        {"{1}{Hello}{2}{}{}{}{12}", false}, {"{1}{Hello}{-1}{}{}{}{}", true}, {"{1}{Hello}{Hi 2}{}{}{}{}", true},
        {"{2}{Hi}{1}{7}{}{}{}", true},
    };
    for (const Case& c : cases) {
        const auto d = describe(std::string(c.line) + "\r\n", 1);
        EXPECT_EQ(!d.lines.empty(), c.described) << c.line;
        if (!c.described) {
            // A line without description must not offer jumps either.
            EXPECT_TRUE(d.jumpList.empty()) << c.line;
        }
    }
}

TEST_F(ParleyerDescribe, ResponsesAndJumpList)
{
    // R decides the last line and the jump entry. Zero gives L9, a negative value gives L8 with
    // the number shown without its sign, and the full stop belongs only to the description.
    auto zero = describe("{1}{a}{}{1}{}{0}{}\r\n", 1);
    EXPECT_EQ(zero.lines.back().text, "L7 L9");
    EXPECT_EQ(zero.jumpList, (std::vector<std::string>{"L9"}));
    auto negative = describe("{1}{a}{}{1}{}{-3}{}\r\n", 1);
    EXPECT_EQ(negative.lines.back().text, "L7 L8 3.");
    EXPECT_EQ(negative.jumpList, (std::vector<std::string>{"L8 3"}));
    auto malformed = describe("{1}{a}{}{1}{}{x}{}\r\n", 1);
    // A response that is no number reads as -1 and is shown as L8 with 1.
    EXPECT_EQ(malformed.lines.back().text, "L7 L8 1.");
    auto positive = describe("{1}{aa}{}{1}{}{5}{jo0 5,ce,jo1 5}\r\n//target\r\n{5}{b}{}{}{}{}{}\r\n", 1);
    // A positive response names its target line, and that line's comment is added in brackets.
    EXPECT_EQ(texts(positive).at(2), "L7 Go to 5 (target)");
    // Repeated entries are listed once.
    EXPECT_EQ(positive.jumpList, (std::vector<std::string>{"Go to 5", "L9"}));
}

TEST_F(ParleyerDescribe, TestAndResultItems)
{
    // zz has no numbers at all, so each # shows 1 and each choice falls to its last word, here e.
    // The code "nope" is in no table and gives no line.
    auto tests = texts(describe("{2}{Hi}{}{1}{zz,gf3 0, gf4 -1,nope 1}{}{}\r\n", 1));
    EXPECT_EQ(tests, (std::vector<std::string>{"L0 2 - L1 Pc (g-none) atleast L2 1", "\"Hi\"", "L3", "1) 1 1 1 eee",
                                               "2) flag 3 off", "3) flag 4 neg"}));
    // The sign between code and number picks the word: al<1 gives lt, al>1 gives gt, al+2 gives
    // pl, and a plain positive number gives p. The number is shown without the sign.
    auto results = texts(describe("{1}{aa}{}{}{}{}{al<1,al>1,al+2,al1}\r\n", 1));
    EXPECT_EQ(results, (std::vector<std::string>{"L0 1 - L1 Npc", "\"aa\"", "L4", "1) al 1 lt", "2) al 1 gt",
                                                 "3) al 2 pl", "4) al 1 p"}));
    // Quest values count from 0 and race values from 1: qu1 2 finds q2, and ra2 finds dwarf, the
    // second race. ra40 lies outside the table and shows label 13 instead of a name.
    auto lookups = texts(describe("{2}{Hi}{}{1}{qu1 2,ra2,ra40,ra-1}{}{}\r\n", 1));
    EXPECT_EQ(lookups.at(3), "1) quest 1 in q2");
    EXPECT_EQ(lookups.at(4), "2) race dwarf is here");  // blanks are not doubled
    EXPECT_EQ(lookups.at(5), "3) race L13 is here");    // outside the table
    EXPECT_EQ(lookups.at(6), "4) race human is here");  // values are taken without their sign
}

TEST_F(ParleyerDescribe, GeneratedDialogs)
{
    // The letter before the colon picks the kind in either case, so a:x is kind A, and *A1 is
    // replaced by the parameters.
    EXPECT_EQ(texts(describe("{1}{a:x}{}{}{}{}{}\r\n", 1)),
              (std::vector<std::string>{"L0 1 - L1 Npc", "L11 \"Area\"", "Marks areas", "L12", "Areas x"}));
    // With the first switch off, the kind's description and the heading L12 are left out, while
    // the filled template stays.
    EXPECT_EQ(texts(describe("{1}{a:x}{}{}{}{}{}\r\n", 1, ViewSwitches{false, true})),
              (std::vector<std::string>{"L0 1 - L1 Npc", "L11 \"Area\"", "Areas x"}));
    // A digit before the colon is no kind, so the text is quoted like ordinary speech.
    EXPECT_EQ(texts(describe("{1}{1:abc}{}{}{}{}{}\r\n", 1)).back(), "\"1:abc\"");
    // Skill values count from 0 while the table starts at 1, so 3 finds skill4. 40 has no entry
    // and stays a bare number.
    EXPECT_EQ(texts(describe("{1}{K:3,40}{}{}{}{}{}\r\n", 1)).back(), "3 (skill4),40");
    auto greet = describe("{1}{G:0 fl 5,1 11,2 0,12 4,3 x}{}{}{}{}{}\r\n", 1);
    auto lines = texts(greet);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"if flag 5 when t0", "to line 11 when t1", "no line - t2"}));
    EXPECT_EQ(greet.jumpList, (std::vector<std::string>{"Go to 11"}));
    EXPECT_EQ(describe("{1}{F:12}{}{}{}{}{}\r\n", 1).jumpList, (std::vector<std::string>{"Go to 12"}));
    // A long parameter list is read without trouble.
    auto longText = "{1}{A:" + std::string(5000, '7') + "}{}{}{}{}{}\r\n";
    EXPECT_FALSE(describe(longText, 1).lines.empty());
}

TEST_F(ParleyerDescribe, StatusPanelsShowTheBlockAndLineComments)
{
    const std::string text = "//block\r\n{1}{a}{}{}{}{}{}\r\n//mine\r\n{2}{b}{}{1}{}{}{}\r\n"
                             "{3}{c}{}{}{}{}{}\r\n//answer\r\n{4}{d}{}{2}{}{}{}\r\n";
    auto speaker = describe(text, 1);
    EXPECT_EQ(speaker.panels[0], "L43 : block");
    // Panel 0 belongs to the block and panel 1 to the player line's own comment, so a speaker line
    // leaves panel 1 empty.
    EXPECT_EQ(speaker.panels[1], "");
    auto player = describe(text, 2);
    EXPECT_EQ(player.panels[0], "L43 : block");
    EXPECT_EQ(player.panels[1], "L44 : mine");
    auto underBare = describe(text, 4);
    // When the speaker line above has no comment, the player line's own comment moves to panel 0
    // and panel 1 stays empty.
    EXPECT_EQ(underBare.panels[0], "L44 : answer");
    EXPECT_EQ(underBare.panels[1], "");
    // Without any comment to show, panel 0 says so with L45.
    EXPECT_EQ(describe(text, 3).panels[0], "L45");

    // A row that only shows a comment line between the speaker line and its answer is no
    // speaker line: the block is still the speaker line's.
    const std::string commented = "//block\r\n{1}{a}{}{}{}{}{}\r\n//old note\r\n//mine\r\n{2}{b}{}{1}{}{}{}\r\n";
    auto under = describe(commented, 3);
    EXPECT_EQ(under.panels[0], "L43 : block");
    EXPECT_EQ(under.panels[1], "L44 : mine");
}

TEST_F(ParleyerDescribe, CollectsMessageEntriesOfTheModule)
{
    testsupport::writeMesFile(module / "semes" / "globalflags.mes",
                              {{3, "three"}, {4, "four"}, {5, "five"}, {6, "six"}, {7, "seven"}});
    testsupport::writeMesFile(module / "mes" / "game_rd_npc_m2m.mes", {{60, "rumor three"}});
    testsupport::writeMesFile(module / "mes" / "gamearea.mes", {{12, "1 2 /Town/ x"}});
    testsupport::writeMesFile(module / "mes" / "gamequestlog.mes", {{9, "find the ring"}});

    // One describer is used directly so that number lists can be tested without a dialog line
    // around them. The index picks the kind of message: 0 is areas, 2 rumors, 3 quests and 6
    // global flags.
    LineDescriber d(lang, cache, module.path());
    d.CollectMesEntries(6, "3-5,7");
    EXPECT_EQ(d.result().collected[6],
              (std::vector<std::string>{"3 - \"three\"", "4 - \"four\"", "5 - \"five\"", "7 - \"seven\""}));
    // Entries are added to those already collected, so the lists must be emptied before the next
    // comparison.
    d.reset();
    d.CollectMesEntries(6, "-5");
    EXPECT_TRUE(d.result().collected[6].empty());
    d.CollectMesEntries(6, "1-4000000000");  // stops at 100 numbers
    // The range is cut to 1 to 100, and the flags file has five entries there, 3 to 7. The upper
    // bound does not fit a signed 32-bit integer.
    EXPECT_EQ(d.result().collected[6].size(), 5u);
    EXPECT_EQ(LineDescriber::ListNumbers("1-4000000000").size(), 100u);
    // A range that runs backwards is empty and is not turned round.
    EXPECT_EQ(LineDescriber::ListNumbers("9-3").size(), 0u);

    auto flagged = describe("{2}{Hi}{}{1}{gf5,gf5}{}{}\r\n", 1);
    // Collected entries are not merged, unlike jump list entries: two tests of flag 5 list its
    // text twice.
    EXPECT_EQ(flagged.collected[6], (std::vector<std::string>{"5 - \"five\"", "5 - \"five\""}));
    // The heading stands third from the end because the two collected entries follow it.
    EXPECT_EQ(texts(flagged).at(texts(flagged).size() - 3), "L40L33");

    // Rumor 3 is found under number 60 of its file. For areas only the name between the slashes is
    // taken, and quests use their number as it stands.
    EXPECT_EQ(describe("{1}{R:3}{}{}{}{}{}\r\n", 1).collected[2], (std::vector<std::string>{"3 - \"rumor three\""}));
    EXPECT_EQ(describe("{1}{A:12}{}{}{}{}{}\r\n", 1).collected[0], (std::vector<std::string>{"12 - \"Town\""}));
    EXPECT_EQ(describe("{1}{Q:9}{}{}{}{}{}\r\n", 1).collected[3], (std::vector<std::string>{"9 - \"find the ring\""}));
    // The second switch turns off the message texts in the shown lines.
    EXPECT_TRUE(describe("{1}{Q:9}{}{}{}{}{}\r\n", 1, ViewSwitches{true, false}).lines.back().text.find("find") ==
                std::string::npos);
}

TEST_F(ParleyerDescribe, MessageFilesAreReadOnceWhileUnchanged)
{
    auto flags = module / "semes" / "globalflags.mes";
    testsupport::writeMesFile(flags, {{5, "five"}});
    describe("{2}{Hi}{}{1}{gf5}{}{}\r\n", 1);
    // The describer is a new one, so the single read counted below can only come from the shared
    // cache.
    describe("{2}{Hi}{}{1}{gf5}{}{}\r\n", 1);
    EXPECT_EQ(cache.reads(), 1);
    testsupport::writeMesFile(flags, {{5, "five, changed"}});
    // Both writes can fall within one tick of the file system's clock. Moving the time five
    // seconds on makes the change certain to be seen.
    std::filesystem::last_write_time(flags, std::filesystem::last_write_time(flags) + std::chrono::seconds(5));
    EXPECT_EQ(describe("{2}{Hi}{}{1}{gf5}{}{}\r\n", 1).collected[6],
              (std::vector<std::string>{"5 - \"five, changed\""}));
    EXPECT_EQ(cache.reads(), 2);
}

TEST_F(ParleyerDescribe, MissingModuleFolderCollectsNothing)
{
    MessageFileCache other;
    LineDescriber d(lang, other, module / "no such module");
    d.CollectMesEntries(6, "5");
    EXPECT_TRUE(d.result().collected[6].empty());
    // An empty path is the case of a dialog with no module folder, and it must behave like a
    // folder that does not exist.
    LineDescriber none(lang, other, {});
    none.CollectMesEntries(6, "5");
    EXPECT_TRUE(none.result().collected[6].empty());
}

TEST_F(ParleyerDescribe, AHugeFieldIsDescribedByItsBeginning)
{
    // Moving onto a row must not lay out megabytes: every shown line and panel stays short.
    const std::string huge(3'000'000, 'x');
    // Each case puts the huge text somewhere else: in the two spoken texts, in the tests, response
    // and results, and in a comment that the description of row 2 can also show.
    const std::string cases[] = {
        "{1}{" + huge + "}{" + huge + "}{}{}{}{}\r\n",
        "{1}{Hi}{}{5}{" + huge + "}{" + huge + "}{" + huge + "}\r\n",
        "//" + huge + "\r\n{1}{Hi}{}{}{}{}{}\r\n{2}{Ho}{}{5}{}{1}{}\r\n",
    };
    for (const std::string& text : cases) {
        for (int row : {1, 2}) {
            DialogGrid grid;
            grid.loadText(text);
            // Only the third case has a second row.
            if (row >= grid.rowCount()) continue;
            LineDescriber d(lang, cache, module.path());
            const LineDescription out = d.MakeLineDescr(grid, row);
            // The three extra characters are the dots that mark a cut text.
            for (const auto& line : out.lines) EXPECT_LE(line.text.size(), kShownTextLimit + 3);
            for (const auto& entry : out.jumpList) EXPECT_LE(entry.size(), kShownTextLimit + 3);
        }
    }
    // Both texts are equal, so the text stands once, at index 1. The cut removes the closing
    // quote, and the line ends in the dots.
    const std::string first = texts(describe(cases[0], 1)).at(1);
    EXPECT_EQ(first.substr(0, 4), "\"xxx");
    EXPECT_EQ(first.substr(first.size() - 3), "...");
}
