// Dialog files: reading rows, comments and empty rows, writing them back byte for byte.
#include <gtest/gtest.h>

#include "parleyer/core/DialogFile.h"
#include "parleyer/core/Registration.h"
#include "platform/Files.h"
#include "tests/support/TempDir.h"

using namespace parleyer;

namespace {

// Checks how a dialog grid turns file text into rows and back into bytes. Most tests load a
// literal through read(), look at cells directly or at one column through column(), change some
// cells or rows, and compare saveText() with the exact text expected. Rows count from 1 and
// rowCount() is one more than the number of rows, so a file with a single dialog line gives 2. The
// last tests leave the grid and check captions, module folders, the rule for player lines and the
// desktop registration texts.
DialogGrid read(std::string_view text)
{
    DialogGrid grid;
    grid.loadText(text);
    return grid;
}

std::vector<std::string> column(const DialogGrid& grid, Column c)
{
    std::vector<std::string> out;
    for (const auto& row : grid.rows()) out.push_back(row.cell(c));
    return out;
}

} // namespace

TEST(ParleyerDialogFile, ReadsRowsCommentsAndEmptyRows)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> numbers;
        std::vector<std::string> comments;
    };
    // The expected lists hold one entry per row, so their length also checks which lines make no
    // row. A comment makes none here: it goes to the next dialog line, and of two in a row the
    // later one is expected. An empty line makes a row between two dialog lines, but not right
    // after a comment or before the first line.
    const Case cases[] = {
        {"empty line between lines", "{1}{Hello}{Hi}{}{}{}{}\r\n\r\n{2}{Bye}{}{5}{}{3}{}\r\n", {"1", "", "2"}, {"", "", ""}},
        {"leading comment", "// greeting\r\n{1}{Hi}{}{}{}{}{}\r\n", {"1"}, {" greeting"}},
        {"two comments in a row", "{1}{a}{}{}{}{}{}\r\n//first\r\n//second\r\n{2}{b}{}{}{}{}{}\r\n", {"1", "2"}, {"", "second"}},
        {"empty line after a comment", "{1}{a}{}{}{}{}{}\r\n//c\r\n\r\n{2}{b}{}{}{}{}{}\r\n", {"1", "2"}, {"", "c"}},
        {"lines before the first line", "\r\njunk\r\n{1}{a}{}{}{}{}{}\r\n", {"1"}, {""}},
        {"empty number is no dialog line", "{1}{a}{}{}{}{}{}\r\n{}{}{}{}{}{}{}\r\n", {"1", ""}, {"", ""}},
    };
    for (const auto& c : cases) {
        DialogGrid grid = read(c.text);
        EXPECT_EQ(column(grid, ColN), c.numbers) << c.name;
        EXPECT_EQ(column(grid, ColComment), c.comments) << c.name;
    }
    DialogGrid grid = read("{1}{Hello}{Hi}{}{}{}{}\r\n\r\n{2}{Bye}{}{5}{}{3}{}\r\n");
    EXPECT_EQ(grid.row(3).cell(ColI), "5");
    EXPECT_EQ(grid.row(3).cell(ColR), "3");
    EXPECT_TRUE(grid.row(2).allEmpty());
}

TEST(ParleyerDialogFile, LoadThenSaveIsByteIdentical)
{
    // Besides plain lines, the list holds what a parser could easily normalise away: text after
    // the last field, a field that is never closed, nested braces, blanks inside and after fields,
    // and junk before the first line. An unedited row must therefore give back its own line and
    // not one rebuilt from its cells.
    const char* files[] = {
        "{1}{Hello}{Hi}{}{}{}{}\r\n\r\n{2}{Bye}{}{5}{}{3}{}\r\n",
        "// greeting\r\n{1}{Hi}{}{}{}{}{}\r\n",
        "{1}{a}{}{}{}{}{}\r\n//first\r\n//second\r\n{2}{b}{}{}{}{}{}\r\n",
        "{1}{a}{}{}{}{}{}\r\n//c\r\n\r\n\r\n{2}{b}{}{}{}{}{}\r\n",
        "\r\njunk\r\n{1}{a}{}{}{}{}{}\r\n",
        "{1}{a}{}{}{}{}{}\r\n//trailing comment\r\n",
        "//only a comment\r\n",
        "\r\n\r\n",
        "",
        "{10}{G:0 fl 5,1 11,2 0}{}{}{}{}{}\r\n{11}{Q:42}{}{1}{gf1 1, al+1}{12}{jo0 12,ce}\r\n",
        "{7}{Hello {friend}}{}{}{}{}{} trailing\r\n{3}{Yes\r\nsome text\r\n",
        "{1}{ spaced }{}{}{}{}{}   \r\n{}{No number}{}{}{}{}{}\r\n",
    };
    for (const char* text : files) {
        DialogGrid grid = read(text);
        EXPECT_EQ(grid.saveText(), text) << text;
    }
}

TEST(ParleyerDialogFile, TrailingCommentAndCommentOnlyRowsSurvive)
{
    DialogGrid grid = read("{1}{a}{}{}{}{}{}\r\n//end\r\n");
    EXPECT_EQ(grid.rowCount(), 2);  // the trailing comment belongs to no row
    EXPECT_EQ(grid.saveText(), "{1}{a}{}{}{}{}{}\r\n//end\r\n");

    // A row with empty fields and a comment: the comment line, then an empty line.
    grid.row(1).cells.fill("");
    grid.row(1).cells[ColComment] = "note";
    // The row no longer matches its old line {1}{a}, so that line must be gone, while the trailing
    // comment, which is in no cell, still has to come last.
    EXPECT_EQ(grid.saveText(), "//note\r\n\r\n//end\r\n");
}

TEST(ParleyerDialogFile, EditedRowsAreWrittenFromTheirFields)
{
    DialogGrid grid = read("//old\r\n{1}{a}{}{}{}{}{} tail\r\n");
    grid.row(1).cells[ColText] = "b";
    grid.row(1).cells[ColComment] = "new";
    // Once a cell has changed, the line is expected to consist of the seven fields alone, so the
    // text " tail" behind them is gone.
    EXPECT_EQ(grid.saveText(), "//new\r\n{1}{b}{}{}{}{}{}\r\n");
    grid.row(1).cells[ColComment] = "";
    // An emptied comment must leave no line at all, not a bare "//".
    EXPECT_EQ(grid.saveText(), "{1}{b}{}{}{}{}{}\r\n");
}

TEST(ParleyerDialogFile, RowWithoutNumberKeepsItsContentThroughSaveAndReload)
{
    DialogGrid grid = read("{1}{a}{}{}{}{}{}\r\n");
    // The new row gets a number of its own, which is emptied next to leave a row with text and no
    // number.
    grid.addNumberedRow();
    grid.row(2).cells[ColN] = "";
    grid.row(2).cells[ColText] = "kept";
    DialogGrid again = read(grid.saveText());
    ASSERT_EQ(again.rowCount(), 3);
    EXPECT_EQ(again.row(2).cell(ColText), "kept");
    // A second line after it still gets a row of its own.
    DialogGrid two = read("{}{x}{}{}{}{}{}\r\n{2}{y}{}{}{}{}{}\r\n");
    ASSERT_EQ(two.rowCount(), 3);
    EXPECT_EQ(two.row(1).cell(ColText), "x");
    EXPECT_EQ(two.row(2).cell(ColText), "y");
}

TEST(ParleyerDialogFile, SecondLoadStartsClean)
{
    // The comment after the last line is the state that could leak: if loadText() kept it, the
    // second save would end in "//dangling".
    DialogGrid grid = read("{1}{a}{}{}{}{}{}\r\n//dangling\r\n");
    grid.loadText("{5}{b}{}{}{}{}{}\r\n");
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.row(1).cell(ColComment), "");
    EXPECT_EQ(grid.saveText(), "{5}{b}{}{}{}{}{}\r\n");
}

TEST(ParleyerDialogFile, LineCommandsInsertAddDeleteAndMove)
{
    DialogGrid grid = read("{1}{a}{}{}{}{}{}\r\n{2}{b}{}{}{}{}{}\r\n{3}{c}{}{}{}{}{}\r\n");
    grid.insertRow(2);
    EXPECT_EQ(column(grid, ColN), (std::vector<std::string>{"1", "", "2", "3"}));
    // The return value is the row at the place of the deleted block, here 2; deleting all five
    // rows below gives 1.
    EXPECT_EQ(grid.deleteRows(2, 2), 2);
    // The block of rows 2 to 3 changes places with the row above it, so 1, 2, 3 becomes 2, 3, 1.
    EXPECT_TRUE(grid.moveUp(2, 3));
    EXPECT_EQ(column(grid, ColN), (std::vector<std::string>{"2", "3", "1"}));
    // A block that already touches the top or the bottom cannot move; the call returns false, and
    // the order checked after the next move shows that nothing changed.
    EXPECT_FALSE(grid.moveUp(1, 2));
    EXPECT_FALSE(grid.moveDown(2, 3));
    EXPECT_TRUE(grid.moveDown(1, 1));
    EXPECT_EQ(column(grid, ColN), (std::vector<std::string>{"3", "2", "1"}));
    grid.addNumberedRow();
    // The new number is the last row's number plus one, 1 + 1 = 2, even though 2 is already used
    // further up.
    EXPECT_EQ(grid.row(4).cell(ColN), "2");
    grid.row(4).cells[ColN] = "";
    grid.addNumberedRow();
    EXPECT_EQ(grid.row(5).cell(ColN), "0");  // after an empty number
    // Deleting everything still leaves one empty row, so the grid is never without a row to stand
    // on, and it saves as a single empty line.
    EXPECT_EQ(grid.deleteRows(1, 5), 1);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_TRUE(grid.row(1).allEmpty());
    EXPECT_EQ(grid.saveText(), "\r\n");
}

TEST(ParleyerDialogFile, BadInputGivesRowsNotCrashes)
{
    std::string binary;
    // 37 is odd, so the product runs through all 256 byte values before it repeats, and 4096 bytes
    // hold each value sixteen times, among them zero, CR, LF and both braces.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37) & 0xFF);
    DialogGrid grid = read(binary);
    EXPECT_GE(grid.rowCount(), 2);

    std::string longLine = "{1}{" + std::string(100000, 'x') + "}{}{}{}{}{}";
    grid = read(longLine + "\r\n");
    EXPECT_EQ(grid.row(1).cell(ColText).size(), 100000u);
    EXPECT_EQ(grid.saveText(), longLine + "\r\n");

    grid = read("{1{2{3{4\r\n{{{{{{{{{{\r\n}}}}\r\n");
    EXPECT_EQ(grid.saveText(), "{1{2{3{4\r\n{{{{{{{{{{\r\n}}}}\r\n");
}

TEST(ParleyerDialogFile, FilesAreReadAndWrittenWhole)
{
    testsupport::TempDir dir;
    auto path = dir / "00012old_man.dlg";
    platform::writeFileAtomic(path, std::string("{1}{a}{}{}{}{}{}\r\n"));
    DialogGrid grid;
    LoadDlgFile(grid, path);
    grid.row(1).cells[ColText] = "b";
    SaveDlgFile(grid, path);
    EXPECT_EQ(platform::readFileText(path), "{1}{b}{}{}{}{}{}\r\n");
    // The file itself must be the only entry in the folder after the save.
    EXPECT_EQ(platform::listFolder(dir.path()).size(), 1u);  // no temporary file left behind
    EXPECT_THROW(LoadDlgFile(grid, dir / "missing.dlg"), std::exception);
    // A missing folder is an error and is not created on the way.
    EXPECT_THROW(SaveDlgFile(grid, dir / "no folder" / "x.dlg"), std::exception);
}

TEST(ParleyerDialogFile, CaptionAndModuleFolder)
{
    // The first five characters become the number; the rest of the name follows with underscores
    // shown as blanks and ends at the first blank, so "speaks" is dropped.
    EXPECT_EQ(CaptionForFile("/g/modules/M/dlg/00012old_man speaks.dlg"), "00012 - old man");
    EXPECT_EQ(CaptionForFile("x.dlg"), "x - ");
    EXPECT_EQ(CaptionForFile("ab"), "ab - ");
    EXPECT_EQ(ModuleFolderFor("/g/modules/M/dlg/00012old_man.dlg"), std::filesystem::path("/g/modules/M"));
    // A bare file name is taken relative to the current folder. The module folder is two steps
    // above the file, which makes it the parent of the current folder.
    auto relative = ModuleFolderFor("00001a.dlg");
    EXPECT_TRUE(relative.is_absolute());
    EXPECT_EQ(relative, std::filesystem::current_path().parent_path());
}

TEST(ParleyerDialogFile, PlayerLineIsDecidedByI)
{
    DialogRow row;
    EXPECT_FALSE(isPlayerLine(row));
    // Blanks alone count as an empty I, while 0 and negative numbers count as filled, so the test
    // is on content and not on the value.
    row.cells[ColI] = " ";
    EXPECT_FALSE(isPlayerLine(row));
    row.cells[ColI] = "-5";
    EXPECT_TRUE(isPlayerLine(row));
    row.cells[ColI] = "0";
    EXPECT_TRUE(isPlayerLine(row));
}

TEST(ParleyerRegistration, ExecArgumentQuotesReservedCharacters)
{
    EXPECT_EQ(DesktopExecArgument("/opt/my tools/parleyer"), "\"/opt/my tools/parleyer\"");
    // Two layers of escaping meet here: quoting puts one backslash before a reserved character,
    // and the desktop file's string rules double each backslash. A quote thus gets two backslashes
    // in front, a backslash becomes four, and a percent sign is doubled because a single one
    // starts a field code.
    EXPECT_EQ(DesktopExecArgument("/a\"b$c`d\\e%f"), "\"/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e%%f\"");
    EXPECT_EQ(MimeAppsWithDefault(""), "[Default Applications]\napplication/x-vorlane-dialog=parleyer-dialog.desktop\n");
    // The old default is replaced in place and the section after it stays as it was; the empty
    // text above gets the section created.
    EXPECT_EQ(MimeAppsWithDefault("[Default Applications]\napplication/x-vorlane-dialog=old.desktop\n[Added Associations]\n"),
              "[Default Applications]\napplication/x-vorlane-dialog=parleyer-dialog.desktop\n[Added Associations]\n");
}
