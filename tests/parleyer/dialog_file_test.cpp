// Dialog files: reading rows, comments and empty rows, writing them back byte for byte.
#include <gtest/gtest.h>

#include "parleyer/core/DialogFile.h"
#include "parleyer/core/Registration.h"
#include "platform/Files.h"
#include "tests/support/TempDir.h"

using namespace parleyer;

namespace {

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
    const Case cases[] = {
        {"empty line between lines", "{1}{Hello}{Hi}{}{}{}{}\r\n\r\n{2}{Bye}{}{5}{}{3}{}\r\n", {"1", "", "2"}, {"", "", ""}},
        {"leading comment", "// greeting\r\n{1}{Hi}{}{}{}{}{}\r\n", {"1"}, {" greeting"}},
        // The dialog line takes the second comment; the first one is shown in a row of its own.
        {"two comments in a row", "{1}{a}{}{}{}{}{}\r\n//first\r\n//second\r\n{2}{b}{}{}{}{}{}\r\n", {"1", "", "2"}, {"", "first", "second"}},
        {"two comments before the first line", "//first\r\n\r\n//second\r\n{1}{b}{}{}{}{}{}\r\n", {"", "1"}, {"first", "second"}},
        {"comment on the last line", "{1}{a}{}{}{}{}{}\r\n//end\r\n", {"1", ""}, {"", "end"}},
        {"comment only", "//only\r\n", {""}, {"only"}},
        {"empty line after a comment", "{1}{a}{}{}{}{}{}\r\n//c\r\n\r\n{2}{b}{}{}{}{}{}\r\n", {"1", "2"}, {"", "c"}},
        {"lines before the first line", "\r\njunk\r\n{1}{a}{}{}{}{}{}\r\n", {"1"}, {""}},
        {"empty number is no dialog line", "{1}{a}{}{}{}{}{}\r\n{}{}{}{}{}{}{}\r\n", {"1", ""}, {"", ""}},
        {"text without a number is no dialog line", "{1}{a}{}{}{}{}{}\r\n{}{Hello}{}{}{}{}{}\r\n", {"1", ""}, {"", ""}},
        {"text without a number before the first line", "{}{Hello}{}{}{}{}{}\r\n{1}{a}{}{}{}{}{}\r\n", {"1"}, {""}},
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
    const char* files[] = {
        "{1}{Hello}{Hi}{}{}{}{}\r\n\r\n{2}{Bye}{}{5}{}{3}{}\r\n",
        "// greeting\r\n{1}{Hi}{}{}{}{}{}\r\n",
        "{1}{a}{}{}{}{}{}\r\n//first\r\n//second\r\n{2}{b}{}{}{}{}{}\r\n",
        "{1}{a}{}{}{}{}{}\r\n//c\r\n\r\n\r\n{2}{b}{}{}{}{}{}\r\n",
        "\r\njunk\r\n{1}{a}{}{}{}{}{}\r\n",
        "{1}{a}{}{}{}{}{}\r\n//trailing comment\r\n",
        "{1}{a}{}{}{}{}{}\r\n//trailing comment\r\n\r\n",
        "//a\r\n\r\n//b\r\n\r\n{1}{a}{}{}{}{}{}\r\n",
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

TEST(ParleyerDialogFile, EveryCommentThatIsSavedIsInTheGrid)
{
    struct Case {
        const char* name;
        const char* text;
        int row;  // the row whose comment is cleared
        const char* saved;
    };
    const Case cases[] = {
        {"last comment of a run", "//a\r\n//b\r\n{2}{x}{}{}{}{}{}\r\n", 2, "//a\r\n{2}{x}{}{}{}{}{}\r\n"},
        {"first comment of a run", "//a\r\n//b\r\n{2}{x}{}{}{}{}{}\r\n", 1, "//b\r\n{2}{x}{}{}{}{}{}\r\n"},
        {"comment on the last line", "{1}{x}{}{}{}{}{}\r\n//end\r\n", 2, "{1}{x}{}{}{}{}{}\r\n"},
    };
    for (const auto& c : cases) {
        DialogGrid grid = read(c.text);
        grid.row(c.row).cells[ColComment].clear();
        const std::string saved = grid.saveText();
        EXPECT_EQ(saved, c.saved) << c.name;
        // Each comment line of what was saved comes back as a comment cell.
        std::vector<std::string> comments;
        const DialogGrid reread = read(saved);
        for (const auto& row : reread.rows())
            if (!row.cell(ColComment).empty()) comments.push_back(row.cell(ColComment));
        std::vector<std::string> lines;
        for (const auto& line : platform::splitLines(saved))
            if (isCommentLine(line)) lines.push_back(line.substr(2));
        EXPECT_EQ(comments, lines) << c.name;
    }

    // A row with empty fields and a comment typed into it: the comment line, then an empty line.
    DialogGrid grid = read("{1}{a}{}{}{}{}{}\r\n");
    grid.row(1).cells.fill("");
    grid.row(1).cells[ColComment] = "note";
    EXPECT_EQ(grid.saveText(), "//note\r\n\r\n");
}

TEST(ParleyerDialogFile, RebuiltRowsReadBackAsTheSameFields)
{
    const char* lines[] = {
        "{10}{What brings you {here}?}{}{}{}{}{}",
        "{7}{Hello {friend}}{}{}{}{}{}",
        "{31}{Unclosed field",
        "{3}{Yes",
        "{3}{",
        "{1}{a{b{c}}{}{}",
        "{1}{{}{}{}{}{}{}",
        "{1}{a}{}{}{}{}{} tail",
        "{1}{}{}{}{}{}{}",
        "{1}{a}{b}{3}{gf1 1, al+1}{12}{jo0 12,ce}",
        "  {5}{lead}{}{}{}{}{}",
        "{5}",
    };
    // Renumbering changes N and starts from the row's file line; a pasted row has no file line.
    enum Rebuild { Renumbered, Pasted, RenumberedAndPasted };
    for (const char* line : lines) {
        for (Rebuild how : {Renumbered, Pasted, RenumberedAndPasted}) {
            DialogGrid grid = read(std::string("//note\r\n") + line + "\r\n");
            ASSERT_EQ(grid.rowCount(), 2) << line;
            DialogRow& row = grid.row(1);
            if (how != Pasted) row.cells[ColN] = "60";
            if (how != Renumbered) row.source.reset();
            const std::string saved = grid.saveText();
            DialogGrid back = read(saved);
            ASSERT_EQ(back.rowCount(), 2) << line << " " << how;
            EXPECT_EQ(back.row(1).cells, row.cells) << line << " " << how << "\n" << saved;
        }
    }
}

TEST(ParleyerDialogFile, RenumberedRowsKeepTheirOtherCharacters)
{
    const struct {
        const char* read;
        const char* written;
    } cases[] = {
        {"{10}{What brings you {here}?}{}{}{}{}{}", "{60}{What brings you {here}?}{}{}{}{}{}"},
        {"{31}{Unclosed field", "{60}{Unclosed field"},
        {"{1}{a}{}{}{}{}{} tail", "{60}{a}{}{}{}{}{} tail"},
    };
    for (const auto& c : cases) {
        DialogGrid grid = read(std::string(c.read) + "\r\n");
        grid.row(1).cells[ColN] = "60";
        EXPECT_EQ(grid.saveText(), std::string(c.written) + "\r\n");
    }
    // A changed field that holds a "{" is written once with the field it opens.
    DialogGrid grid = read("{10}{What brings you {here}?}{}{}{}{}{}\r\n");
    grid.row(1).cells[ColText] = "Why {there";
    grid.row(1).cells[ColG] = "there";
    EXPECT_EQ(grid.saveText(), "{10}{Why {there}{}{}{}{}\r\n");
}

TEST(ParleyerDialogFile, EditedRowsAreWrittenWithTheirNewFields)
{
    // The edited field takes its place in the line; what stood around the fields stays.
    DialogGrid grid = read("//old\r\n{1}{a}{}{}{}{}{} tail\r\n");
    grid.row(1).cells[ColText] = "b";
    grid.row(1).cells[ColComment] = "new";
    EXPECT_EQ(grid.saveText(), "//new\r\n{1}{b}{}{}{}{}{} tail\r\n");
    grid.row(1).cells[ColComment] = "";
    EXPECT_EQ(grid.saveText(), "{1}{b}{}{}{}{}{} tail\r\n");
    // A row made in the editor is written from its fields.
    grid.insertRow(2);
    grid.row(2).cells[ColN] = "2";
    grid.row(2).cells[ColI] = "5";
    EXPECT_EQ(grid.saveText(), "{1}{b}{}{}{}{}{} tail\r\n{2}{}{}{5}{}{}{}\r\n");
}

TEST(ParleyerDialogFile, ALineWithoutNumberStaysUnnumbered)
{
    // Not a dialog line: an empty row that keeps its bytes while nothing is typed into it.
    DialogGrid grid = read("{1}{a}{}{}{}{}{}\r\n{}{Hello}{}{}{}{}{}\r\n");
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_TRUE(grid.row(2).allEmpty());
    EXPECT_EQ(grid.saveText(), "{1}{a}{}{}{}{}{}\r\n{}{Hello}{}{}{}{}{}\r\n");
}

TEST(ParleyerDialogFile, SecondLoadStartsClean)
{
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
    EXPECT_EQ(grid.deleteRows(2, 2), 2);
    EXPECT_TRUE(grid.moveUp(2, 3));
    EXPECT_EQ(column(grid, ColN), (std::vector<std::string>{"2", "3", "1"}));
    EXPECT_FALSE(grid.moveUp(1, 2));
    EXPECT_FALSE(grid.moveDown(2, 3));
    EXPECT_TRUE(grid.moveDown(1, 1));
    EXPECT_EQ(column(grid, ColN), (std::vector<std::string>{"3", "2", "1"}));
    grid.addNumberedRow();
    EXPECT_EQ(grid.row(4).cell(ColN), "2");
    grid.row(4).cells[ColN] = "";
    grid.addNumberedRow();
    EXPECT_EQ(grid.row(5).cell(ColN), "0");  // after an empty number
    EXPECT_EQ(grid.deleteRows(1, 5), 1);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_TRUE(grid.row(1).allEmpty());
    EXPECT_EQ(grid.saveText(), "\r\n");
}

TEST(ParleyerDialogFile, BadInputGivesRowsNotCrashes)
{
    std::string binary;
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
    EXPECT_EQ(platform::listFolder(dir.path()).size(), 1u);  // no temporary file left behind
    EXPECT_THROW(LoadDlgFile(grid, dir / "missing.dlg"), std::exception);
    EXPECT_THROW(SaveDlgFile(grid, dir / "no folder" / "x.dlg"), std::exception);
}

TEST(ParleyerDialogFile, CaptionAndModuleFolder)
{
    EXPECT_EQ(CaptionForFile("/g/modules/M/dlg/00012old_man speaks.dlg"), "00012 - old man");
    EXPECT_EQ(CaptionForFile("x.dlg"), "x - ");
    EXPECT_EQ(CaptionForFile("ab"), "ab - ");
    EXPECT_EQ(ModuleFolderFor("/g/modules/M/dlg/00012old_man.dlg"), std::filesystem::path("/g/modules/M"));
    auto relative = ModuleFolderFor("00001a.dlg");
    EXPECT_TRUE(relative.is_absolute());
    EXPECT_EQ(relative, std::filesystem::current_path().parent_path());
}

TEST(ParleyerDialogFile, PlayerLineIsDecidedByI)
{
    DialogRow row;
    EXPECT_FALSE(isPlayerLine(row));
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
    EXPECT_EQ(DesktopExecArgument("/a\"b$c`d\\e%f"), "\"/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e%%f\"");
    EXPECT_EQ(MimeAppsWithDefault(""), "[Default Applications]\napplication/x-vorlane-dialog=parleyer-dialog.desktop\n");
    EXPECT_EQ(MimeAppsWithDefault("[Default Applications]\napplication/x-vorlane-dialog=old.desktop\n[Added Associations]\n"),
              "[Default Applications]\napplication/x-vorlane-dialog=parleyer-dialog.desktop\n[Added Associations]\n");
}
