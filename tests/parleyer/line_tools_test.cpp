// Line buffers, the Navigator's entries and the line tools of the dialog editor.
#include <gtest/gtest.h>

#include <random>

#include "parleyer/core/LineBuffers.h"
#include "parleyer/core/LineTools.h"
#include "platform/Files.h"
#include "tests/parleyer/odd_dialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

using namespace parleyer;

namespace {

DialogGrid grid(std::string_view text)
{
    DialogGrid g;
    g.loadText(text);
    return g;
}

// Index 0 of the result is grid row 1: rows() leaves out row 0, which is why the tools count rows
// as rowCount() - 1.
std::vector<std::string> column(const DialogGrid& g, Column c)
{
    std::vector<std::string> out;
    for (const auto& row : g.rows()) out.push_back(row.cell(c));
    return out;
}

// Each label's text is its own index, so an expected hint such as "L17 1 - L15:L16" shows which
// table entries were used and in what order.
LanguageTables labels()
{
    std::string t = "[MAINDESCRIPTION]\r\n";
    for (int k = 0; k <= 46; ++k) t += "L" + std::to_string(k) + "\r\n";
    return ParseLanguage(t + "\r\n");
}

} // namespace

TEST(ParleyerBuffers, RowsGoThroughTheBufferAndBack)
{
    testsupport::TempDir dir;
    auto g = grid("//hello\r\n{1}{Hi}{}{}{}{}{}\r\n\r\n{2}{Bye}{}{3}{gf1 1}{0}{}\r\n");
    auto path = BufferPath(dir.path(), 2);
    EXPECT_EQ(path.filename(), "buffer2.tmp");
    CopyToBuffer(path, g, 1, 2);
    // The range 1 to 2 includes both ends. The empty row is written as seven empty fields, because
    // a blank line in a buffer would give no row when read back.
    EXPECT_EQ(platform::readFileText(path), "//hello\r\n{1}{Hi}{}{}{}{}{}\r\n{}{}{}{}{}{}{}\r\n");
    AppendToBuffer(path, g, 3, 3);
    auto rows = ReadBuffer(path);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0].cell(ColComment), "hello");
    EXPECT_EQ((*rows)[0].cell(ColText), "Hi");
    EXPECT_TRUE((*rows)[1].allEmpty());
    EXPECT_EQ((*rows)[2].cell(ColTest), "gf1 1");
    EXPECT_EQ((*rows)[2].cell(ColR), "0");

    // Append creates a missing file; Clear deletes it; a missing buffer reads as nothing.
    auto other = BufferPath(dir.path(), 5);
    AppendToBuffer(other, g, 1, 1);
    EXPECT_EQ(ReadBuffer(other)->size(), 1u);
    ClearBuffer(other);
    EXPECT_FALSE(ReadBuffer(other));
    EXPECT_NO_THROW(ClearBuffer(other));
    EXPECT_THROW(CopyToBuffer(dir / "missing" / "buffer1.tmp", g, 1, 1), std::exception);
}

TEST(ParleyerBuffers, ACommentLineBelongsToTheLineRightAfterIt)
{
    // The blank line parts "first" from {1}, so that comment is dropped, while "second" stands
    // right above {2} and stays. Neither the blank line nor "stray" becomes a row, which leaves
    // two.
    auto rows = ParseBuffer("//first\r\n\r\n{1}{a}{}{}{}{}{}\r\n//second\r\n{2}{b}{}{}{}{}{}\r\nstray\r\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cell(ColComment), "");
    EXPECT_EQ(rows[1].cell(ColComment), "second");

    // Seven empty fields under a comment: a row that holds only a comment, as the dialog file
    // reads it; without the comment, an empty row.
    rows = ParseBuffer("//only\r\n{}{}{}{}{}{}{}\r\n{}{}{}{}{}{}{}\r\n//on a line\r\n{}{x}{}{}{}{}{}\r\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].isCommentRow());
    EXPECT_FALSE(rows[1].isCommentRow());
    EXPECT_FALSE(rows[2].isCommentRow());
}

TEST(ParleyerBuffers, HintsTellWhatABufferHolds)
{
    testsupport::TempDir dir;
    auto lang = labels();
    auto path = BufferPath(dir.path(), 1);
    auto hint = MakeBufferHint(path, 1, lang);
    EXPECT_FALSE(hint.filled);
    // With no file behind the buffer, label 16 stands where the number of rows would be.
    EXPECT_EQ(hint.text, "L17 1 - L15:L16");

    testsupport::writeFile(path, std::string("//a comment\r\n{1}{Hello}{}{}{}{}{}\r\n"));
    hint = MakeBufferHint(path, 1, lang);
    EXPECT_TRUE(hint.filled);
    // The count is of rows, not of lines in the file: a comment and its line count as 1, though
    // the hint shows both.
    EXPECT_EQ(hint.text, "L17 1 - L15:1 \na comment\n{1}{Hello}{}{}{}{}{}");

    std::string longLine = "{1}{" + std::string(60, 'x') + "}{}{}{}{}{}";
    testsupport::writeFile(path, longLine + "\r\n\r\n{2}{}{}{}{}{}{}\r\n{3}{}{}{}{}{}{}\r\n");
    hint = MakeBufferHint(path, 3, lang);
    // The first line has 75 characters and is cut to 40 plus ".."; the second ".." stands for the
    // lines left out. The blank line is not counted, hence 3.
    EXPECT_EQ(hint.text, "L17 3 - L15:3 \n" + longLine.substr(0, 40) + "..\n..");
}

TEST(ParleyerLineTools, NavigatorListsCommentedSpeakerLines)
{
    auto g = grid("//start\r\n{1}{s}{}{}{}{}{}\r\n//answer\r\n{2}{p}{}{1}{}{}{}\r\n{3}{s}{}{}{}{}{}\r\n"
                  "//zero\r\n{0}{s}{}{}{}{}{}\r\n//later\r\n{20}{s}{}{}{}{}{}\r\n");
    // {2} has its fourth field filled, {3} has no comment and {0} is left out for its number
    // despite its comment, so two entries remain.
    EXPECT_EQ(NavigatorEntries(g), (std::vector<std::string>{"1 - start", "20 - later"}));
}

TEST(ParleyerLineTools, NumberAnswersNeedsRoomBeforeTheNextLine)
{
    const char* head = "{10}{s}{}{}{}{}{}\r\n{1}{a}{}{1}{}{}{}\r\n{1}{b}{}{1}{}{}{}\r\n{1}{c}{}{1}{}{}{}\r\n";
    auto tight = grid(std::string(head) + "{13}{s}{}{}{}{}{}\r\n");
    EXPECT_FALSE(NumberAnswers(tight, 3));
    EXPECT_EQ(column(tight, ColN)[1], "1");

    auto room = grid(std::string(head) + "{14}{s}{}{}{}{}{}\r\n");
    EXPECT_TRUE(NumberAnswers(room, 3));
    EXPECT_EQ(column(room, ColN), (std::vector<std::string>{"10", "11", "12", "13", "14"}));

    // An empty row after the answers is looked past; from the speaker line itself works too.
    auto gap = grid(std::string(head) + "\r\n{13}{s}{}{}{}{}{}\r\n");
    EXPECT_FALSE(NumberAnswers(gap, 1));
    auto last = grid(std::string(head));
    // No line follows the answers, so no number limits them.
    EXPECT_TRUE(NumberAnswers(last, 1));
    EXPECT_EQ(column(last, ColN)[3], "13");

    auto none = grid("{10}{s}{}{}{}{}{}\r\n{11}{s}{}{}{}{}{}\r\n");
    EXPECT_FALSE(NumberAnswers(none, 1));
    EXPECT_FALSE(NumberAnswers(none, 2));  // the speaker line is the last row
}

TEST(ParleyerLineTools, BlankLinesBeforeSpeakerLines)
{
    auto g = grid("{1}{s}{}{}{}{}{}\r\n{2}{p}{}{1}{}{}{}\r\n//c\r\n{3}{s}{}{}{}{}{}\r\n{4}{p}{}{1}{}{}{}\r\n"
                  "{5}{s}{}{}{}{}{}\r\n");
    EXPECT_EQ(BlankLineBeforeSpeakers(g), 1);  // the first and the last row get none
    EXPECT_EQ(column(g, ColN), (std::vector<std::string>{"1", "2", "", "3", "4", "5"}));
    // The blank line goes above "//c", not between the comment and {3}, since the comment is part
    // of that row.
    EXPECT_EQ(g.saveText(), "{1}{s}{}{}{}{}{}\r\n{2}{p}{}{1}{}{}{}\r\n\r\n//c\r\n{3}{s}{}{}{}{}{}\r\n"
                            "{4}{p}{}{1}{}{}{}\r\n{5}{s}{}{}{}{}{}\r\n");
    EXPECT_EQ(BlankLineBeforeSpeakers(g), 2);  // the empty row gets one too
    EXPECT_EQ(column(g, ColN), (std::vector<std::string>{"1", "2", "", "", "", "3", "4", "5"}));

    auto one = grid("{1}{s}{}{}{}{}{}\r\n");
    EXPECT_EQ(BlankLineBeforeSpeakers(one), 0);
}

TEST(ParleyerLineTools, DeleteEmptyLinesKeepsTheLastRow)
{
    auto g = grid("{1}{s}{}{}{}{}{}\r\n\r\n//only a comment\r\n{2}{s}{}{}{}{}{}\r\n\r\n");
    // Row 3 was loaded with fields, so emptying them does not turn it into a comment row. It is
    // deleted although its comment cell is filled: rows 2, 3 and 4 make the count of 3, and the
    // empty row 5 stays as the last.
    g.row(3).cells[ColComment] = "note";
    g.row(3).cells[ColN].clear();
    g.row(3).cells[ColText].clear();
    g.insertRow(5);
    ASSERT_EQ(g.rowCount() - 1, 5);
    EXPECT_EQ(DeleteEmptyLines(g), 3);
    EXPECT_EQ(column(g, ColN), (std::vector<std::string>{"1", ""}));
    EXPECT_EQ(DeleteEmptyLines(g), 0);
}

TEST(ParleyerLineTools, ClearCommentsLeavesNoCommentLine)
{
    auto g = grid("//one\r\n//two\r\n{1}{s}{}{}{}{}{}\r\n{2}{s}{}{}{}{}{}\r\n//tail\r\n");
    ClearComments(g);
    // Two entries also mean that neither "//one" nor "//tail" is left as a row of its own.
    EXPECT_EQ(column(g, ColComment), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(g.saveText(), "{1}{s}{}{}{}{}{}\r\n{2}{s}{}{}{}{}{}\r\n");
}

namespace {

// The two tools as their steps read, row by row with Insert line and Delete lines.
int blankLinesStepByStep(DialogGrid& g)
{
    if (g.rowCount() - 1 < 2) return 0;
    int inserted = 0;
    // The bound is read again on each turn because insertions move the last row down. The first
    // and the last row are never visited.
    for (int r = 2; r < g.rowCount() - 1;) {
        if (g.row(r).isCommentRow() || isPlayerLine(g.row(r))) {
            ++r;
            continue;
        }
        // Climbs over the comment rows above the line, so that the blank row goes before the whole
        // group. If they reach row 1, nothing is inserted.
        int at = r;
        while (at > 1 && g.row(at - 1).isCommentRow()) --at;
        if (at > 1) {
            g.insertRow(at);
            ++inserted;
            // Inserting pushes the current line from r to r + 1, so the next unvisited row is r +
            // 2. A step of one would meet the same line again and insert without end.
            r += 2;
        } else {
            ++r;
        }
    }
    return inserted;
}

int deleteEmptyStepByStep(DialogGrid& g)
{
    if (g.rowCount() - 1 < 2) return 0;
    int deleted = 0;
    for (int r = 1; r < g.rowCount() - 1;) {
        if (g.row(r).fieldsEmpty() && !g.row(r).isCommentRow()) {
            // r stays where it is, since the row below moves up into its place; advancing would
            // skip the second of two empty rows.
            g.deleteRows(r, r);
            ++deleted;
        } else {
            ++r;
        }
    }
    return deleted;
}

} // namespace

// The tools work in one pass over the rows; on generated dialogs they give the rows that the
// steps give row by row.
TEST(ParleyerLineTools, OnePassToolsGiveTheRowsOfTheStepByStepTools)
{
    // The fixed seed gives the same dialogs on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < 300; ++i) {
        const std::string file = parleyer_test::oddDialogFile(rng);
        for (int twice = 0; twice < 2; ++twice) {
            DialogGrid fast = grid(file), slow = grid(file);
            if (twice) {
                // On the second turn both grids already hold inserted blank rows, each made by its
                // own tool, so the comparison also covers empty rows next to each other.
                BlankLineBeforeSpeakers(fast);
                blankLinesStepByStep(slow);
            }
            ASSERT_EQ(BlankLineBeforeSpeakers(fast), blankLinesStepByStep(slow)) << file;
            ASSERT_EQ(fast.saveText(), slow.saveText()) << file;
            // Runs on the grids as the insertion left them, so the blank rows just added are among
            // those to delete.
            ASSERT_EQ(DeleteEmptyLines(fast), deleteEmptyStepByStep(slow)) << file;
            ASSERT_EQ(fast.saveText(), slow.saveText()) << file;
            // The column has one entry per row, so this compares the number of rows as well as
            // their comments.
            ASSERT_EQ(column(fast, ColComment), column(slow, ColComment)) << file;
        }
    }
}
