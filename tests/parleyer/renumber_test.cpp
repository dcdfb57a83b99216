// Renumbering: the two numbering modes, the rewriting of responses, generated-dialog texts and
// results, the report of references to lines that do not exist and the quest-line list.
#include <gtest/gtest.h>

#include "parleyer/core/Renumber.h"

using namespace parleyer;

namespace {

// Labels that name themselves: label k reads "Lk".
LanguageTables labels()
{
    // The expected reports below are written in these labels, so "L14 - 5" shows which label was
    // used as well as the value beside it.
    std::string t = "[MAINDESCRIPTION]\r\n";
    for (int k = 0; k <= 46; ++k) t += "L" + std::to_string(k) + "\r\n";
    return ParseLanguage(t + "\r\n");
}

DialogGrid grid(std::string_view text)
{
    DialogGrid g;
    g.loadText(text);
    return g;
}

std::vector<std::string> numbers(const DialogGrid& g)
{
    std::vector<std::string> out;
    for (const auto& row : g.rows()) out.push_back(row.cell(ColN));
    return out;
}

// The other options keep their defaults, and the tests below count on those rewriting generated
// texts and results and listing quests.
RenumberOptions steps(int step)
{
    RenumberOptions o;
    o.step = step;
    return o;
}

// Both arguments are plain ints, block size first: blocks(10, 1) means multiples of 10 with steps
// of 1 between them.
RenumberOptions blocks(int block, int step)
{
    RenumberOptions o;
    o.blocks = true;
    o.block = block;
    o.step = step;
    return o;
}

std::vector<std::string> texts(const std::vector<ReportLine>& report)
{
    std::vector<std::string> out;
    for (const auto& line : report) out.push_back(line.text);
    return out;
}

// The bold flag must match too, so looking for a bold line without passing true finds nothing.
bool has(const std::vector<ReportLine>& report, const std::string& text, bool bold = false)
{
    for (const auto& line : report)
        if (line.text == text && line.bold == bold) return true;
    return false;
}

const LanguageTables kLang = labels();

} // namespace

TEST(ParleyerRenumber, OptionsAreCheckedBeforeAnythingChanges)
{
    // In step mode only e1 is read, as the step, and it must be above 0. In block mode e1 is
    // ignored, e2 is the step and e3 the block size; the step must be at least 1 and smaller than
    // the block, so 9 in 10 passes and 10 in 10 does not.
    struct Case {
        bool blocks;
        const char *e1, *e2, *e3;
        bool ok;
    } cases[] = {
        {false, "1", "1", "10", true},  {false, "10", "x", "x", true},  {false, "0", "1", "10", false},
        {false, "x", "1", "10", false}, {false, "99", "1", "10", true}, {true, "x", "1", "10", true},
        {true, "1", "10", "10", false}, {true, "1", "9", "10", true},   {true, "1", "1", "0", false},
        {true, "1", "0", "10", false},  {true, "1", "1", "x", false},
    };
    for (const auto& c : cases) {
        auto o = ReadRenumberOptions(c.blocks, c.e1, c.e2, c.e3, true, false, true);
        EXPECT_EQ(o.has_value(), c.ok) << c.blocks << " " << c.e1 << " " << c.e2 << " " << c.e3;
        if (o) {
            EXPECT_FALSE(o->rewriteResults);
        }
    }
    EXPECT_EQ(ReadRenumberOptions(false, "10", "1", "10", true, true, true)->step, 10);
    // The step comes from e2 here, so the 7 in e1 has no effect.
    EXPECT_EQ(ReadRenumberOptions(true, "7", "2", "10", true, true, true)->step, 2);
}

TEST(ParleyerRenumber, StepModeNumbersEveryRowEmptyOnesToo)
{
    auto g = grid("{1}{a}{}{}{}{}{}\r\n{2}{b}{}{1}{}{}{}\r\n{3}{c}{}{1}{}{}{}\r\n\r\n{4}{d}{}{}{}{}{}\r\n");
    auto report = RenumberDialog(g, steps(10), kLang);
    EXPECT_EQ(numbers(g), (std::vector<std::string>{"10", "20", "30", "40", "50"}));
    // The blank line is a row of its own: it takes number 40 and is saved with all seven fields.
    EXPECT_EQ(g.saveText(), "{10}{a}{}{}{}{}{}\r\n{20}{b}{}{1}{}{}{}\r\n{30}{c}{}{1}{}{}{}\r\n"
                            "{40}{}{}{}{}{}{}\r\n{50}{d}{}{}{}{}{}\r\n");
    // Five rows were numbered and the last number given is 50. With no missing references, the L18
    // and L19 lines stay out.
    EXPECT_EQ(texts(report), (std::vector<std::string>{"L23", "L14 - 5", "L24", "L25 - 50", "L26", "L32 !"}));
    EXPECT_TRUE(report.front().bold);
    EXPECT_FALSE(report[1].bold);
}

TEST(ParleyerRenumber, BlockModePutsSpeakerLinesOnMultiples)
{
    // Rows with an empty fourth field start a block at the next multiple of 10, and the others add
    // 1 to the number before: 10, 11, 12, then 20, 21.
    auto g = grid("{1}{s}{}{}{}{}{}\r\n{2}{p}{}{1}{}{}{}\r\n{3}{p}{}{1}{}{}{}\r\n{4}{s}{}{}{}{}{}\r\n{5}{p}{}{1}{}{}{}\r\n");
    RenumberDialog(g, blocks(10, 1), kLang);
    EXPECT_EQ(numbers(g), (std::vector<std::string>{"10", "11", "12", "20", "21"}));
    // A block already at a multiple still moves on to the next one.
    auto h = grid("{1}{s}{}{}{}{}{}\r\n{2}{p}{}{1}{}{}{}\r\n{9}{s}{}{}{}{}{}\r\n{9}{s}{}{}{}{}{}\r\n");
    RenumberDialog(h, blocks(2, 1), kLang);
    EXPECT_EQ(numbers(h), (std::vector<std::string>{"2", "3", "4", "6"}));
}

TEST(ParleyerRenumber, ResponsesFollowTheirLinesAndMissingOnesAreReported)
{
    // The old numbers 1, 2, 3, 5, 6, 7 become 10 to 60, so response 5 turns into 40. No row is
    // numbered 77, so that response is kept and reported under its row's new number, 30. The
    // values 0, -3 and 12000 are kept without a report.
    auto g = grid("{1}{s}{}{}{}{}{}\r\n"
                  "{2}{p}{}{1}{}{5}{}\r\n"
                  "{3}{p}{}{1}{}{77}{}\r\n"
                  "{5}{s2}{}{}{}{0}{}\r\n"
                  "{6}{p}{}{1}{}{-3}{}\r\n"
                  "{7}{p}{}{1}{}{12000}{}\r\n");
    auto report = RenumberDialog(g, steps(10), kLang);
    EXPECT_EQ(g.row(2).cell(ColR), "40");
    EXPECT_EQ(g.row(3).cell(ColR), "77");
    EXPECT_EQ(g.row(4).cell(ColR), "0");
    EXPECT_EQ(g.row(5).cell(ColR), "-3");
    EXPECT_EQ(g.row(6).cell(ColR), "12000");
    EXPECT_EQ(texts(report), (std::vector<std::string>{"L23", "L14 - 6", "L24", "L25 - 60", "L26", "L18 !!!!", "L19",
                                                       "L0 30 : L20 Respone Line L21 77", "L32 !"}));
    EXPECT_TRUE(has(report, "L18 !!!!", true));
    EXPECT_TRUE(has(report, "L19", true));
}

TEST(ParleyerRenumber, GeneratedDialogTextsAreRewritten)
{
    // Rows 12, 15, 16 and 17 become 10, 20, 30 and 40. In a G: item the line number follows the
    // first word, while in M: it is the second list item, so the 5 in "M:5,12" stays. A rewritten
    // G: text ends in a blank.
    auto g = grid("{12}{G:1 12,3 15}{}{}{}{}{}\r\n"
                  "{15}{M:5,12}{G:2 99,0 fl 4,1 12}{}{}{}{}\r\n"
                  "{16}{M:5,12,7}{M:1,55}{}{}{}{}\r\n"
                  "{17}{G:a_b 12,,4 15,}{g:1 12}{}{}{}{}\r\n");
    auto report = RenumberDialog(g, steps(10), kLang);
    EXPECT_EQ(g.row(1).cell(ColText), "G:1 10,3 20 ");
    EXPECT_EQ(g.row(2).cell(ColText), "M:5,10");
    EXPECT_EQ(g.row(2).cell(ColG), "G:2 99,0 fl 4,1 10 ");
    EXPECT_EQ(g.row(3).cell(ColText), "M:5,10,7");  // items after the second one are kept
    EXPECT_EQ(g.row(3).cell(ColG), "M:1,55");
    EXPECT_EQ(g.row(4).cell(ColText), "G:a_b 10,,4 20 ");  // nothing after an empty item is lost
    EXPECT_EQ(g.row(4).cell(ColG), "g:1 12");               // only capital kinds are generated dialogs
    EXPECT_TRUE(has(report, "L0 20 : L20 L27 G: L21 99"));
    EXPECT_TRUE(has(report, "L0 30 : L20 L27 M: L21 55"));

    // Row 12 becomes 10, so with either switch left on its cell would change; both must keep the
    // old 12.
    auto off = grid("{12}{G:1 12}{}{}{}{}{jo0 12}\r\n");
    RenumberOptions o = steps(10);
    o.rewriteGenerated = false;
    o.rewriteResults = false;
    RenumberDialog(off, o, kLang);
    EXPECT_EQ(off.row(1).cell(ColText), "G:1 12");
    EXPECT_EQ(off.row(1).cell(ColResult), "jo0 12");
}

TEST(ParleyerRenumber, ResultsJoEtUwAreRewritten)
{
    // Rejoining the items drops the blank after the comma. The 12 after "xx9" stays although row
    // 12 exists, because that code takes no line reference, and the unmatched 40 after "uw1" is
    // kept and reported.
    auto g = grid("{12}{s}{}{}{}{}{gf1 1, jo0 12}\r\n"
                  "{13}{s}{}{}{}{}{et3 13,uw1 40,xx9 12}\r\n");
    auto report = RenumberDialog(g, steps(10), kLang);
    EXPECT_EQ(g.row(1).cell(ColResult), "gf1 1,jo0 10");
    EXPECT_EQ(g.row(2).cell(ColResult), "et3 20,uw1 40,xx9 12");
    EXPECT_TRUE(has(report, "L0 20 : L20 L28 uw L21 40"));
}

TEST(ParleyerRenumber, ReferencesToADoubledNumberTakeTheLaterRow)
{
    // The rows become 5, 10 and 15, and both of the last two were 3, so the response gets 15
    // rather than 10.
    auto g = grid("{1}{s}{}{}{}{3}{}\r\n{3}{a}{}{}{}{}{}\r\n{3}{b}{}{}{}{}{}\r\n");
    RenumberDialog(g, steps(5), kLang);
    EXPECT_EQ(g.row(1).cell(ColR), "15");
}

TEST(ParleyerRenumber, QuestLinesAreListed)
{
    auto g = grid("{1}{Q:42}{}{}{}{}{}\r\n{2}{Q:x}{}{}{}{}{}\r\n{3}{Q:7}{}{}{}{}{}\r\n");
    auto report = RenumberDialog(g, steps(10), kLang);
    auto t = texts(report);
    // Quests come in row order, not sorted, each with its row's new number, just before the
    // closing line. "Q:x" holds no number and is left out.
    EXPECT_EQ(std::vector<std::string>(t.end() - 4, t.end()),
              (std::vector<std::string>{"L29 :", "42 L30 10", "7 L30 30", "L32 !"}));
    EXPECT_TRUE(has(report, "L29 :", true));

    RenumberOptions o = steps(10);
    o.listQuests = false;
    auto quiet = RenumberDialog(g, o, kLang);
    // The heading is bold, so without true this check would pass even if the list were printed.
    EXPECT_FALSE(has(quiet, "L29 :", true));
}

TEST(ParleyerRenumber, RowsWithBracesInsideAFieldAreSavedAsRead)
{
    DialogGrid g = grid("{10}{What brings you {here}?}{}{}{}{}{}\r\n{11}{Work.}{}{5}{}{10}{}\r\n{31}{Unclosed field\r\n");
    RenumberDialog(g, steps(1), kLang);
    // Only the row numbers and the response, 10 to 1, may differ from the text read. Rebuilding
    // the rows from their brace fields would repeat "here" and close the unclosed field.
    EXPECT_EQ(g.saveText(), "{1}{What brings you {here}?}{}{}{}{}{}\r\n{2}{Work.}{}{5}{}{1}{}\r\n{3}{Unclosed field\r\n");
}
