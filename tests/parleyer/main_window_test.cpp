// Parleyer's main window driven through its handlers on the offscreen platform.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QPushButton>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeDatabase>
#include <QMenu>
#include <QTableView>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include "parleyer/forms/AboutBox.h"
#include "parleyer/forms/DialogTableModel.h"
#include "parleyer/forms/FieldEditor.h"
#include "parleyer/forms/MainWindow.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "tests/parleyer/main_window_fixture.h"
#include "tests/support/Environment.h"
#include "tests/support/OddNames.h"
#include "tests/support/builders/GameBuilder.h"

using namespace parleyer;
using platform::MsgResult;

namespace {

const char* const kDialog =
    "//greeting\r\n"
    "{1}{Hello, stranger}{}{}{}{}{}\r\n"
    "{2}{Who are you?}{}{5}{gf3 1}{10}{}\r\n"
    "{3}{Bye}{}{-4}{}{0}{}\r\n"
    "\r\n"
    "//answer\r\n"
    "{10}{I am the keeper}{}{}{}{}{}\r\n";

// Each test starts with a window already shown in English. Just two language files are copied, and
// the language tests rely on russte.lng not being among them.
struct MainFormTest : parleyer_test::MainWindowFixture {
    void SetUp() override { showWindow({"english.lng", "russian.lng"}); }

    // Writes a dialog file into the module "Mod" of the game folder and returns its path. The text
    // is taken up to its first zero byte, so a dialog holding one cannot be written this way.
    std::filesystem::path writeDialog(const std::string& name = "00012old_man.dlg", const char* text = kDialog)
    {
        // The depth of this path matters: the window takes the module folder from the file's
        // place, two levels above it, so modules/Mod/dlg/x.dlg belongs to modules/Mod.
        auto path = gameDir / "modules" / "Mod" / "dlg" / name;
        testsupport::writeFile(path, std::string(text));
        return path;
    }
};

} // namespace

TEST_F(MainFormTest, StartsEmptyWithTheLanguageApplied)
{
    EXPECT_EQ(form->windowTitle(), "00000 - Untitled");
    // Row 0 of the grid is the heading, so an empty dialog counts 2: the heading and one blank
    // line. Rows of the dialog run from 1 to rowCount() - 1.
    EXPECT_EQ(form->grid().rowCount(), 2);
    EXPECT_FALSE(form->modified());
    EXPECT_EQ(form->NewItem->text(), "&New");
    EXPECT_EQ(form->NewItem->toolTip(), "New");
    EXPECT_EQ(form->GroupBox1->title(), "Jump to");
    EXPECT_EQ(form->model()->headerData(ColComment, Qt::Horizontal, Qt::DisplayRole).toString(), "Comment");
    EXPECT_EQ(form->model()->headerData(ColText, Qt::Horizontal, Qt::DisplayRole).toString(), "{Text}");
    EXPECT_EQ(form->N4->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(form->MoveUpItem->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up));
    // The buffer arrays count from 0 while the user's buffers count from 1, so index 4 answers to
    // Ctrl+5.
    EXPECT_EQ(form->BufferItems[4]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_5));
    EXPECT_TRUE(form->EnglishItem->isChecked());
    EXPECT_EQ(form->LineDesc->toPlainText(), "Empty Line");
}

// Follows a file from the command line to the caption, the module folder, the description and the
// status panels, then checks that a save gives the file back and that an absent or empty argument
// leaves the open dialog alone.
TEST_F(MainFormTest, OpensTheFileNamedOnTheCommandLine)
{
    auto path = writeDialog();
    // The first argument is the program's own name, as in argv; the file is the second.
    form->OpenFromCommandLine({"parleyer", QString::fromStdString(path.string())});
    // The caption is made from the file name: five digits, a dash, and the rest with underscores
    // shown as spaces and without the extension.
    EXPECT_EQ(form->windowTitle(), "00012 - old man");
    EXPECT_EQ(form->applicationTitle(), "00012 - old man");
    EXPECT_EQ(form->moduleFolder(), gameDir / "modules" / "Mod");
    // Five lines and the heading row; the "Lines" panel below counts 5 because it leaves the
    // heading out.
    EXPECT_EQ(form->grid().rowCount(), 6);
    EXPECT_EQ(cell(1, ColComment), "greeting");
    EXPECT_FALSE(form->modified());
    EXPECT_TRUE(form->LineDesc->toPlainText().startsWith("Line 1 - spoken by Speaker"));
    EXPECT_EQ(form->SBPanels[0]->text(), "Block : greeting");
    EXPECT_EQ(form->SBPanels[2]->text(), "Lines : 5");

    // Saving without a change gives the same bytes.
    ASSERT_TRUE(form->N4Click());
    EXPECT_EQ(platform::readFileText(path), kDialog);

    // Neither call names a file, and neither may fall back to an empty dialog: the caption has to
    // stay that of the file opened before.
    form->OpenFromCommandLine({"parleyer"});
    form->OpenFromCommandLine({"parleyer", ""});
    EXPECT_EQ(form->windowTitle(), "00012 - old man");
}

// The caption shows the file's name as it is on disk, whatever the language's code page.
TEST_F(MainFormTest, CaptionShowsAFileNameOutsideAsciiAsItIs)
{
    // The letter in the second name is not in Windows-1251, the code page that fields are stored
    // in, so a caption passed through that code page would lose it. The first name does the same
    // for a Western code page.
    struct Case {
        const char* file;
        const char* caption;
    } cases[] = {
        {"00012\u0441\u0442\u0430\u0440\u0438\u043a_\u0434\u0440\u0443\u0433.dlg", "00012 - \u0441\u0442\u0430\u0440\u0438\u043a \u0434\u0440\u0443\u0433"},
        {"00013gam\u00e9_master.dlg", "00013 - gam\u00e9 master"},
    };
    // The window starts in English and the click switches it one way, so the English round has to
    // come first.
    for (bool russian : {false, true}) {
        if (russian) form->RussianItemClick();
        for (const Case& c : cases) {
            auto path = writeDialog(c.file);
            form->OpenFromCommandLine({"parleyer", QString::fromStdString(path.string())});
            EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption)) << c.file << (russian ? " (Russian)" : "");
        }
    }
}

// File names reach the window from the command line and from the open and save dialogs as text;
// each keeps its bytes through to the file calls (a byte that is not UTF-8 too), and an error box
// shows the name, never a second file nor another file's name.
TEST_F(MainFormTest, FileNamesKeepTheirBytesThroughOpenSaveAndTheCommandLine)
{
    // Labels go with the names because a name that is not UTF-8 would be hard to recognise in a
    // failure message.
    std::vector<std::pair<std::string, std::string>> names;  // label, name
    for (const testsupport::OddName& n : testsupport::oddNames())
        if (n.plainName) names.emplace_back(n.label, n.text);
    names.emplace_back("not UTF-8", testsupport::nonUtf8FileName());
    const auto folder = gameDir / "modules" / "Mod" / "dlg";
    // Lists the file names as bytes. A directory is read in no fixed order, so they are sorted
    // before they are compared with a list.
    auto listed = [&] {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        return files;
    };
    for (const auto& [label, name] : names) {
        SCOPED_TRACE(label);
        // Each name starts with an empty folder, so a file left from the name before cannot be
        // taken for a second file made by this one. writeDialog then brings the folder back.
        platform::deleteTree(folder);
        const auto path = writeDialog("00012" + name + ".dlg");
        dialogs.clear();

        // The name goes through fromFileName and not QString::fromStdString, which reads UTF-8 and
        // would replace a byte that is not UTF-8. The path would then name another file.
        form->OpenFromCommandLine({"parleyer", platform::fromFileName(path.string())});
        // A failed ASSERT ends the whole test, not just this round: the steps below write files
        // and make no sense under a wrong name.
        ASSERT_EQ(form->fileName(), path);
        // Without a change, a save that went to another file would leave this one looking right.
        // With the added line, the content has to differ from kDialog.
        form->AddLineItemClick();
        ASSERT_TRUE(form->N4Click());
        // One entry, under the same bytes: a name converted wrongly on the way out would show up
        // here as a second file.
        EXPECT_EQ(listed(), (std::vector<std::string>{path.filename().string()}));
        const std::string saved = platform::readFileText(path);
        EXPECT_NE(saved, kDialog);

        // The answer is queued first, since the open dialog is asked for inside the click and
        // takes its file from the script.
        dialogs.answerFile(platform::fromFileName(path.string()));
        form->OpenItemClick();
        EXPECT_EQ(form->fileName(), path);
        EXPECT_FALSE(dialogs.saw("Cannot read the dialog file"));

        // The prefix 00013 sorts after 00012, which gives the order of the two names expected in
        // the listing below.
        const auto copy = folder / ("00013" + name + " copy.dlg");
        dialogs.answerFile(platform::fromFileName(copy.string()));
        form->SaveAsItemClick();
        EXPECT_EQ(form->fileName(), copy);
        EXPECT_EQ(platform::readFileText(copy), saved);
        EXPECT_EQ(listed(), (std::vector<std::string>{path.filename().string(), copy.filename().string()}));

        // A name that cannot be read: the box names it as shown, with the system's reason.
        const auto missing = folder / ("00014" + name + ".dlg");
        // This file does not exist, so the load must fail and put up a box. The box is compared
        // with the display form of the name, as bytes that are not UTF-8 cannot stand in a message
        // as they are.
        EXPECT_FALSE(form->LoadDlg(missing));
        ASSERT_NE(dialogs.last(), nullptr);
        EXPECT_TRUE(dialogs.last()->text.contains(platform::fileNameForDisplay(missing.string())))
            << dialogs.last()->text.toStdString();
    }
}

// A load that fails has to leave the grid and the file name alone, so a good file is opened first:
// six rows afterwards cannot be mistaken for the two of an empty dialog.
TEST_F(MainFormTest, UnreadableFileIsReportedAndChangesNothing)
{
    auto path = writeDialog();
    ASSERT_TRUE(form->LoadDlg(path));
    EXPECT_FALSE(form->LoadDlg(gameDir / "missing.dlg"));
    EXPECT_TRUE(dialogs.saw("Cannot read the dialog file"));
    EXPECT_EQ(form->grid().rowCount(), 6);
    EXPECT_EQ(form->fileName(), path);
}

// Checks the three ways to follow a line to its answer: the jump list, Enter on the grid, and a
// direct call with a line number.
TEST_F(MainFormTest, DescriptionFollowsTheCurrentRowAndJumps)
{
    ASSERT_TRUE(form->LoadDlg(writeDialog()));
    form->setCurrentRow(2);
    // The text comes from the fields of {2}{Who are you?}{}{5}{gf3 1}{10}{}: the 5 becomes "at
    // least intelligence 5", and the 10 becomes the entry "Go to 10" in the jump list.
    EXPECT_TRUE(form->LineDesc->toPlainText().startsWith("Line 2 - spoken by Player (any gender) at least intelligence 5"));
    ASSERT_EQ(form->MoveList->count(), 1);
    EXPECT_EQ(form->MoveList->item(0)->text(), "Go to 10");
    EXPECT_EQ(form->SBPanels[1]->text(), "");

    // The jump looks for the line number, not the row: number 10 stands in row 5, since the
    // numbers have gaps and the blank line takes a row.
    form->MoveListDblClick(form->MoveList->item(0));
    EXPECT_EQ(form->currentRow(), 5);

    // The first jump left row 5 current. Going back to row 2 makes sure that the next one is seen
    // to move.
    form->setCurrentRow(2);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(form->SG, &enter);  // Enter on the grid follows R
    EXPECT_EQ(form->currentRow(), 5);

    form->setCurrentRow(3);  // R = 0: its jump entry does nothing
    ASSERT_EQ(form->MoveList->count(), 1);
    form->MoveListDblClick(form->MoveList->item(0));
    EXPECT_EQ(form->currentRow(), 3);

    // No line has the number 77. The user is told, and the current row stays where it was.
    form->Responce(77);
    EXPECT_TRUE(dialogs.saw("Line not found!"));
    EXPECT_EQ(form->currentRow(), 3);
}

// New, Open and closing share one question about unsaved changes. The test walks through Cancel,
// No and Yes, and through a Yes whose file dialog is then cancelled. Answers are queued before the
// call that asks.
TEST_F(MainFormTest, AlarmGuardsNewOpenAndClose)
{
    ASSERT_TRUE(form->LoadDlg(writeDialog()));
    form->AddLineItemClick();
    ASSERT_TRUE(form->modified());

    dialogs.answer(MsgResult::Cancel);
    form->NewItemClick();
    // Cancel keeps the dialog with its change: six rows after loading and the one added make 7.
    EXPECT_EQ(form->grid().rowCount(), 7);
    EXPECT_TRUE(dialogs.saw("Dialog has been changed\n\nSave cganges?"));

    dialogs.answer(MsgResult::No);
    form->NewItemClick();
    EXPECT_EQ(form->grid().rowCount(), 2);
    EXPECT_FALSE(form->modified());
    EXPECT_TRUE(form->fileName().empty());
    EXPECT_EQ(form->windowTitle(), "00000 - Untitled");

    // The list of questions is emptied, so the count below covers Open alone. New has just left an
    // unmodified dialog, so no save question may come before the file dialog.
    dialogs.clear();
    dialogs.answerFile(std::nullopt);  // Open asks nothing more than the file
    form->OpenItemClick();
    EXPECT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].kind, "open");

    form->AddLineItemClick();
    dialogs.answer(MsgResult::Cancel);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->modified());
    EXPECT_EQ(form->grid().rowCount(), 3);

    // Yes with a new dialog asks for a name; cancelling it keeps the window open.
    dialogs.answer(MsgResult::Yes);
    // A new dialog has no file name, so saving it needs the file dialog. An empty answer cancels
    // that, the save does not happen, and closing has to stop as well, or the added line would be
    // lost.
    dialogs.answerFile(std::nullopt);
    EXPECT_FALSE(form->close());

    dialogs.answer(MsgResult::No);
    EXPECT_TRUE(form->close());
}

// The order is what counts: the old dialog must be written to its own file before the new one
// takes its place in the grid.
TEST_F(MainFormTest, OpenWithYesSavesFirst)
{
    auto first = writeDialog();
    auto second = writeDialog("00020other.dlg", "{5}{x}{}{}{}{}{}\r\n");
    ASSERT_TRUE(form->LoadDlg(first));
    // The cell is set through the model, which marks the dialog as changed; otherwise Open would
    // not ask and the queued Yes would stay unused.
    form->model()->setCell(1, ColText, "Changed");
    // Both answers are used by one click: the Yes by the save question, then the file by the open
    // dialog.
    dialogs.answer(MsgResult::Yes);
    dialogs.answerFile(QString::fromStdString(second.string()));
    form->OpenItemClick();
    EXPECT_NE(platform::readFileText(first).find("{1}{Changed}"), std::string::npos);
    EXPECT_EQ(form->windowTitle(), "00020 - other");
    EXPECT_EQ(cell(1, ColN), "5");
}

TEST_F(MainFormTest, SaveAsWritesTheNewFileAndRecomputesTheModule)
{
    ASSERT_TRUE(form->LoadDlg(writeDialog()));
    auto target = gameDir / "modules" / "Other" / "dlg" / "00033copy.dlg";
    // The folder has to exist before the save, since a save into a missing folder is reported as a
    // failure and does not create it.
    platform::ensureFolder(target.parent_path());
    dialogs.answerFile(QString::fromStdString(target.string()));
    form->SaveAsItemClick();
    EXPECT_EQ(platform::readFileText(target), kDialog);
    EXPECT_EQ(form->fileName(), target);
    // The module follows the file to its new place: modules/Other/dlg/00033copy.dlg gives
    // modules/Other. Had it stayed at Mod, the window would go on working with the wrong module.
    EXPECT_EQ(form->moduleFolder(), gameDir / "modules" / "Other");
    EXPECT_EQ(form->windowTitle(), "00033 - copy");

    // Cancelling the file dialog keeps the name that the last successful save set.
    dialogs.answerFile(std::nullopt);
    form->SaveAsItemClick();
    EXPECT_EQ(form->fileName(), target);

    // The save dialog opens in the folder of the file, as the open dialog does.
    struct SaveFolderSeen : testsupport::ScriptedDialogs {
        QString folder;
        std::optional<QString> saveFile(QWidget* parent, const platform::FileDialogOptions& o) override
        {
            folder = o.initialDir;
            return ScriptedDialogs::saveFile(parent, o);
        }
    };
    {
        // Nothing but its creation comes before the click, so the new object takes over the
        // window's dialogs as it is made.
        SaveFolderSeen seen;
        seen.answerFile(std::nullopt);
        form->SaveAsItemClick();
        EXPECT_EQ(seen.folder, QString::fromStdString(target.parent_path().string()));
    }
    // Makes the fixture's dialogs the ones asked again: the object that stood in for them ended
    // with the block, and the window lives on until TearDown.
    platform::setDialogs(&dialogs);
}

// The name and the unmodified state may change only after the file is written. Otherwise a failed
// save would point the window at a file that does not exist and let it close without a question.
TEST_F(MainFormTest, FailedSaveKeepsTheChanges)
{
    ASSERT_TRUE(form->LoadDlg(writeDialog()));
    form->AddLineItemClick();
    // The parent folder is missing, so the file cannot be created.
    dialogs.answerFile(QString::fromStdString((gameDir / "no such folder" / "x.dlg").string()));
    form->SaveAsItemClick();
    EXPECT_TRUE(dialogs.saw("Cannot write the dialog file"));
    EXPECT_TRUE(form->modified());
    EXPECT_EQ(form->fileName(), gameDir / "modules" / "Mod" / "dlg" / "00012old_man.dlg");
}

// Three million characters laid out in a label or a cell would stall the window. The shown texts
// are cut, while the text handed to the editor must stay whole.
TEST_F(MainFormTest, AHugeFieldIsShownByItsBeginningAndEditedWhole)
{
    const std::string huge(3'000'000, 'x');
    auto path = gameDir / "dlg" / "00001huge.dlg";
    testsupport::writeFile(path, "//" + huge + "\r\n{1}{" + huge + "}{}{}{}{}{}\r\n{2}{Hi}{}{}{}{}{}\r\n");
    ASSERT_TRUE(form->LoadDlg(path));
    // Row 1 is visited twice, so the long texts are shown once right after loading and once in
    // place of a short line.
    for (int row : {1, 2, 1}) {
        form->setCurrentRow(row);
        EXPECT_LT(form->LineDesc->toPlainText().size(), 5000) << row;
        // The comment is as long as the text, and a status panel shows it as the block's name, so
        // the panels need the limit as well.
        for (QLabel* panel : form->SBPanels) EXPECT_LT(panel->text().size(), 5000) << row;
    }
    // The view's model has no heading row, so model row 0 is grid row 1. The same shift by one
    // appears wherever a test builds an index.
    const QModelIndex text = form->SG->model()->index(0, ColText);
    EXPECT_LT(form->SG->model()->data(text, Qt::DisplayRole).toString().size(), 5000);
    // An editor is filled from the edit role and writes its text back; a shortened text here would
    // cut the field in the file.
    EXPECT_EQ(form->SG->model()->data(text, Qt::EditRole).toString().size(), 3'000'000);
}

// One long walk through the line commands. Each step starts from the rows the step before left, so
// a step added in the middle changes the row numbers below it.
TEST_F(MainFormTest, LineCommands)
{
    ASSERT_TRUE(form->LoadDlg(writeDialog()));
    form->setCurrentRow(2);
    form->InsertLineItemClick();
    EXPECT_TRUE(form->grid().row(2).allEmpty());
    EXPECT_EQ(cell(3, ColN), "2");
    EXPECT_TRUE(form->modified());

    form->DeleteLinesItemClick();
    EXPECT_EQ(cell(2, ColN), "2");

    // Move rows 2 and 3 up: row 1 goes below them and the selection follows.
    form->setCurrentRow(2);
    // Selects model rows 1 and 2, which are grid rows 2 and 3, over the full width. The current
    // row was set beforehand, because select() leaves the current cell where it is.
    form->SG->selectionModel()->select(
        QItemSelection(form->model()->index(1, 0), form->model()->index(2, ColumnCount - 1)),
        QItemSelectionModel::ClearAndSelect);
    form->MoveUpItemClick();
    EXPECT_EQ(cell(1, ColN), "2");
    EXPECT_EQ(cell(2, ColN), "3");
    EXPECT_EQ(cell(3, ColN), "1");
    EXPECT_EQ(cell(3, ColComment), "greeting");  // the comment moves with its row
    EXPECT_EQ(form->currentRow(), 1);
    // There is no row above to trade places with, so the call must change nothing.
    form->MoveUpItemClick();  // already at the top
    EXPECT_EQ(cell(1, ColN), "2");
    // The selected pair has followed the move, so one step down undoes the step up: 2, 3, 1
    // becomes 1, 2, 3 again.
    form->MoveDownItemClick();
    EXPECT_EQ(cell(1, ColN), "1");
    EXPECT_EQ(cell(2, ColN), "2");

    form->setCurrentRow(2);
    form->CopyTextToGItemClick();
    EXPECT_EQ(cell(2, ColG), "Who are you?");
    // The text is emptied first, so finding it again proves that the copy came back from the
    // second text.
    form->model()->setCell(2, ColText, "");
    form->CopyGToTextItemClick();
    EXPECT_EQ(cell(2, ColText), "Who are you?");

    // The blank row goes in above the last line and becomes current. The new line's number 11
    // therefore shows that numbering looks at the last row, which has 10, and not at the current
    // one.
    form->setCurrentRow(form->grid().rowCount() - 1);
    form->InsertLineItemClick();
    form->AddLineItemClick();  // one above the last row's number (10)
    EXPECT_EQ(cell(form->grid().rowCount() - 1, ColN), "11");
    // With no number in the last row there is nothing to count from, and the next line gets 0.
    form->model()->setCell(form->grid().rowCount() - 1, ColN, "");
    form->AddLineItemClick();
    EXPECT_EQ(cell(form->grid().rowCount() - 1, ColN), "0");
    EXPECT_EQ(form->currentRow(), form->grid().rowCount() - 1);

    // Deleting every line leaves one blank row and not an empty grid, so the count is 2 as for a
    // new dialog.
    form->SG->selectAll();
    form->DeleteLinesItemClick();
    EXPECT_EQ(form->grid().rowCount(), 2);
    EXPECT_TRUE(form->grid().row(1).allEmpty());
}

// A field ends at a brace in the file, so a typed one would move the borders of the fields. A
// comment runs to the end of its line, so it may hold braces but no line break.
TEST_F(MainFormTest, BracesTypedIntoAFieldAreRefused)
{
    ASSERT_TRUE(form->LoadDlg(writeDialog()));
    EXPECT_FALSE(form->model()->setData(form->model()->index(0, ColText), "Hi {there}", Qt::EditRole));
    EXPECT_TRUE(dialogs.saw("Braces"));
    EXPECT_EQ(cell(1, ColText), "Hello, stranger");
    // A refused text must not count as a change, or closing would ask to save nothing.
    EXPECT_FALSE(form->modified());
    EXPECT_FALSE(form->model()->setData(form->model()->index(0, ColComment), "two\nlines", Qt::EditRole));
    EXPECT_TRUE(form->model()->setData(form->model()->index(0, ColComment), "a {note}", Qt::EditRole));
    // The text arrives as Unicode and is stored with one byte a letter: six letters give the six
    // bytes checked below, where UTF-8 would take twelve.
    EXPECT_TRUE(form->model()->setData(form->model()->index(0, ColText), QString::fromUtf8("Привет"), Qt::EditRole));
    EXPECT_TRUE(form->modified());
    EXPECT_EQ(cell(1, ColText), "\xCF\xF0\xE8\xE2\xE5\xF2");  // stored in Windows-1251
}

// Edit mode trades the commands that move and paste whole lines for editing single cells; leaving
// it brings those commands and the selection by rows back.
TEST_F(MainFormTest, EditModeSwitchesCellEditingOn)
{
    ASSERT_TRUE(form->LoadDlg(writeDialog()));
    EXPECT_EQ(form->SG->editTriggers(), QAbstractItemView::NoEditTriggers);
    form->EditModeItem->trigger();
    EXPECT_TRUE(form->EditModeItem->isChecked());
    EXPECT_NE(form->SG->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(form->MoveUpItem->isEnabled());
    EXPECT_FALSE(form->PasteFromBufferItem->isEnabled());
    form->setCurrentRow(2);
    form->SGKeyEnter();
    EXPECT_EQ(form->currentRow(), 2);
    form->EditModeItem->trigger();
    EXPECT_TRUE(form->MoveUpItem->isEnabled());
    EXPECT_EQ(form->SG->selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST_F(MainFormTest, SaveIsOfferedWhileModifiedAndBuffersAreChosen)
{
    // The save command is enabled or disabled as the File menu opens, so the handler is run again
    // after the change.
    form->FileMenuShow();
    EXPECT_FALSE(form->N4->isEnabled());
    form->AddLineItemClick();
    form->FileMenuShow();
    EXPECT_TRUE(form->N4->isEnabled());

    // A buffer can be chosen from the menu or from the tool bar. The test goes once each way and
    // looks at the other control, since both have to show the same choice.
    form->BufferItems[2]->trigger();
    EXPECT_EQ(form->currentBuffer(), 3);
    EXPECT_TRUE(form->BufferButtons[2]->isChecked());
    form->BufferButtons[4]->trigger();
    EXPECT_EQ(form->currentBuffer(), 5);
    EXPECT_TRUE(form->BufferItems[4]->isChecked());
}

// A language file is read in full before anything of the current language is replaced. If it
// cannot be read, the captions, the check mark, the setting and the tables all stay as they were.
TEST_F(MainFormTest, LanguageSwitchSwapsTablesOnlyOnSuccess)
{
    form->RussianItemClick();
    EXPECT_TRUE(form->RussianItem->isChecked());
    EXPECT_EQ(form->NewItem->text(), QString::fromUtf8("&Новый"));
    EXPECT_EQ(form->settings().language, "RUSSIAN.LNG");
    EXPECT_EQ(form->LineDesc->toPlainText(), QString::fromUtf8("Пусто Строка"));

    // Clicking the item may already have moved the check mark, so the failure has to leave it on
    // Russian, the language still in use.
    form->RussTeItemClick();  // not present in this program folder
    EXPECT_TRUE(dialogs.saw("RUSSTE.LNG"));
    EXPECT_TRUE(form->RussianItem->isChecked());
    EXPECT_EQ(form->settings().language, "RUSSIAN.LNG");
    EXPECT_EQ(form->NewItem->text(), QString::fromUtf8("&Новый"));
    EXPECT_FALSE(form->language().testTable.empty());

    // A language file without a menu section leaves the built-in captions.
    testsupport::writeFile(programDir / "russte.lng", std::string("[PLAYER]\r\nA\r\nB\r\n\r\n"));
    form->RussTeItemClick();
    EXPECT_TRUE(form->RussTeItem->isChecked());
    EXPECT_EQ(form->NewItem->text(), "&New");
    // The tables are replaced and not merged: this file has no test table, so the Russian one must
    // not linger.
    EXPECT_TRUE(form->language().testTable.empty());

    form->EnglishItemClick();
    EXPECT_TRUE(form->EnglishItem->isChecked());
    EXPECT_EQ(form->NewItem->text(), "&New");
    // Going to Russian and back checks that the file filter is translated again too, and not just
    // the menu.
    form->RussianItemClick();
    form->EnglishItemClick();
    EXPECT_EQ(form->fileFilter(), "Dialog files (*.dlg);;All files (*)");
}

// Closing writes the language, the window size and the column widths; a second window over the
// same program folder must come up with them.
TEST_F(MainFormTest, ClosingWritesTheSettingsAndTheNextStartReadsThem)
{
    form->resize(720, 510);
    form->SG->setColumnWidth(1, 321);
    // Twenty pixels is narrow enough that a minimum width, applied on writing or on reading, would
    // show.
    form->SG->setColumnWidth(3, 20);
    form->RussianItemClick();
    EXPECT_TRUE(form->close());
    std::string settings = platform::readFileText(form->settingsPath());
    EXPECT_NE(settings.find("DefLanguage       RUSSIAN.LNG\r\n"), std::string::npos);
    EXPECT_NE(settings.find("DefWindowSize     720 510\r\n"), std::string::npos);
    EXPECT_NE(settings.find(" 321 "), std::string::npos);
    // Columns 1, 2 and 3 in their order: the two set above, with the default 250 between them.
    EXPECT_NE(settings.find(" 321 250 20 "), std::string::npos) << settings;  // a narrow column stays narrow

    // The settings are read when the window is shown, so a second window stands in for the next
    // start of the program.
    TMainForm next;
    next.FormShow();
    EXPECT_EQ(next.SG->columnWidth(1), 321);
    EXPECT_EQ(next.SG->columnWidth(3), 20);
    EXPECT_EQ(next.width(), 720);
    EXPECT_TRUE(next.RussianItem->isChecked());
}

TEST_F(MainFormTest, StoredSizesLargerThanTheScreenAreCutToIt)
{
    // The fixture's window has already read its settings, so it goes, and a new one is made once
    // the file below is in place.
    form.reset();
    // The settings file lies in the program folder and takes the name of the running program with
    // .ctl as its extension, so the name is worked out here and not written down.
    testsupport::writeFile(programDir / (QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString() + ".ctl"),
                           std::string("DefWindowSize     100000 100000\r\nDefColWidths      30 100000 250 20 70 20 70 20 \r\n"));
    TMainForm big;
    big.FormShow();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(big.width(), screen.width());
    EXPECT_LE(big.height(), screen.height());
    EXPECT_LE(big.SG->columnWidth(1), screen.width());
    // Only sizes beyond the screen are cut; the column next to the huge one keeps its stored 250.
    EXPECT_EQ(big.SG->columnWidth(2), 250);
}

TEST_F(MainFormTest, GridKeepsWindowHeightLessTheDescriptionWhenResized)
{
    // The panes get their sizes once the window is shown and laid out; before that the splitter
    // has nothing useful to report.
    form->show();
    // The description keeps 220 pixels and the grid takes the rest: 500 gives 280, 560 gives 340,
    // 430 gives 210. The last step shrinks the window, so both directions are covered.
    for (int height : {500, 560, 430}) {
        form->resize(700, height);
        // The resize has to be handled before the sizes of the panes are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(form->Splitter1->sizes().value(0), height - 220) << height;
    }
}

TEST_F(MainFormTest, RegistersAsTheOpenerOfDialogFiles)
{
    testsupport::TempDir xdg;
    // The environment belongs to the whole process, so the old values are kept and put back before
    // the results are read. Otherwise later tests would work in a folder that is gone.
    QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((xdg / "data").string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((xdg / "config").string()));
    // An association the user already has, for another type. It must still be there after the
    // registration.
    testsupport::writeFile(xdg / "config" / "mimeapps.list",
                           std::string("[Default Applications]\ntext/plain=editor.desktop\n"));
    form->RegisterItemClick();
    qputenv("XDG_DATA_HOME", oldData);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    // qgetenv gives an empty array for a variable that is not set, so an empty old value is turned
    // back into an unset one.
    if (oldData.isEmpty()) qunsetenv("XDG_DATA_HOME");
    if (oldConfig.isEmpty()) qunsetenv("XDG_CONFIG_HOME");

    std::string entry = platform::readFileText(xdg / "data" / "applications" / "parleyer-dialog.desktop");
    std::string program = QCoreApplication::applicationFilePath().toStdString();
    // The quotes keep a program path with spaces in one piece, and %f is where the desktop puts
    // the file to open.
    EXPECT_NE(entry.find("Exec=\"" + program + "\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("MimeType=application/x-vorlane-dialog;"), std::string::npos);
    EXPECT_NE(entry.find("Name=Open with Parleyer"), std::string::npos);
    std::string mime = platform::readFileText(xdg / "data" / "mime" / "packages" / "parleyer-dialog.xml");
    EXPECT_NE(mime.find("<glob pattern=\"*.dlg\"/>"), std::string::npos);
    std::string defaults = platform::readFileText(xdg / "config" / "mimeapps.list");
    // The new line joins the section that is already there, and the user's own line stays
    // untouched above it.
    EXPECT_EQ(defaults, "[Default Applications]\ntext/plain=editor.desktop\n"
                        "application/x-vorlane-dialog=parleyer-dialog.desktop\n");
}

TEST_F(MainFormTest, RegisteringMakesUsTheDefaultForDialogFiles)
{
    // scripts/setup.sh installs every tool the registration runs: a missing one is a failure.
    for (const char* tool : {"update-mime-database", "update-desktop-database", "xdg-mime"})
        ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            << tool << " is not installed (scripts/setup.sh installs it)";
    testsupport::TempDir xdg;
    testsupport::writeFile(xdg / "00001test.dlg", std::string("{1}{Hello}{}{}{}{}{}\r\n"));
    // The folders that stand for the system's exist but are empty, so the queries below find no
    // type or opener installed on the machine.
    std::filesystem::create_directories(xdg / "system data");
    std::filesystem::create_directories(xdg / "system config");
    // Only the test's own folders count, as the user's and the system's, and the desktop is the
    // generic one, so the answers come from what the registration wrote and nothing else.
    const testsupport::ScopedEnv data("XDG_DATA_HOME", (xdg / "data").string()),
        config("XDG_CONFIG_HOME", (xdg / "config").string()),
        dataDirs("XDG_DATA_DIRS", (xdg / "system data").string()),
        configDirs("XDG_CONFIG_DIRS", (xdg / "system config").string()),
        desktop("XDG_CURRENT_DESKTOP", "X-Generic");
    // The entry's name is written in the language of the window, and the last check of this test
    // looks for the Russian one.
    form->RussianItemClick();
    form->RegisterItemClick();
    EXPECT_TRUE(dialogs.asked().empty());  // no failure reported

    // The shared MIME database rebuilt in the user's data folder knows the type by its glob
    // (globs2 lines are "weight:type:pattern"), and a program asking the database gets it.
    const std::string globs = platform::readFileText(xdg / "data" / "mime" / "globs2");
    // The search starts at the colon before the type, which leaves the weight in front of it open.
    EXPECT_NE(globs.find(":application/x-vorlane-dialog:*.dlg\n"), std::string::npos) << globs;
    EXPECT_TRUE(std::filesystem::exists(xdg / "data" / "mime" / "mime.cache"));
    // The file was written before the registration, and its extension is what ties it to the type.
    const QString dialogFile = QString::fromStdString((xdg / "00001test.dlg").string());
    EXPECT_EQ(QMimeDatabase().mimeTypeForFile(dialogFile).name(), "application/x-vorlane-dialog");
    // The desktop's own query names our entry as the opener of the type.
    std::string opener;
    // The output may arrive in pieces, so they are joined before the answer is compared.
    platform::runner().run(QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).toStdString(),
                           {"query", "default", "application/x-vorlane-dialog"}, xdg.path(),
                           [&](const std::string& chunk) { opener += chunk; });
    EXPECT_EQ(QString::fromStdString(opener).trimmed(), "parleyer-dialog.desktop");
    // The Russian command name is written in UTF-8.
    const std::string entry = platform::readFileText(xdg / "data" / "applications" / "parleyer-dialog.desktop");
    EXPECT_NE(entry.find("Name=Открыть"), std::string::npos) << entry;
}

// When a tool is missing, the files already written stay, and the user is told which program to
// install.
TEST_F(MainFormTest, RegisteringWithoutTheMimeToolSaysSo)
{
    testsupport::TempDir xdg;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME"), oldPath = qgetenv("PATH");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((xdg / "data").string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((xdg / "config").string()));
    // The search path names a folder that does not exist, so no tool can be found in it.
    qputenv("PATH", QByteArray::fromStdString((xdg / "no tools").string()));
    form->RegisterItemClick();
    // Put back before the first ASSERT: that one leaves the test on failure, and the tests after
    // it would then run without a search path.
    qputenv("PATH", oldPath);
    qputenv("XDG_DATA_HOME", oldData);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    if (oldData.isEmpty()) qunsetenv("XDG_DATA_HOME");
    if (oldConfig.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_TRUE(dialogs.last()->text.contains("update-mime-database is not installed")) << dialogs.last()->text.toStdString();
    // The type's description is written before the tool is looked for, so it exists in spite of
    // the failure.
    EXPECT_TRUE(std::filesystem::exists(xdg / "data" / "mime" / "packages" / "parleyer-dialog.xml"));
}

TEST_F(MainFormTest, AboutBoxIsModalWithTwoLabels)
{
    // The box is modal, so the call below does not return until it is closed. The timer is set
    // first and fires inside the box's own event loop, where it presses Close; without it the test
    // would hang.
    QTimer::singleShot(0, form->AboutBox, [this] { form->AboutBox->CloseBtn->click(); });
    form->AboutItemClick();
    EXPECT_EQ(form->AboutBox->windowTitle(), "About");
    EXPECT_FALSE(form->AboutBox->Label1->text().isEmpty());
    EXPECT_FALSE(form->AboutBox->isVisible());
}

TEST_F(MainFormTest, ALongFieldEditedInItsCellIsWrittenWhole)
{
    // Longer than a line edit takes by default (32,767 characters).
    const std::string text(40'000, 't');
    const std::string comment(40'000, 'c');
    // Both the comment and the text are 40,000 characters long, so the two kinds of cell are tried
    // with one file.
    auto path = writeDialog("00201huge.dlg", ("//" + comment + "\r\n{1}{" + text + "}{}{}{}{}{}\r\n").c_str());
    ASSERT_TRUE(form->LoadDlg(path));
    // A cell editor is opened by clicks at the cell's place, and a cell has its place once the
    // window is laid out.
    form->show();
    form->EditModeItem->trigger();
    for (Column column : {ColText, ColComment}) {
        QLineEdit* editor = parleyer_test::openCellEditor(form->SG, form->model()->index(0, column));
        ASSERT_NE(editor, nullptr) << column;
        // Checked before typing: an editor that cut the text on opening would write the short form
        // back on Enter.
        EXPECT_EQ(editor->text().size(), 40'000) << column;
        parleyer_test::pressKey(editor, Qt::Key_End);
        parleyer_test::typeText(editor, "!");
        parleyer_test::pressKey(editor, Qt::Key_Return);
    }
    ASSERT_TRUE(form->N4Click());
    const std::string written = platform::readFileText(path);
    // Besides the two long runs there are 23 characters: 5 around the comment (two slashes, the
    // typed mark, the line end) and 18 around the text (four before it, the typed mark, eleven
    // braces and closing brackets, the line end).
    EXPECT_EQ(written.size(), 2u * 40'000 + 23);
    // Compared inside EXPECT_TRUE, so a failure does not print eighty thousand characters.
    EXPECT_TRUE(written == "//" + comment + "!\r\n{1}{" + text + "!}{}{}{}{}{}\r\n");
}

// Text runs to the first "}" and gives "What brings you {here"; G starts at the brace inside it
// and gives "here". The two share bytes of the file, so neither can change without the other, and
// both edits are refused.
TEST_F(MainFormTest, AFieldReadFromInsideTheFieldBeforeItIsNotChangedOnItsOwn)
{
    // The "{" in Text opens G: G reads "here", and Text ends at the same "}".
    const char* const text = "{10}{What brings you {here}?}{}{}{}{}{}\r\n{11}{Work.}{}{5}{}{10}{}\r\n";
    auto path = writeDialog("00013brace.dlg", text);
    ASSERT_TRUE(form->LoadDlg(path));
    form->show();
    form->EditModeItem->trigger();
    struct Case {
        Column column;
        bool replace;  // all selected first, else typed at the end
        const char* typed;
        const char* message;
    };
    // The accepted change comes last. It marks the dialog as modified, and the refused cases check
    // that it is not.
    const Case cases[] = {
        {ColG, true, "there", "The field is read from a \"{\" inside the field before it"},
        {ColText, false, " now", "The field holds a brace read from the file"},
        {ColResult, true, "ce", nullptr},  // a field of its own changes alone
    };
    for (const Case& c : cases) {
        dialogs.clear();
        QLineEdit* editor = parleyer_test::openCellEditor(form->SG, form->model()->index(0, c.column));
        ASSERT_NE(editor, nullptr) << c.column;
        // Typing over a full selection replaces the field, while End adds to it; both ways of
        // editing have to be caught.
        if (c.replace) parleyer_test::pressKey(editor, Qt::Key_A, {}, Qt::ControlModifier);
        else parleyer_test::pressKey(editor, Qt::Key_End);
        parleyer_test::typeText(editor, c.typed);
        parleyer_test::pressKey(editor, Qt::Key_Return);
        if (!c.message) {
            EXPECT_EQ(dialogs.last(), nullptr) << c.column;
            continue;
        }
        ASSERT_NE(dialogs.last(), nullptr) << c.column;
        EXPECT_TRUE(dialogs.last()->text.startsWith(c.message)) << dialogs.last()->text.toStdString();
        EXPECT_FALSE(form->modified()) << c.column;
    }
    // Text and second text are as the file gave them, and the one change accepted is in its own
    // field.
    EXPECT_EQ(cell(1, ColText), "What brings you {here");
    EXPECT_EQ(cell(1, ColG), "here");
    EXPECT_EQ(cell(1, ColResult), "ce");
    ASSERT_TRUE(form->N4Click());
    // As G was read from inside Text, four of the five empty pairs after it hold the remaining
    // fields, and the last is left over. The result therefore goes into the fourth pair, and the
    // "?" between the braces is kept.
    EXPECT_EQ(platform::readFileText(path),
              "{10}{What brings you {here}?}{}{}{}{ce}{}\r\n{11}{Work.}{}{5}{}{10}{}\r\n");
    DialogGrid back;
    // Reading the file again must give the same cells, which shows that the result did not slip
    // into the field beside it.
    LoadDlgFile(back, path);
    EXPECT_EQ(back.row(1).cells, form->grid().row(1).cells);
}

// The copy commands follow the same rule on braces as typing does, but the message has to speak of
// copying.
TEST_F(MainFormTest, ARefusedCopyBetweenTheTextsSaysWhyAndChangesNothing)
{
    // In the first line Text reads "Say {x" and the second text "x", from the brace inside. The
    // second line has nothing unusual and shows that the command still works.
    auto path = writeDialog("00014copy.dlg", "{5}{Say {x}{}{}{}{}{}\r\n{6}{Plain}{}{}{}{}{}\r\n");
    ASSERT_TRUE(form->LoadDlg(path));
    form->setCurrentRow(1);
    form->CopyTextToGItem->trigger();
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_TRUE(dialogs.last()->text.startsWith("Copy text to second text\n\nThe copied text holds a brace"))
        << dialogs.last()->text.toStdString();
    EXPECT_TRUE(dialogs.last()->text.endsWith("Nothing was copied."));
    // The message for typed text would puzzle a user who typed nothing.
    EXPECT_FALSE(dialogs.saw("typed"));
    EXPECT_FALSE(form->modified());
    EXPECT_EQ(cell(1, ColG), "x");

    form->setCurrentRow(2);
    form->CopyTextToGItem->trigger();
    EXPECT_EQ(cell(2, ColG), "Plain");
    EXPECT_TRUE(form->modified());
    ASSERT_TRUE(form->N4Click());
    // The refused line keeps its bytes, and the plain one has its text in both places.
    EXPECT_EQ(platform::readFileText(path), "{5}{Say {x}{}{}{}{}{}\r\n{6}{Plain}{Plain}{}{}{}{}\r\n");
}

// Without its comment, the blank line between comment and line would be read as a row of its own,
// and the saved file would show one row more than the grid.
TEST_F(MainFormTest, ClearingACommentTakesTheBlankLinesBeforeItsLine)
{
    const char* const text = "{1}{A}{}{}{}{}{}\r\n//note\r\n\r\n{2}{B}{}{}{}{}{}\r\n";
    // Once through the cell editor, once through the Clear comments tool.
    for (bool tool : {false, true}) {
        // The file is written anew for each round, since the round before saved its result into
        // it.
        auto path = writeDialog("00015note.dlg", text);
        ASSERT_TRUE(form->LoadDlg(path));
        ASSERT_EQ(cell(2, ColComment), "note");
        if (tool) {
            form->ClearCommentsItemClick();
        } else {
            form->show();
            // Setting the check mark does not run the action's handler, so the handler is called
            // separately. Unlike trigger(), this leaves edit mode on whatever it was before.
            form->EditModeItem->setChecked(true);
            form->EditModeItemClick();
            QLineEdit* editor = parleyer_test::openCellEditor(form->SG, form->model()->index(1, ColComment));
            ASSERT_NE(editor, nullptr);
            parleyer_test::pressKey(editor, Qt::Key_A, {}, Qt::ControlModifier);
            parleyer_test::pressKey(editor, Qt::Key_Delete);
            parleyer_test::pressKey(editor, Qt::Key_Return);
        }
        EXPECT_EQ(cell(2, ColComment), "") << tool;
        ASSERT_TRUE(form->N4Click());
        EXPECT_EQ(platform::readFileText(path), "{1}{A}{}{}{}{}{}\r\n{2}{B}{}{}{}{}{}\r\n") << tool;
    }
}

TEST_F(MainFormTest, NarrowColumnsKeepTheirWidthsAndShowTheirTextsInTips)
{
    ASSERT_TRUE(form->LoadDlg(writeDialog()));
    // The default widths in column order. Three columns have just 20 pixels, too few to read a
    // heading or a value, which is why the tips have to carry the whole text.
    const int widths[ColumnCount] = {30, 250, 250, 20, 70, 20, 70, 20};
    for (int c = 0; c < ColumnCount; ++c) EXPECT_EQ(form->SG->columnWidth(c), widths[c]) << c;
    QAbstractItemModel* model = form->SG->model();
    EXPECT_EQ(model->headerData(ColComment, Qt::Horizontal, Qt::ToolTipRole).toString(), "Comment");
    EXPECT_EQ(model->headerData(ColR, Qt::Horizontal, Qt::ToolTipRole).toString(), "{R}");
    EXPECT_EQ(model->data(model->index(1, ColR), Qt::ToolTipRole).toString(), "10");
    EXPECT_EQ(model->data(model->index(0, ColComment), Qt::ToolTipRole).toString(), "greeting");
}

// A character that Windows-1251 lacks cannot be stored. Putting a question mark in its place would
// spoil the text without a word, so the whole entry is refused and the character is named.
TEST_F(MainFormTest, ATypedCharacterTheCodePageLacksIsRefusedAndTheFileKept)
{
    auto path = writeDialog("00015letters.dlg");
    ASSERT_TRUE(form->LoadDlg(path));
    form->show();
    form->EditModeItem->trigger();
    struct Case {
        int row;
        Column column;
        const char* typed;  // at the end of the cell
        const char* named;  // the character the message names; null when the text is stored
    };
    const Case cases[] = {
        {1, ColText, "\u00e9", "has no \"\u00e9\" (U+00E9)"},    // a Western letter
        {1, ColComment, "\u4e2d", "has no \"\u4e2d\" (U+4E2D)"},  // a Chinese one
        {2, ColResult, "\u00fc", "has no \"\u00fc\" (U+00FC)"},   // into an empty field
        {3, ColText, "!\u2116\u20ac", nullptr},                  // Windows-1251 holds these
    };
    for (const Case& c : cases) {
        dialogs.clear();
        // The stored bytes are kept before typing, to be compared after the refusal.
        const std::string before = cell(c.row, c.column);
        QLineEdit* editor = parleyer_test::openCellEditor(form->SG, form->model()->index(c.row - 1, c.column));
        ASSERT_NE(editor, nullptr) << c.typed;
        parleyer_test::pressKey(editor, Qt::Key_End);
        parleyer_test::typeText(editor, QString::fromUtf8(c.typed));
        parleyer_test::pressKey(editor, Qt::Key_Return);
        if (!c.named) {
            EXPECT_EQ(dialogs.last(), nullptr) << c.typed;
            continue;
        }
        // Exactly one box: leaving the editor after Enter must not check the text a second time.
        ASSERT_EQ(dialogs.asked().size(), 1u) << c.typed;
        EXPECT_TRUE(dialogs.last()->text.contains("Windows-1251")) << dialogs.last()->text.toStdString();
        EXPECT_TRUE(dialogs.last()->text.contains(QString::fromUtf8(c.named))) << dialogs.last()->text.toStdString();
        EXPECT_EQ(cell(c.row, c.column), before) << c.typed;
        // The view has to show the old text again too. The cells refused here hold plain ASCII or
        // nothing, so the stored bytes can be read as UTF-8.
        EXPECT_EQ(form->model()->data(form->model()->index(c.row - 1, c.column), Qt::EditRole).toString(),
                  QString::fromStdString(before));
        EXPECT_FALSE(form->modified()) << c.typed;
    }
    // The last case was accepted. Its three characters become three bytes, 21 B9 88, in the line
    // expected below.
    EXPECT_TRUE(form->modified());
    ASSERT_TRUE(form->N4Click());
    // Only the line whose text was stored changed, in Windows-1251 bytes.
    EXPECT_EQ(platform::readFileText(path),
              "//greeting\r\n"
              "{1}{Hello, stranger}{}{}{}{}{}\r\n"
              "{2}{Who are you?}{}{5}{gf3 1}{10}{}\r\n"
              "{3}{Bye!\xB9\x88}{}{-4}{}{0}{}\r\n"
              "\r\n"
              "//answer\r\n"
              "{10}{I am the keeper}{}{}{}{}{}\r\n");
}

TEST_F(MainFormTest, AVeryLongFieldIsEditedInItsCellWholeAndWrittenByteForByte)
{
    // Past the length a line edit lays out quickly: the cell is edited in paragraphs.
    const std::string text = parleyer_test::longWords(150'000);
    const std::string file = "{1}{" + text + "}{}{}{}{}{}\r\n{2}{Bye}{}{}{}{}{}\r\n";
    auto path = writeDialog("00201huge.dlg", file.c_str());
    ASSERT_TRUE(form->LoadDlg(path));
    form->show();
    form->EditModeItem->trigger();
    const QModelIndex cellIndex = form->model()->index(0, ColText);
    // Opens the cell and checks that it got the paragraph editor and not a line edit. The lambda
    // returns a value, so it cannot use ASSERT; each caller asserts that the result is not null.
    auto open = [&] {
        auto* editor = qobject_cast<LongFieldEdit*>(parleyer_test::openCellEditorWidget(form->SG, cellIndex));
        EXPECT_NE(editor, nullptr);
        if (editor) {
            // The field holds no line breaks, so the paragraphs come from the editor's own cuts.
            EXPECT_GT(editor->document()->blockCount(), 100);
        }
        return editor;
    };

    // Opened and closed with Enter: nothing changes.
    LongFieldEdit* editor = open();
    ASSERT_NE(editor, nullptr);
    // The editor's text is the field without the cuts it was shown with; one break left in would
    // be refused on Enter.
    EXPECT_TRUE(editor->text() == QString::fromStdString(text));
    parleyer_test::pressKey(editor, Qt::Key_Return);
    // Enter closes the editor even when nothing changed, so the cell has no widget any more.
    EXPECT_EQ(form->SG->indexWidget(cellIndex), nullptr);
    EXPECT_FALSE(form->modified());

    // A character the code page lacks: one message, the field kept.
    editor = open();
    ASSERT_NE(editor, nullptr);
    // Ctrl+End goes to the end of the field; End alone would stop at the end of the first
    // displayed line.
    parleyer_test::pressKey(editor, Qt::Key_End, {}, Qt::ControlModifier);
    parleyer_test::typeText(editor, QString::fromUtf8("\u4e2d"));
    parleyer_test::pressKey(editor, Qt::Key_Return);
    EXPECT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(cell(1, ColText) == text);
    EXPECT_FALSE(form->modified());

    // A pasted line break stays in the text and is refused, never dropped.
    dialogs.clear();
    editor = open();
    ASSERT_NE(editor, nullptr);
    QGuiApplication::clipboard()->setText("a\r\nb");
    parleyer_test::pressKey(editor, Qt::Key_V, {}, Qt::ControlModifier);
    // The cursor of a freshly opened editor is at the start, so the pasted text comes first. Its
    // "\r\n" counts as one break.
    EXPECT_TRUE(editor->text().startsWith("a\nb")) << editor->text().left(10).toStdString();
    parleyer_test::pressKey(editor, Qt::Key_Return);
    EXPECT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(cell(1, ColText) == text);
    EXPECT_FALSE(form->modified());

    // Backspace at the start of a paragraph and Delete at the end of one take a character of
    // the field each; the key typed at the end goes there.
    editor = open();
    ASSERT_NE(editor, nullptr);
    // The position of a block counts one break for each cut before it. If the first block held
    // 1000 characters, the second would start at 1001, the field's index 1000, and Backspace there
    // would take index 999: 1001 - 2.
    const QTextBlock second = editor->document()->firstBlock().next();
    // Block k starts at the field's position plus the k cuts before it.
    const std::size_t backspaced = static_cast<std::size_t>(second.position()) - 2;  // the first block's last
    QTextCursor cursor(second);
    editor->setTextCursor(cursor);
    parleyer_test::pressKey(editor, Qt::Key_Backspace);
    // Read again from the document after the Backspace, because the positions have moved by one.
    const QTextBlock third = editor->document()->firstBlock().next().next();
    // Two cuts lie before the third block, so its first character has the index position - 2. That
    // index counts in the field with one character already gone.
    const std::size_t deleted = static_cast<std::size_t>(third.position()) - 2;  // the third block's first
    cursor = QTextCursor(third.previous());
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor->setTextCursor(cursor);
    parleyer_test::pressKey(editor, Qt::Key_Delete);
    parleyer_test::pressKey(editor, Qt::Key_End, {}, Qt::ControlModifier);
    parleyer_test::typeText(editor, "!");
    parleyer_test::pressKey(editor, Qt::Key_Return);
    EXPECT_TRUE(form->modified());
    std::string edited = text;
    // In the order of the keys: the second index was measured after the first character had gone,
    // so swapping the two lines would take the wrong one.
    edited.erase(backspaced, 1);
    edited.erase(deleted, 1);
    edited += "!";
    ASSERT_TRUE(form->N4Click());
    const std::string written = platform::readFileText(path);
    // Two characters taken out and one typed leave the file one byte shorter.
    EXPECT_EQ(written.size(), file.size() - 1);
    const std::string expected = "{1}{" + edited + "}{}{}{}{}{}\r\n{2}{Bye}{}{}{}{}{}\r\n";
    EXPECT_TRUE(written == expected);
}

namespace {

// Types a text at the end of a cell as the user does: edit mode, the cell editor, the keys, Enter.
void typeIntoCell(parleyer::TMainForm& form, int row, Column column, const QString& text, bool replace = false)
{
    // trigger() switches edit mode over, so calling it while the mode is on would turn it off and
    // no editor would open.
    if (!form.EditModeItem->isChecked()) form.EditModeItem->trigger();
    QLineEdit* editor = parleyer_test::openCellEditor(form.SG, form.model()->index(row - 1, column));
    ASSERT_NE(editor, nullptr);
    // The cell is emptied before typing, so an empty text with replace set clears the cell.
    if (replace) {
        parleyer_test::pressKey(editor, Qt::Key_A, {}, Qt::ControlModifier);
        parleyer_test::pressKey(editor, Qt::Key_Delete);
    }
    parleyer_test::pressKey(editor, Qt::Key_End);
    parleyer_test::typeText(editor, text);
    parleyer_test::pressKey(editor, Qt::Key_Return);
}

} // namespace

// A save never writes a row in a form the reader would not show: a line without a number, or a
// row that only holds a comment before a line without one. It names the rows, writes nothing,
// and saves once the user has mended them.
TEST_F(MainFormTest, RowsTheFileWouldNotGiveBackAreRefusedAtSave)
{
    form->show();
    // A line typed into a row made by Insert line, without a number.
    auto path = writeDialog();
    ASSERT_TRUE(form->LoadDlg(path));
    form->setCurrentRow(3);
    form->EditModeItem->trigger();
    form->InsertLineItemClick();
    typeIntoCell(*form, 3, ColText, "How are you?");
    ASSERT_EQ(cell(3, ColText), "How are you?");
    // Moves away from the faulty row, so that the check below shows the refusal bringing the user
    // back to row 3.
    form->setCurrentRow(1);
    EXPECT_FALSE(form->N4Click());
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_TRUE(dialogs.last()->text.startsWith("The dialog was not saved")) << dialogs.last()->text.toStdString();
    EXPECT_TRUE(dialogs.last()->text.contains("without a number"));
    EXPECT_TRUE(dialogs.last()->text.contains("Row 3: How are you?")) << dialogs.last()->text.toStdString();
    EXPECT_EQ(form->currentRow(), 3);
    // Refused before anything is written: the file on disk is still the one that was loaded.
    EXPECT_EQ(platform::readFileText(path), kDialog);
    EXPECT_TRUE(form->modified());

    // Closing with Yes to the save question: the refusal keeps the window open with the changes.
    dialogs.answer(MsgResult::Yes);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(cell(3, ColText), "How are you?");

    // A number is all the row lacked, so the same save now goes through.
    typeIntoCell(*form, 3, ColN, "4");
    dialogs.clear();
    ASSERT_TRUE(form->N4Click());
    EXPECT_EQ(dialogs.last(), nullptr);
    parleyer::DialogGrid back;
    // The helper's ASSERT leaves just the helper; this wrapper ends the test when it fails.
    ASSERT_NO_FATAL_FAILURE(readBackAsShown(path, back));
    EXPECT_EQ(back.row(3).cell(ColText), "How are you?");

    // The last comment of a run cleared: the comment above would become the line's.
    path = writeDialog("00013run.dlg", "{1}{Hi}{}{}{}{}{}\r\n//block two\r\n//speaker\r\n{2}{Bye}{}{}{}{}{}\r\n");
    ASSERT_TRUE(form->LoadDlg(path));
    ASSERT_EQ(cell(2, ColComment), "block two");
    typeIntoCell(*form, 3, ColComment, "", true);
    ASSERT_EQ(cell(3, ColComment), "");
    dialogs.clear();
    EXPECT_FALSE(form->N4Click());
    EXPECT_TRUE(dialogs.saw("Row 2: //block two")) << dialogs.last()->text.toStdString();
    EXPECT_TRUE(dialogs.last()->text.contains("holds only a comment"));
    EXPECT_EQ(platform::readFileText(path), "{1}{Hi}{}{}{}{}{}\r\n//block two\r\n//speaker\r\n{2}{Bye}{}{}{}{}{}\r\n");
    // Deleting the comment row mends it.
    form->EditModeItem->trigger();
    form->selectRange(2, 2);
    form->DeleteLinesItemClick();
    ASSERT_TRUE(form->N4Click());
    EXPECT_EQ(platform::readFileText(path), "{1}{Hi}{}{}{}{}{}\r\n{2}{Bye}{}{}{}{}{}\r\n");
    ASSERT_NO_FATAL_FAILURE(readBackAsShown(path, back));
}

// Each refusal of a typed or pasted text names its own reason, in the interface's language.
TEST_F(MainFormTest, EachRefusalNamesItsReasonInBothLanguages)
{
    // The second line has a lone carriage return inside its text. It does not end the line, so the
    // file loads with two rows.
    const char* const text = "{1}{Hello}{}{}{}{}{}\r\n{2}{Hel\rlo}{}{}{}{}{}\r\n";
    auto path = writeDialog("00014cr.dlg", text);
    form->show();
    struct Case {
        const char* what;
        int row;
        const char* pasted;  // put on the clipboard and pasted at the end of the cell
        const char* english;
        const char* russian;
    };
    // The third case pastes a carriage return into the field that already holds one: the one from
    // the file is accepted, another is not.
    const Case cases[] = {
        {"a carriage return", 1, "a\rb", "A field of a dialog line is one line of the file",
         "\u041f\u043e\u043b\u0435 \u0441\u0442\u0440\u043e\u043a\u0438 \u0434\u0438\u0430\u043b\u043e\u0433\u0430"},
        {"a line feed", 1, "a\nb", "A field of a dialog line is one line of the file",
         "\u041f\u043e\u043b\u0435 \u0441\u0442\u0440\u043e\u043a\u0438 \u0434\u0438\u0430\u043b\u043e\u0433\u0430"},
        {"a second carriage return where the file has one", 2, "\r", "A field of a dialog line is one line",
         "\u041f\u043e\u043b\u0435 \u0441\u0442\u0440\u043e\u043a\u0438 \u0434\u0438\u0430\u043b\u043e\u0433\u0430"},
        {"a brace", 1, "{", "Braces cannot be typed", "\u0424\u0438\u0433\u0443\u0440\u043d\u044b\u0435 \u0441\u043a\u043e\u0431\u043a\u0438"},
        {"a letter outside the code page", 1, "\u0151",
         "This text cannot be written into the dialog file: its code page (Windows-1251) has no \"\u0151\" (U+0151).",
         "\u042d\u0442\u043e\u0442 \u0442\u0435\u043a\u0441\u0442 \u043d\u0435\u043b\u044c\u0437\u044f "
         "\u0437\u0430\u043f\u0438\u0441\u0430\u0442\u044c"},
    };
    // English first, as the window starts in it. The same file is loaded again after the switch,
    // so both rounds begin unmodified.
    for (bool russian : {false, true}) {
        if (russian) form->RussianItemClick();
        ASSERT_TRUE(form->LoadDlg(path));
        for (const Case& c : cases) {
            dialogs.clear();
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
            // Edit mode stays on from one case to the next, so it is switched on just when it is
            // off.
            if (!form->EditModeItem->isChecked()) form->EditModeItem->trigger();
            QLineEdit* editor = parleyer_test::openCellEditor(form->SG, form->model()->index(c.row - 1, ColText));
            ASSERT_NE(editor, nullptr) << c.what;
            parleyer_test::pressKey(editor, Qt::Key_End);
            // Pasted and not typed, so that the control characters reach the field through the
            // clipboard.
            parleyer_test::pressKey(editor, Qt::Key_V, {}, Qt::ControlModifier);
            parleyer_test::pressKey(editor, Qt::Key_Return);
            // One box for each refusal; with two, the last one might hide a wrong first reason.
            ASSERT_EQ(dialogs.asked().size(), 1u) << c.what;
            const QString expected = QString::fromUtf8(russian ? c.russian : c.english);
            EXPECT_TRUE(dialogs.last()->text.startsWith(expected)) << c.what << ": " << dialogs.last()->text.toStdString();
            EXPECT_FALSE(form->modified()) << c.what;
        }
    }
    // A carriage return read from the file stays in its field, which takes other changes.
    dialogs.clear();
    // The carriage return from the file does not stand in the way of other edits, as the typed
    // mark adds none.
    typeIntoCell(*form, 2, ColText, "!");
    EXPECT_EQ(dialogs.last(), nullptr);
    ASSERT_TRUE(form->N4Click());
    EXPECT_EQ(platform::readFileText(path), "{1}{Hello}{}{}{}{}{}\r\n{2}{Hel\rlo!}{}{}{}{}{}\r\n");
}

// Copied or cut out of the long-field editor of a cell: the field's own characters, so that a
// cut pasted back in place leaves the field as it was.
TEST_F(MainFormTest, TheLongFieldEditorCopiesTheFieldsOwnCharacters)
{
    // Fifteen characters at a time, so ten thousand rounds give exactly 150,000. There is no space
    // in it, so a break or blank added at a cut would show at once.
    std::string text;
    while (text.size() < 150'000) text += "1024,2048,4096,";
    const std::string file = "{1}{" + text + "}{}{}{}{}{}\r\n";
    auto path = writeDialog("00201digits.dlg", file.c_str());
    ASSERT_TRUE(form->LoadDlg(path));
    form->show();
    form->EditModeItem->trigger();
    auto* editor = qobject_cast<LongFieldEdit*>(parleyer_test::openCellEditorWidget(form->SG, form->model()->index(0, ColText)));
    ASSERT_NE(editor, nullptr);
    parleyer_test::pressKey(editor, Qt::Key_A, {}, Qt::ControlModifier);
    parleyer_test::pressKey(editor, Qt::Key_C, {}, Qt::ControlModifier);
    // The editor shows the field in paragraphs, and an ordinary copy would bring their breaks
    // along. The clipboard must hold the field as it is in the file.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().toStdString() == text);
    // After the cut the clipboard is the only place that holds the field; pasting it back has to
    // restore it in full.
    parleyer_test::pressKey(editor, Qt::Key_X, {}, Qt::ControlModifier);
    parleyer_test::pressKey(editor, Qt::Key_V, {}, Qt::ControlModifier);
    parleyer_test::pressKey(editor, Qt::Key_Return);
    EXPECT_EQ(dialogs.last(), nullptr);
    // The text after cutting and pasting equals the stored one, so Enter makes no change.
    EXPECT_FALSE(form->modified());
    ASSERT_TRUE(form->N4Click());
    EXPECT_TRUE(platform::readFileText(path) == file);
}

// A character pasted or typed into the long-field editor that the editor's document would take
// as a paragraph break stays in the field, where it is refused with its reason, and is never
// dropped without a word.
TEST_F(MainFormTest, TheLongFieldEditorDropsNoPastedOrTypedCharacter)
{
    std::string text;
    while (text.size() < 150'000) text += "1024,2048,4096,";
    const std::string file = "{1}{" + text + "}{}{}{}{}{}\r\n";
    auto path = writeDialog("00202digits.dlg", file.c_str());
    ASSERT_TRUE(form->LoadDlg(path));
    form->show();
    form->EditModeItem->trigger();
    // The same kinds of character go in once by paste and once by key, since the editor takes them
    // in by two different ways.
    struct Case {
        const char* what;
        char16_t character;
        bool typed;  // typed as a key's text, else pasted
        const char* reason;
    };
    // Qt's text document uses U+2029 to end a paragraph and U+FDD0 and U+FDD1 to mark frames. The
    // separator is refused as a line break; the marks are refused because the code page has no
    // place for them.
    const Case cases[] = {
        {"a pasted paragraph separator", 0x2029, false, "A field of a dialog line is one line of the file"},
        {"a typed paragraph separator", 0x2029, true, "A field of a dialog line is one line of the file"},
        {"a pasted frame mark", 0xFDD0, false, "This text cannot be written into the dialog file"},
        {"a typed frame mark", 0xFDD1, true, "This text cannot be written into the dialog file"},
    };
    for (const Case& c : cases) {
        dialogs.clear();
        auto* editor =
            qobject_cast<LongFieldEdit*>(parleyer_test::openCellEditorWidget(form->SG, form->model()->index(0, ColText)));
        ASSERT_NE(editor, nullptr) << c.what;
        parleyer_test::pressKey(editor, Qt::Key_End, {}, Qt::ControlModifier);
        // Letters on both sides make a lost character visible: if it were dropped, "abcd" would be
        // an acceptable text and would be stored without a message.
        const QString inserted = QStringLiteral("ab") + QChar(c.character) + QStringLiteral("cd");
        if (c.typed) {
            parleyer_test::typeText(editor, QStringLiteral("ab"));
            // The event is built by hand, as no named key gives this character: an unknown key
            // that carries it as its text.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(c.character)));
            QCoreApplication::sendEvent(editor, &press);
            parleyer_test::typeText(editor, QStringLiteral("cd"));
        } else {
            QGuiApplication::clipboard()->setText(inserted);
            parleyer_test::pressKey(editor, Qt::Key_V, {}, Qt::ControlModifier);
        }
        parleyer_test::pressKey(editor, Qt::Key_Return);
        ASSERT_EQ(dialogs.asked().size(), 1u) << c.what;
        EXPECT_TRUE(dialogs.last()->text.startsWith(QString::fromUtf8(c.reason)))
            << c.what << ": " << dialogs.last()->text.toStdString();
        EXPECT_FALSE(form->modified()) << c.what;
        // The refused entry leaves the whole field as it was, so the next case starts from the
        // same text.
        EXPECT_TRUE(cell(1, ColText) == text) << c.what;
    }
}
