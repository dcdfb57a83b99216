// Dialog files: reading rows, comments and empty rows, writing them back byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "parleyer/core/DialogFile.h"
#include "parleyer/core/LineBuffers.h"
#include "parleyer/core/LineTools.h"
#include "parleyer/core/Registration.h"
#include "parleyer/core/Renumber.h"
#include "platform/Files.h"
#include "tests/parleyer/odd_dialogs.h"
#include "tests/support/TempDir.h"

using namespace parleyer;

namespace {

// Checks that a grid shows what its file holds and that a save writes what the grid shows. Tests
// load text through read(), edit cells and rows, and compare the saved bytes, often reading them
// back as a second check. UnwritableRows() is held to the same standard: it must name a row
// exactly when the file would not give the shown rows back. Fixed tables pin single rules, and a
// random test then chains edits over generated files and checks this agreement after each one.
// Captions, module folders and registration texts are tested in between.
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
    // Of a run of comments only the last belongs to the dialog line, and each earlier one gets its
    // own row with an empty number. A line without a number gives an empty row after the first
    // dialog line and no row before it. The length of each expected list checks the number of rows
    // as well.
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
    // The inputs that show no row or an empty one matter most here: junk before the first line, an
    // empty line after a comment and a line without a number must all survive although no cell
    // holds them.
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
        // A grid as it was loaded must never be reported, or saving an untouched file would raise
        // a complaint.
        EXPECT_TRUE(UnwritableRows(grid).empty()) << text;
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
        // Clearing a comment row must remove its whole line, with no empty line left behind, as
        // the second and third cases expect.
        grid.row(c.row).cells[ColComment].clear();
        const std::string saved = grid.saveText();
        EXPECT_EQ(saved, c.saved) << c.name;
        // Each comment line of what was saved comes back as a comment cell.
        std::vector<std::string> comments;
        // The grid needs a name here: the loop walks its rows, which must live until the loop
        // ends.
        const DialogGrid reread = read(saved);
        for (const auto& row : reread.rows())
            if (!row.cell(ColComment).empty()) comments.push_back(row.cell(ColComment));
        std::vector<std::string> lines;
        for (const auto& line : platform::splitLines(saved))
            if (isCommentLine(line)) lines.push_back(line.substr(2));
        // Only the comments are compared, not their rows. In the first case "a" was in a row of
        // its own and comes back on the dialog line.
        EXPECT_EQ(comments, lines) << c.name;
    }

    // A row with empty fields and a comment typed into it: the comment line, then an empty line.
    DialogGrid grid = read("{1}{a}{}{}{}{}{}\r\n");
    // This row came from a dialog line, so it is written as a comment and an empty line. A row
    // read from a comment line is written without that empty line.
    grid.row(1).cells.fill("");
    grid.row(1).cells[ColComment] = "note";
    EXPECT_EQ(grid.saveText(), "//note\r\n\r\n");
}

TEST(ParleyerDialogFile, RebuiltRowsReadBackAsTheSameFields)
{
    // These lines are hard to rebuild from their fields: braces inside a field, a field or a line
    // that stops early, text before the first or after the last brace, and a line that has only
    // its number.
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
            // Without its file line the row can only be written from its cells.
            if (how != Renumbered) row.source.reset();
            const std::string saved = grid.saveText();
            DialogGrid back = read(saved);
            ASSERT_EQ(back.rowCount(), 2) << line << " " << how;
            // All eight cells are compared, the comment included, but not the bytes: a pasted row
            // may lose the text around its fields.
            EXPECT_EQ(back.row(1).cells, row.cells) << line << " " << how << "\n" << saved;
        }
    }
}

TEST(ParleyerDialogFile, RenumberedRowsKeepTheirOtherCharacters)
{
    // Only the number may change. The question mark behind an inner brace, the missing closing
    // brace and the tail are in the file line but would be lost if the line were built from the
    // cells.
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
    // A field runs from its opening brace to the next closing one, and an opening brace inside it
    // starts the next field as well. "{Why {there}" therefore holds both the text "Why {there" and
    // a G of "there". Writing G again would add a field and push the later ones one place on.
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
    // The emptied comment takes its line with it, and the edited dialog line keeps its tail.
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
    // The last comment has no dialog line after it and gets its own row, so a load that added to
    // the old rows would show in rowCount().
    DialogGrid grid = read("{1}{a}{}{}{}{}{}\r\n//dangling\r\n");
    grid.loadText("{5}{b}{}{}{}{}{}\r\n");
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.row(1).cell(ColComment), "");
    EXPECT_EQ(grid.saveText(), "{5}{b}{}{}{}{}{}\r\n");
}

TEST(ParleyerDialogFile, LineCommandsInsertAddDeleteAndMove)
{
    DialogGrid grid = read("{1}{a}{}{}{}{}{}\r\n{2}{b}{}{}{}{}{}\r\n{3}{c}{}{}{}{}{}\r\n");
    // The new row takes place 2 and the old row 2 moves down.
    grid.insertRow(2);
    EXPECT_EQ(column(grid, ColN), (std::vector<std::string>{"1", "", "2", "3"}));
    // The result is the row now standing where the block began.
    EXPECT_EQ(grid.deleteRows(2, 2), 2);
    // Moves the block of two rows above row 1, and the order 1, 2, 3 becomes 2, 3, 1.
    EXPECT_TRUE(grid.moveUp(2, 3));
    EXPECT_EQ(column(grid, ColN), (std::vector<std::string>{"2", "3", "1"}));
    // Rows 1 and 2 are at the top and rows 2 and 3 at the bottom, so both calls refuse and change
    // nothing.
    EXPECT_FALSE(grid.moveUp(1, 2));
    EXPECT_FALSE(grid.moveDown(2, 3));
    EXPECT_TRUE(grid.moveDown(1, 1));
    EXPECT_EQ(column(grid, ColN), (std::vector<std::string>{"3", "2", "1"}));
    grid.addNumberedRow();
    // The number follows that of the last row, 1, and not the highest number in the grid, which is
    // 3.
    EXPECT_EQ(grid.row(4).cell(ColN), "2");
    grid.row(4).cells[ColN] = "";
    grid.addNumberedRow();
    EXPECT_EQ(grid.row(5).cell(ColN), "0");  // after an empty number
    // The end of the range is the last row, so nothing would be left; one empty row remains in
    // place of the five.
    EXPECT_EQ(grid.deleteRows(1, 5), 1);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_TRUE(grid.row(1).allEmpty());
    EXPECT_EQ(grid.saveText(), "\r\n");
}

TEST(ParleyerDialogFile, BadInputGivesRowsNotCrashes)
{
    std::string binary;
    // Steps of 37 reach all 256 byte values, so the text contains zero bytes, line breaks and
    // braces in an order no real file would have.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37) & 0xFF);
    DialogGrid grid = read(binary);
    EXPECT_GE(grid.rowCount(), 2);

    std::string longLine = "{1}{" + std::string(100000, 'x') + "}{}{}{}{}{}";
    grid = read(longLine + "\r\n");
    EXPECT_EQ(grid.row(1).cell(ColText).size(), 100000u);
    EXPECT_EQ(grid.saveText(), longLine + "\r\n");

    grid = read("{1{2{3{4\r\n{{{{{{{{{{\r\n}}}}\r\n");
    // Unbalanced braces in either direction must not cost a byte as long as nothing is edited.
    EXPECT_EQ(grid.saveText(), "{1{2{3{4\r\n{{{{{{{{{{\r\n}}}}\r\n");
}

TEST(ParleyerDialogFile, FilesAreReadAndWrittenWhole)
{
    testsupport::TempDir dir;
    auto path = dir / "00012old_man.dlg";
    platform::writeFileAtomic(path, std::string("{1}{a}{}{}{}{}{}\r\n"));
    DialogGrid grid;
    LoadDlgFile(grid, path);
    // The edit makes sure that the bytes checked below come from the second write and not from the
    // file as it was first created.
    grid.row(1).cells[ColText] = "b";
    SaveDlgFile(grid, path);
    EXPECT_EQ(platform::readFileText(path), "{1}{b}{}{}{}{}{}\r\n");
    EXPECT_EQ(platform::listFolder(dir.path()).size(), 1u);  // no temporary file left behind
    EXPECT_THROW(LoadDlgFile(grid, dir / "missing.dlg"), std::exception);
    // Saving does not create missing folders; it throws.
    EXPECT_THROW(SaveDlgFile(grid, dir / "no folder" / "x.dlg"), std::exception);
}

TEST(ParleyerDialogFile, CaptionAndModuleFolder)
{
    EXPECT_EQ(CaptionForFile("/g/modules/M/dlg/00012old_man speaks.dlg"), "00012 - old man");
    // The number is five characters, not five bytes.
    EXPECT_EQ(CaptionForFile("/g/dlg/\u0441\u0442\u0430\u0440\u0438\u043a.dlg"),
              "\u0441\u0442\u0430\u0440\u0438 - \u043a");
    EXPECT_EQ(CaptionForFile("/g/dlg/00012\u0434\u0440\u0443\u0433.dlg"), "00012 - \u0434\u0440\u0443\u0433");
    EXPECT_EQ(CaptionForFile("x.dlg"), "x - ");
    EXPECT_EQ(CaptionForFile("ab"), "ab - ");
    EXPECT_EQ(ModuleFolderFor("/g/modules/M/dlg/00012old_man.dlg"), std::filesystem::path("/g/modules/M"));
    // The relative path is resolved against the current folder first. Without that, a bare file
    // name would have no folders above it to go up to.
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
    // Shown without C++ escapes, a quote is written as two backslashes and the quote, and one
    // backslash as four, because the quoting and the desktop file's string rules both escape. The
    // percent sign is doubled.
    EXPECT_EQ(DesktopExecArgument("/a\"b$c`d\\e%f"), "\"/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e%%f\"");
    EXPECT_EQ(MimeAppsWithDefault(""), "[Default Applications]\napplication/x-vorlane-dialog=parleyer-dialog.desktop\n");
    // Only the one entry changes; the section that follows keeps its place and its text.
    EXPECT_EQ(MimeAppsWithDefault("[Default Applications]\napplication/x-vorlane-dialog=old.desktop\n[Added Associations]\n"),
              "[Default Applications]\napplication/x-vorlane-dialog=parleyer-dialog.desktop\n[Added Associations]\n");
}

namespace {

// The rows of a grid that show something: every row but those whose eight cells are empty,
// which a file may hold as empty lines that the reader shows as no row.
std::vector<std::array<std::string, ColumnCount>> shownRows(const DialogGrid& grid)
{
    std::vector<std::array<std::string, ColumnCount>> rows;
    for (const DialogRow& row : grid.rows())
        if (!row.allEmpty()) rows.push_back(row.cells);
    return rows;
}

std::string rowsOf(const DialogGrid& grid)
{
    std::string out;
    for (const DialogRow& row : grid.rows()) {
        for (const auto& cell : row.cells) out += "{" + cell + "}";
        // Whether a row is a comment row cannot be seen from its cells, so the failure text says
        // it.
        out += row.isCommentRow() ? " comment row\n" : "\n";
    }
    return out;
}

// One edit as the window makes it: a typed field (when the grid takes it), a line command, rows
// through a buffer, a line tool or a renumbering.
void editAsTheWindowDoes(DialogGrid& grid, std::mt19937& rng)
{
    // The grid must have at least one row, since a remainder by zero is undefined.
    const int rows = grid.rowCount() - 1;
    const int a = 1 + static_cast<int>(rng() % static_cast<unsigned>(rows));
    // The block has one to three rows and is cut at the last row.
    const int b = std::min(rows, a + static_cast<int>(rng() % 3));
    switch (rng() % 12) {
    case 0:
    case 1:
    case 2: {
        // The empty text is listed twice so that fields are cleared more often. One word holds a
        // single byte above 127, which is not valid UTF-8.
        static const std::vector<std::string> typed = {"", "", "Typed", "5", "12", "note", "caf\xE9", "-3"};
        const auto column = static_cast<Column>(rng() % ColumnCount);
        const std::string& text = typed[rng() % typed.size()];
        // A refused text leaves the cell as it was, so the grid only gets values the field check
        // lets through.
        if (CheckFieldChange(grid.row(a), column, text) == FieldRefusal::None)
            grid.row(a).cells[static_cast<std::size_t>(column)] = text;
        break;
    }
    case 3: grid.insertRow(a); break;
    case 4: grid.deleteRows(a, b); break;
    case 5: grid.moveUp(a, b); break;
    case 6: grid.moveDown(a, b); break;
    case 7: {
        // Through a buffer: the rows come back as they went, comment rows as comment rows.
        std::vector<DialogRow> pasted = ParseBuffer(BufferText(grid, a, b));
        // A failed ASSERT leaves only this function; the caller has to check for it before it goes
        // on.
        ASSERT_EQ(pasted.size(), static_cast<std::size_t>(b - a + 1));
        for (int r = a; r <= b; ++r) {
            const DialogRow& copied = pasted[static_cast<std::size_t>(r - a)];
            ASSERT_EQ(copied.cells, grid.row(r).cells);
            // A row whose seven fields are empty and which has a comment comes back as a row that
            // holds only a comment, as the file reads it (a comment row whose comment was emptied
            // shows nothing and comes back as an empty row).
            const bool commentRow = grid.row(r).fieldsEmpty() && !grid.row(r).cell(ColComment).empty();
            ASSERT_EQ(copied.isCommentRow(), commentRow) << rowsOf(grid);
        }
        const int at = 1 + static_cast<int>(rng() % static_cast<unsigned>(rows));
        // Row numbers start at 1 and the vector at 0, hence the - 1. The rows go in before row
        // "at", so they never land behind the last row.
        grid.rows().insert(grid.rows().begin() + (at - 1), pasted.begin(), pasted.end());
        break;
    }
    case 8: BlankLineBeforeSpeakers(grid); break;
    case 9: DeleteEmptyLines(grid); break;
    case 10: NumberAnswers(grid, a); break;
    default: {
        RenumberOptions options;
        // The step is between 1 and 5.
        options.step = 1 + static_cast<int>(rng() % 5);
        RenumberDialog(grid, options, LanguageTables{});
        break;
    }
    }
}

} // namespace

// Generated files: an unchanged grid writes the file's own bytes (each line ending in CR LF);
// after edits as the window makes them, a save either writes what reads back as the grid shows
// it, or names the rows it would not give back, never both.
TEST(ParleyerDialogFile, GeneratedFilesSaveAsReadAndEditedGridsAgreeWithTheirFiles)
{
    // The seed is fixed, and the generator's sequence is set by the C++ standard, so a failure
    // comes back on the next run. Files and edits draw from the same generator, so one more draw
    // anywhere changes the cases after it.
    std::mt19937 rng(40);
    int refused = 0;
    for (int i = 0; i < 500; ++i) {
        const std::string file = parleyer_test::oddDialogFile(rng);
        DialogGrid grid = read(file);
        // The grid must be checked before the first edit, as only an untouched one owes the file
        // its own bytes.
        ASSERT_EQ(grid.saveText(), parleyer_test::withCrLf(file));
        ASSERT_TRUE(UnwritableRows(grid).empty()) << file;
        const int edits = 1 + static_cast<int>(rng() % 6);
        for (int e = 0; e < edits; ++e) {
            // Stops the test when an ASSERT inside the edit has failed, instead of going on with a
            // grid in doubt.
            ASSERT_NO_FATAL_FAILURE(editAsTheWindowDoes(grid, rng)) << file;
            const bool unwritable = !UnwritableRows(grid).empty();
            // Saves, reads the text back and compares the rows that show something.
            const bool agrees = shownRows(read(grid.saveText())) == shownRows(grid);
            // Exactly one of the two may be true. Both true means a row was named without need,
            // and both false means the save would lose or move something silently. The check runs
            // after each edit, so the failing text shows the first bad state.
            ASSERT_NE(unwritable, agrees) << file << "\n--- grid:\n" << rowsOf(grid) << "--- saved:\n"
                                          << grid.saveText();
            refused += unwritable;
        }
    }
    // The table reaches both sides.
    EXPECT_GT(refused, 0);
}

TEST(ParleyerDialogFile, RowsTheFileWouldNotGiveBackAreNamed)
{
    using Why = UnwritableRow::Why;
    // Each case loads a file, applies one edit and lists the expected reasons with their row
    // numbers. An empty list means the edited grid can be saved as shown.
    struct Case {
        const char* name;
        const char* file;
        std::function<void(DialogGrid&)> edit;
        std::vector<std::pair<Why, int>> named;
    };
    const Case cases[] = {
        {"a line typed into a row without a number", "{1}{Hi}{}{}{}{}{}\r\n",
         [](DialogGrid& g) {
             // The file has one row, so inserting at 2 adds a row at the end. With text but no
             // number it would be written as a line that reads back as an empty row.
             g.insertRow(2);
             g.row(2).cells[ColText] = "How are you?";
         },
         {{Why::NoNumber, 2}}},
        {"the number emptied", "{1}{Hi}{}{}{}{}{}\r\n{2}{Bye}{}{}{}{}{}\r\n",
         [](DialogGrid& g) { g.row(2).cells[ColN].clear(); },
         {{Why::NoNumber, 2}}},
        {"the last comment of a run cleared", "//a\r\n//b\r\n{2}{x}{}{}{}{}{}\r\n",
         [](DialogGrid& g) { g.row(2).cells[ColComment].clear(); },
         {{Why::CommentMoves, 1}}},
        {"a comment typed into an empty row before a line", "{1}{Hi}{}{}{}{}{}\r\n{2}{Bye}{}{}{}{}{}\r\n",
         [](DialogGrid& g) {
             g.insertRow(2);
             g.row(2).cells[ColComment] = "note";
         },
         {{Why::CommentMoves, 2}}},
        {"empty rows between the comment and the line", "//a\r\n//b\r\n{2}{x}{}{}{}{}{}\r\n",
         [](DialogGrid& g) {
             // The two inserted rows push the dialog line from row 2 to row 4. Once its own
             // comment is cleared, the comment "a" would pass over both empty lines and settle on
             // it.
             g.insertRow(2);
             g.insertRow(2);
             g.row(4).cells[ColComment].clear();
         },
         {{Why::CommentMoves, 1}}},
        {"the line of a run deleted", "//a\r\n//b\r\n{2}{x}{}{}{}{}{}\r\n{3}{y}{}{}{}{}{}\r\n",
         [](DialogGrid& g) { g.deleteRows(2, 2); },
         {{Why::CommentMoves, 1}}},
        {"a comment row before a commented line", "//a\r\n//b\r\n{2}{x}{}{}{}{}{}\r\n",
         [](DialogGrid& g) { g.row(2).cells[ColComment] = "other"; }, {}},
        {"a comment row at the end", "{1}{x}{}{}{}{}{}\r\n//end\r\n",
         [](DialogGrid& g) { g.insertRow(3); }, {}},
        {"an empty row left at the top", "{1}{x}{}{}{}{}{}\r\n", [](DialogGrid& g) { g.insertRow(1); }, {}},
    };
    for (const Case& c : cases) {
        DialogGrid grid = read(c.file);
        c.edit(grid);
        std::vector<std::pair<Why, int>> named;
        for (const UnwritableRow& r : UnwritableRows(grid)) named.emplace_back(r.why, r.row);
        EXPECT_EQ(named, c.named) << c.name;
        // What is named is what the file would not give back.
        EXPECT_EQ(shownRows(read(grid.saveText())) == shownRows(grid), c.named.empty()) << c.name;
    }
}
