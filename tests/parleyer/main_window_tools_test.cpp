// The main window's renumbering, line buffers, Navigator and line tools, driven through their
// handlers on the offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "parleyer/core/LineBuffers.h"
#include "parleyer/forms/NavigatorForm.h"
#include "parleyer/forms/DialogTableModel.h"
#include "parleyer/forms/MainWindow.h"
#include "parleyer/forms/RenumberForm.h"
#include "parleyer/forms/WizardForm.h"
#include "platform/Files.h"
#include "tests/parleyer/main_window_fixture.h"
#include "tests/support/builders/GameBuilder.h"

using namespace parleyer;
using platform::MsgResult;

namespace {

const char* const kDialog =
    "//greeting\r\n"
    "{1}{Hello}{}{}{}{}{}\r\n"
    "{2}{Who are you?}{}{5}{}{10}{}\r\n"
    "{3}{Bye}{}{-4}{}{0}{}\r\n"
    "\r\n"
    "//answer\r\n"
    "{10}{I am the keeper}{}{}{}{}{}\r\n";

struct MainFormToolsTest : parleyer_test::MainWindowFixture {
    std::filesystem::path path;

    void SetUp() override
    {
        showWindow({"english.lng"});
        path = gameDir / "modules" / "Mod" / "dlg" / "00012old_man.dlg";
        testsupport::writeFile(path, std::string(kDialog));
        ASSERT_TRUE(form->LoadDlg(path));
    }

    void select(int top, int bottom) { form->selectRange(top, bottom); }

    // Answers the modal options dialog once it is shown.
    void answerRenumber(std::function<void(TRenumberForm*)> fill, bool ok = true)
    {
        QTimer::singleShot(0, form->RenumberForm, [this, fill, ok] {
            fill(form->RenumberForm);
            (ok ? form->RenumberForm->OKBtn : form->RenumberForm->CancelBtn)->click();
        });
    }

    // Tools > Renumber, all lines, from 1.
    void renumberFromOne()
    {
        answerRenumber([](TRenumberForm* f) {
            f->RB1->setChecked(true);
            f->Edit1->setText("1");
        });
        form->N16Click();
    }
};

} // namespace

TEST_F(MainFormToolsTest, RenumberRewritesTheDialogAndShowsTheReportOnTop)
{
    answerRenumber([](TRenumberForm* f) { f->Edit1->setText("10"); });
    form->N16Click();
    EXPECT_TRUE(dialogs.asked().empty());  // nothing was changed, so nothing is asked
    EXPECT_EQ(cell(1, ColN), "10");
    EXPECT_EQ(cell(2, ColN), "20");
    EXPECT_EQ(cell(2, ColR), "50");  // line 10 is now the fifth row
    EXPECT_EQ(cell(4, ColN), "40");  // the empty row is numbered as well
    EXPECT_TRUE(form->modified());
    EXPECT_TRUE(form->RenReport->isVisible());
    EXPECT_TRUE(form->RenReport->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->RenReport->windowTitle(), "Renumbering done");
    EXPECT_TRUE(form->RenReport->RichEdit1->toPlainText().startsWith("Renumbering report\nLines - 5\n"));
    EXPECT_EQ(form->RenumberForm->windowTitle(), "Renumber");
    EXPECT_EQ(form->RenumberForm->RB2->text(), "In blocks");

    // The options are kept: blocks mode with a step as large as the block is refused silently.
    answerRenumber([](TRenumberForm* f) {
        EXPECT_EQ(f->Edit1->text(), "10");
        f->RB2->setChecked(true);
        f->Edit3->setText("10");
        f->Edit2->setText("10");
    });
    dialogs.answer(MsgResult::No);
    form->N16Click();
    EXPECT_TRUE(dialogs.saw("Dialog has been changed\n\nSave cganges?"));
    EXPECT_EQ(cell(2, ColN), "20");
}

TEST_F(MainFormToolsTest, RenumberWithACharacterTheCodePageLacksChangesNothing)
{
    // The edits are numbers, never stored: such a step is no valid option, and the command ends
    // silently before anything changes.
    const std::string before = platform::readFileText(path);
    for (const char* step : {"1\u00e9", "\u4e2d", "\uff11"}) {
        answerRenumber([step](TRenumberForm* f) { f->Edit1->setText(QString::fromUtf8(step)); });
        form->N16Click();
        EXPECT_TRUE(dialogs.asked().empty()) << step;
        EXPECT_FALSE(form->RenReport->isVisible()) << step;
        EXPECT_FALSE(form->modified()) << step;
        EXPECT_EQ(cell(4, ColN), "") << step;
    }
    ASSERT_TRUE(form->N4Click());
    EXPECT_EQ(platform::readFileText(path), before);
}

TEST_F(MainFormToolsTest, RenumberLeavesTheDescriptionAsItWas)
{
    form->setCurrentRow(2);
    const QString before = form->LineDesc->toPlainText();
    answerRenumber([](TRenumberForm* f) { f->Edit1->setText("7"); });
    form->N16Click();
    EXPECT_EQ(cell(2, ColN), "14");
    EXPECT_EQ(form->LineDesc->toPlainText(), before);
}

TEST_F(MainFormToolsTest, RowsWithBracesReadBackAfterEveryKindOfRebuild)
{
    testsupport::writeFile(path, std::string("{10}{What brings you {here}?}{}{}{}{}{}\r\n"
                                             "{11}{Work.}{}{5}{}{10}{}\r\n"
                                             "{31}{Unclosed field\r\n"));
    ASSERT_TRUE(form->LoadDlg(path));
    // Paste all three rows below themselves, apply the wizard on the unclosed row, edit a cell
    // of the first row, renumber.
    select(1, 3);
    form->CopyToBufferItemClick();
    form->setCurrentRow(3);
    form->AddLineItemClick();
    form->setCurrentRow(4);
    form->PasteFromBufferItemClick();
    form->setCurrentRow(3);
    form->WizardForm->loadFromMain();
    form->WizardForm->FormActivate();
    form->WizardForm->SpeedButton6Click();
    form->SG->model()->setData(form->SG->model()->index(0, ColResult), QStringLiteral("ce"));
    dialogs.answer(MsgResult::No);  // renumber without saving first
    answerRenumber([](TRenumberForm* f) { f->Edit1->setText("1"); });
    form->N16Click();
    ASSERT_TRUE(form->N4Click());

    DialogGrid back;
    ASSERT_NO_FATAL_FAILURE(readBackAsShown(path, back));
    EXPECT_EQ(back.row(1).cell(ColText), "What brings you {here");
    EXPECT_EQ(back.row(1).cell(ColI), "");
    EXPECT_EQ(back.row(3).cell(ColText), "Unclosed field");
    EXPECT_EQ(back.row(4).cell(ColText), "What brings you {here");
    EXPECT_EQ(back.row(6).cell(ColText), "Unclosed field");
}

TEST_F(MainFormToolsTest, RussianInterfaceHasNoEnglishButtonsOrMessages)
{
    platform::copyFile(parleyer_test::shippedData() / "russian.lng", programDir / "russian.lng");
    form->RussianItemClick();
    auto russian = [](const char* text) { return QString::fromUtf8(text); };

    answerRenumber([&](TRenumberForm* f) { EXPECT_EQ(f->CancelBtn->text(), russian("Отмена")); }, false);
    form->N16Click();

    form->setCurrentRow(2);
    form->WizardForm->loadFromMain();
    form->WizardForm->FormActivate();
    EXPECT_EQ(form->WizardForm->SpeedButton7->text(), russian("Перечитать"));
    EXPECT_EQ(form->WizardForm->SpeedButton6->text(), russian("Применить"));

    EXPECT_FALSE(form->SG->model()->setData(form->SG->model()->index(0, ColText), QStringLiteral("a{b")));
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->caption, russian("Предупреждение"));
    EXPECT_TRUE(dialogs.last()->text.startsWith(russian("Фигурные скобки")));

    form->RussTeItemClick();  // its file is not beside the program
    EXPECT_EQ(dialogs.last()->caption, russian("Ошибка"));
    EXPECT_TRUE(dialogs.last()->text.startsWith(russian("Не удалось прочитать файл языка"))) << dialogs.last()->text.toStdString();
}

TEST_F(MainFormToolsTest, RenumberAsksFirstAndKeepsTheChangesMarkedWhenLeftEarly)
{
    form->AddLineItemClick();
    dialogs.answer(MsgResult::Cancel);
    form->N16Click();
    EXPECT_EQ(cell(1, ColN), "1");
    EXPECT_FALSE(form->RenReport->isVisible());

    // No, then Cancel in the options dialog: the unsaved changes are still marked.
    dialogs.answer(MsgResult::No);
    answerRenumber([](TRenumberForm*) {}, false);
    form->N16Click();
    EXPECT_TRUE(form->modified());
    EXPECT_EQ(cell(1, ColN), "1");

    // Yes saves first, then renumbers.
    dialogs.answer(MsgResult::Yes);
    answerRenumber([](TRenumberForm* f) { f->Edit1->setText("5"); });
    form->N16Click();
    EXPECT_NE(platform::readFileText(path).find("{11}{}{}{}{}{}{}"), std::string::npos);
    EXPECT_EQ(cell(1, ColN), "5");
    EXPECT_TRUE(form->modified());
}

TEST_F(MainFormToolsTest, BuffersCopyCutAppendAndPaste)
{
    const auto buffer1 = programDir / "buffer1.tmp";
    EXPECT_TRUE(form->BufferButtons[0]->toolTip().endsWith("Empty"));

    select(1, 2);
    form->CopyToBufferItemClick();
    EXPECT_EQ(platform::readFileText(buffer1), "//greeting\r\n{1}{Hello}{}{}{}{}{}\r\n{2}{Who are you?}{}{5}{}{10}{}\r\n");
    EXPECT_EQ(form->BufferButtons[0]->toolTip(), "Buffer 1 - contents:2 \ngreeting\n{1}{Hello}{}{}{}{}{}");
    EXPECT_FALSE(form->modified());

    select(4, 4);
    form->AppendToBufferItemClick();  // the empty row goes in as seven empty fields
    EXPECT_NE(platform::readFileText(buffer1).find("{}{}{}{}{}{}{}\r\n"), std::string::npos);

    form->setCurrentRow(5);
    form->PasteFromBufferItemClick();
    EXPECT_EQ(form->grid().rowCount(), 9);
    EXPECT_EQ(cell(5, ColN), "1");
    EXPECT_EQ(cell(5, ColComment), "greeting");
    EXPECT_TRUE(form->grid().row(7).allEmpty());
    EXPECT_EQ(cell(8, ColN), "10");
    EXPECT_EQ(form->currentRow(), 5);
    EXPECT_EQ(form->SG->selectionModel()->selectedRows().size(), 3);
    EXPECT_TRUE(form->modified());

    // Cut into another buffer deletes the rows; that buffer then pastes them back.
    form->BufferItemClick(3);
    select(5, 7);
    form->CutToBufferItemClick();
    EXPECT_EQ(form->grid().rowCount(), 6);
    EXPECT_TRUE(std::filesystem::exists(programDir / "buffer3.tmp"));
    EXPECT_FALSE(form->BufferButtons[2]->toolTip().endsWith("Empty"));

    form->ClearBufferItemClick();
    EXPECT_FALSE(std::filesystem::exists(programDir / "buffer3.tmp"));
    EXPECT_TRUE(form->BufferButtons[2]->toolTip().endsWith("Empty"));
    form->PasteFromBufferItemClick();  // nothing to paste
    EXPECT_EQ(form->grid().rowCount(), 6);
}

TEST_F(MainFormToolsTest, CutKeepsTheRowsWhenTheBufferCannotBeWritten)
{
    std::filesystem::create_directory(programDir / "buffer2.tmp");  // a folder in the buffer's place
    form->BufferItemClick(2);
    select(1, 2);
    form->CutToBufferItemClick();
    EXPECT_TRUE(dialogs.saw("Cannot write the buffer file"));
    EXPECT_EQ(form->grid().rowCount(), 6);
    EXPECT_FALSE(form->modified());
}

TEST_F(MainFormToolsTest, BufferCommandsRestInEditMode)
{
    form->EditModeItem->trigger();
    form->CopyToBufferItemClick();
    EXPECT_FALSE(std::filesystem::exists(programDir / "buffer1.tmp"));
    EXPECT_FALSE(form->CopyToBufferItem->isEnabled());
    EXPECT_FALSE(form->ClearBufferItem->isEnabled());
}

TEST_F(MainFormToolsTest, NavigatorJumpsOrSetsTheResponse)
{
    form->NavigatorItemClick();
    ASSERT_TRUE(form->BlockForm->isVisible());
    EXPECT_EQ(form->BlockForm->windowTitle(), "Navigator");
    ASSERT_EQ(form->BlockForm->LB->count(), 2);
    EXPECT_EQ(form->BlockForm->LB->item(1)->text(), "10 - answer");

    form->BlockForm->LBDblClick(form->BlockForm->LB->item(1));
    EXPECT_EQ(form->currentRow(), 5);
    EXPECT_EQ(form->BlockForm->chosenLine(), 0);
    EXPECT_FALSE(form->modified());

    // Ctrl+Enter sets the chosen line as the response of the current line.
    form->setCurrentRow(3);
    form->BlockForm->LB->setCurrentRow(0);
    QKeyEvent ctrlEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::sendEvent(form->BlockForm->LB, &ctrlEnter);
    form->FormActivate();  // a second activation finds no choice left
    EXPECT_EQ(form->currentRow(), 3);
    EXPECT_EQ(cell(3, ColR), "1");
    EXPECT_TRUE(form->modified());

    // The list follows the grid.
    form->model()->setCell(1, ColComment, "welcome");
    EXPECT_EQ(form->BlockForm->LB->item(0)->text(), "1 - welcome");
}

TEST_F(MainFormToolsTest, LineToolsThroughTheMenu)
{
    form->model()->setCell(3, ColN, "8");
    form->setModified(false);
    form->setCurrentRow(3);
    form->NumberAnswersItemClick();  // line 1, two answers, an empty row, then line 10: room enough
    EXPECT_EQ(cell(3, ColN), "3");
    EXPECT_TRUE(form->modified());

    form->setModified(false);
    form->setCurrentRow(2);
    form->BlankBeforeSpeakerItemClick();  // before the empty row; the last row gets none
    EXPECT_EQ(form->currentRow(), 2);
    EXPECT_EQ(form->grid().rowCount(), 7);
    EXPECT_TRUE(form->modified());

    form->DeleteEmptyItemClick();
    EXPECT_EQ(form->grid().rowCount(), 5);
    EXPECT_EQ(form->currentRow(), 1);

    form->ClearCommentsItemClick();
    EXPECT_EQ(cell(1, ColComment), "");
    ASSERT_TRUE(form->N4Click());
    EXPECT_EQ(platform::readFileText(path).find("//"), std::string::npos);
}

namespace {

// Comment lines that no dialog line takes: an earlier comment of a run, a commented-out line
// before its replacement's comment, a comment at the end.
const char* const kCommented =
    "//greeting block\r\n"
    "//second note\r\n"
    "{10}{Hello}{}{}{}{}{}\r\n"
    "{11}{Bye}{}{1}{}{20}{}\r\n"
    "//old version below\r\n"
    "//{20}{Old}{}{}{}{}{}\r\n"
    "{20}{New}{}{}{}{}{}\r\n"
    "//end of dialog\r\n";
// kCommented renumbered from 1: the comment rows keep their places and take no number.
const char* const kCommentedRenumbered =
    "//greeting block\r\n"
    "//second note\r\n"
    "{1}{Hello}{}{}{}{}{}\r\n"
    "{2}{Bye}{}{1}{}{3}{}\r\n"
    "//old version below\r\n"
    "//{20}{Old}{}{}{}{}{}\r\n"
    "{3}{New}{}{}{}{}{}\r\n"
    "//end of dialog\r\n";

} // namespace

TEST_F(MainFormToolsTest, RenumberPassesOverCommentRows)
{
    testsupport::writeFile(path, std::string(kCommented));
    ASSERT_TRUE(form->LoadDlg(path));
    // The comment rows show their comment lines where the narrow comment column cannot.
    QAbstractItemModel* model = form->SG->model();
    EXPECT_EQ(model->data(model->index(0, ColText), Qt::DisplayRole).toString(), "//greeting block");
    EXPECT_EQ(model->data(model->index(0, ColText), Qt::EditRole).toString(), "");
    EXPECT_EQ(model->data(model->index(3, ColText), Qt::DisplayRole).toString(), "//old version below");

    renumberFromOne();
    ASSERT_TRUE(form->N4Click());
    EXPECT_EQ(platform::readFileText(path), kCommentedRenumbered);
}

TEST_F(MainFormToolsTest, LineToolsPassOverCommentRows)
{
    testsupport::writeFile(path, std::string(kCommented));
    ASSERT_TRUE(form->LoadDlg(path));
    form->DeleteEmptyItemClick();
    EXPECT_EQ(form->grid().rowCount(), 7);
    EXPECT_FALSE(form->modified());
    // The blank row goes above the comments that lead into the speaker line; the first line,
    // below the opening comments only, gets none.
    form->BlankBeforeSpeakerItemClick();
    form->AddLineItemClick();  // numbered after the last line, not after the closing comment
    // Below the closing comment, the new line would take it in the file: the save says so, and
    // goes through once the line has a comment of its own.
    EXPECT_FALSE(form->N4Click());
    EXPECT_TRUE(dialogs.saw("Row 7: //end of dialog"));
    form->model()->setCell(8, ColComment, "added");
    ASSERT_TRUE(form->N4Click());
    EXPECT_EQ(platform::readFileText(path),
              "//greeting block\r\n"
              "//second note\r\n"
              "{10}{Hello}{}{}{}{}{}\r\n"
              "{11}{Bye}{}{1}{}{20}{}\r\n"
              "\r\n"
              "//old version below\r\n"
              "//{20}{Old}{}{}{}{}{}\r\n"
              "{20}{New}{}{}{}{}{}\r\n"
              "//end of dialog\r\n"
              "//added\r\n"
              "{21}{}{}{}{}{}{}\r\n");
    DialogGrid back;
    ASSERT_NO_FATAL_FAILURE(readBackAsShown(path, back));

    // Number answers counts the answers on both sides of a comment row.
    testsupport::writeFile(path, std::string("{10}{Hi}{}{}{}{}{}\r\n"
                                             "{0}{A}{}{1}{}{}{}\r\n"
                                             "//x\r\n"
                                             "//y\r\n"
                                             "{0}{B}{}{1}{}{}{}\r\n"
                                             "{20}{Next}{}{}{}{}{}\r\n"));
    ASSERT_TRUE(form->LoadDlg(path));
    form->setCurrentRow(4);
    form->NumberAnswersItemClick();
    ASSERT_TRUE(form->N4Click());
    EXPECT_EQ(platform::readFileText(path), "{10}{Hi}{}{}{}{}{}\r\n"
                                            "{11}{A}{}{1}{}{}{}\r\n"
                                            "//x\r\n"
                                            "//y\r\n"
                                            "{12}{B}{}{1}{}{}{}\r\n"
                                            "{20}{Next}{}{}{}{}{}\r\n");
}

TEST_F(MainFormToolsTest, AResponseReadFromInsideTheTestsIsLeftAsItWas)
{
    // Test "x {10" opens R: R reads "10" from inside Test.
    const std::string text =
        "//start\r\n{10}{Hi}{}{}{}{}{}\r\n{11}{Go}{}{1}{x {10}{}{}\r\n//later\r\n{12}{Bye}{}{}{}{}{}\r\n";
    testsupport::writeFile(path, text);
    ASSERT_TRUE(form->LoadDlg(path));
    ASSERT_EQ(cell(2, ColR), "10");

    // The Navigator's Ctrl+Enter on line 12 would set it.
    form->NavigatorItemClick();
    form->setCurrentRow(2);
    form->BlockForm->LB->setCurrentRow(1);
    QKeyEvent ctrlEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::sendEvent(form->BlockForm->LB, &ctrlEnter);
    EXPECT_TRUE(dialogs.saw("inside the field before it"));
    EXPECT_FALSE(form->modified());

    EXPECT_EQ(cell(2, ColR), "10");

    // Renumbering in steps of 5 moves line 10 to 5; the reference inside Test stays and is
    // reported.
    answerRenumber([](TRenumberForm* f) {
        f->RB1->setChecked(true);
        f->Edit1->setText("5");
    });
    form->N16Click();
    EXPECT_TRUE(form->RenReport->RichEdit1->toPlainText().contains("left as it was"));
    ASSERT_TRUE(form->N4Click());
    DialogGrid back;
    ASSERT_NO_FATAL_FAILURE(readBackAsShown(path, back));
    EXPECT_EQ(back.row(1).cell(ColN), "5");
    EXPECT_EQ(back.row(2).cell(ColR), "10");
}

// Rows cut to a buffer and pasted back come back as they were: a row that holds only a comment
// stays such a row, which Delete empty lines keeps and Renumber passes over.
TEST_F(MainFormToolsTest, CommentRowsStayCommentRowsThroughTheBuffers)
{
    testsupport::writeFile(path, std::string(kCommented));
    ASSERT_TRUE(form->LoadDlg(path));
    ASSERT_EQ(form->grid().rowCount() - 1, 6);
    select(1, 5);
    form->CutToBufferItemClick();
    ASSERT_EQ(form->grid().rowCount() - 1, 1);
    form->setCurrentRow(1);
    form->PasteFromBufferItemClick();
    ASSERT_EQ(form->grid().rowCount() - 1, 6);
    for (int r : {1, 4, 6}) EXPECT_TRUE(form->grid().row(r).isCommentRow()) << r;

    form->DeleteEmptyItemClick();
    EXPECT_EQ(form->grid().rowCount() - 1, 6);
    dialogs.answer(MsgResult::No);  // renumber without saving first
    renumberFromOne();
    ASSERT_TRUE(form->N4Click());
    EXPECT_EQ(platform::readFileText(path), kCommentedRenumbered);
    DialogGrid back;
    ASSERT_NO_FATAL_FAILURE(readBackAsShown(path, back));
}

// A comment typed into an empty row makes a row that only holds a comment, as a save and
// reopening make it: the line tools and Renumber pass over it and keep its comment.
TEST_F(MainFormToolsTest, ACommentTypedIntoAnEmptyRowIsAKeptCommentRow)
{
    testsupport::writeFile(path, "{1}{Hello}{}{}{}{}{}\r\n//bye\r\n{2}{Bye}{}{}{}{}{}\r\n");
    ASSERT_TRUE(form->LoadDlg(path));
    form->setCurrentRow(2);
    form->InsertLineItemClick();
    form->EditModeItem->trigger();
    QLineEdit* editor = parleyer_test::openCellEditor(form->SG, form->model()->index(1, ColComment));
    ASSERT_NE(editor, nullptr);
    parleyer_test::typeText(editor, QStringLiteral("note"));
    parleyer_test::pressKey(editor, Qt::Key_Return);
    ASSERT_EQ(cell(2, ColComment), "note");
    form->EditModeItem->trigger();

    form->DeleteEmptyItemClick();
    ASSERT_EQ(form->grid().rowCount() - 1, 3);
    dialogs.answer(MsgResult::No);  // renumber without saving first
    renumberFromOne();
    ASSERT_TRUE(form->N4Click());
    EXPECT_EQ(platform::readFileText(path), "{1}{Hello}{}{}{}{}{}\r\n//note\r\n//bye\r\n{2}{Bye}{}{}{}{}{}\r\n");
    DialogGrid back;
    ASSERT_NO_FATAL_FAILURE(readBackAsShown(path, back));
}

// Rows that keep lines of the file a buffer cannot carry (a line that reads as no dialog line, a
// line before the row's own that no cell shows) are not cut: a box names them and nothing
// changes, so that pasting back and saving cannot lose those lines. Rows the buffer carries are
// cut, pasted back in place and saved as they were read.
TEST_F(MainFormToolsTest, CutRefusesRowsWhoseFileLinesABufferCannotCarry)
{
    struct Case {
        const char* name;
        const char* file;
        const char* named;  // "" : the cut is taken
    };
    const Case cases[] = {
        {"a row without a number holding texts",
         "{1}{Hello}{}{}{}{}{}\r\n{}{How are you?}{}{}{gf5 1}{}{}\r\n{2}{Bye}{}{}{}{}{}\r\n",
         "Row 2: {}{How are you?}{}{}{gf5 1}{}{}"},
        {"a plain text line", "{1}{Hello}{}{}{}{}{}\r\njust a note\r\n{2}{Bye}{}{}{}{}{}\r\n", "Row 2: just a note"},
        {"a line before the first row", "old header\r\n{1}{Hello}{}{}{}{}{}\r\n", "Row 1: Hello"},
        {"a text line between a comment and its line", "{1}{Hello}{}{}{}{}{}\r\n//asks\r\nnote\r\n{2}{Bye}{}{}{}{}{}\r\n",
         "Row 2: Bye"},
        {"a blank line between a comment and its line", "//asks\r\n\r\n{1}{Hello}{}{}{}{}{}\r\n", "Row 1: Hello"},
        {"ordinary rows, blank rows and comment rows",
         "//greeting\r\n{1}{Hello}{}{}{}{}{}\r\n\r\n//note\r\n//bye\r\n{2}{Bye}{}{}{}{}{}\r\n//end\r\n", ""},
        {"bytes after the last field", "{1}{Hello}{}{}{}{}{}  tail\r\n{2}{Bye}{}{3}{}{} x {}\r\n", ""},
    };
    for (const Case& c : cases) {
        for (QAction* cut : {form->CutToBufferItem, form->CutAppendBufferItem}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << cut->text().toStdString());
            testsupport::writeFile(path, std::string(c.file));
            ClearBuffer(programDir / "buffer1.tmp");
            ASSERT_TRUE(form->LoadDlg(path));
            const int count = form->grid().rowCount() - 1;
            dialogs.clear();

            form->SG->setFocus();
            form->SG->selectAll();
            cut->trigger();  // Shift+Del, Ctrl+Shift+Del
            const bool refused = *c.named != '\0';
            if (refused) {
                EXPECT_TRUE(dialogs.saw("Nothing was cut"));
                EXPECT_TRUE(dialogs.saw(QString::fromLatin1(c.named)));
                EXPECT_EQ(form->grid().rowCount() - 1, count);
                EXPECT_FALSE(form->modified());
                EXPECT_FALSE(std::filesystem::exists(programDir / "buffer1.tmp"));
                // Copying only writes the buffer, and stays allowed.
                form->CopyToBufferItem->trigger();
                EXPECT_TRUE(std::filesystem::exists(programDir / "buffer1.tmp"));
                EXPECT_EQ(form->grid().rowCount() - 1, count);
            } else {
                EXPECT_EQ(dialogs.last(), nullptr);
                EXPECT_EQ(form->grid().rowCount() - 1, 1);
                form->setCurrentRow(1);
                form->PasteFromBufferItem->trigger();  // Shift+Ins
                // The empty row the cut left below the pasted rows goes too.
                ASSERT_EQ(form->grid().rowCount() - 1, count + 1);
                EXPECT_TRUE(form->grid().row(count + 1).allEmpty());
                form->selectRange(count + 1, count + 1);
                form->DeleteLinesItem->trigger();  // Ctrl+Del
                EXPECT_EQ(form->grid().rowCount() - 1, count);
            }
            form->N4->trigger();  // Ctrl+S
            EXPECT_EQ(platform::readFileText(path), c.file);
        }
    }
}
