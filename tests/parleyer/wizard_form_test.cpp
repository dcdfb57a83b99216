// The line wizard driven through its handlers on the offscreen platform.
#include <functional>

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "parleyer/core/Misc.h"
#include "parleyer/forms/DialogTableModel.h"
#include "parleyer/forms/FieldEditor.h"
#include "parleyer/forms/MainWindow.h"
#include "parleyer/forms/WizardForm.h"
#include "platform/Files.h"
#include "tests/parleyer/main_window_fixture.h"
#include "tests/support/builders/GameBuilder.h"

using namespace parleyer;

namespace {

// Drives the line wizard against a real main window and checks how a dialog line travels between
// the main grid, the wizard's own copy of its fields and the controls that edit them. A test
// selects a row, has the wizard copy and display it, works a control or calls its handler, then
// reads the copy back. The main grid changes when the wizard applies its copy, and some tests go
// on to save and compare the file bytes. The window, the temporary game folder and the recorded
// message boxes come from the shared fixture. Row numbers below count from 1 for the first line of
// the dialog.
const char* const kDialog =
    "{1}{A:12}{}{}{}{}{}\r\n"
    "{2}{Who are you?}{1}{-7}{ra-3}{10}{jo0 5}\r\n"
    "{3}{Bye}{}{30}{}{0}{}\r\n"
    "{10}{B:4}{Hello}{}{}{}{}\r\n";

// Loads the four-line dialog for each test. The wizard pointer is borrowed from the main form, so
// it must not be deleted here or used after the form is gone.
struct WizardFormTest : parleyer_test::MainWindowFixture {
    TWizardForm* wizard = nullptr;

    // The window has to be shown before the wizard is fetched from it. English is loaded because
    // the tests compare captions such as "Line wizard" and "Global flag". A failed assertion here
    // is fatal, so GoogleTest skips the test body and a null wizard is not dereferenced.
    void SetUp() override
    {
        showWindow({"english.lng"});
        auto path = gameDir / "dlg" / "00001test.dlg";
        testsupport::writeFile(path, std::string(kDialog));
        ASSERT_TRUE(form->LoadDlg(path));
        wizard = form->WizardForm;
    }

    // Opens the wizard on a row without its modal loop.
    void open(int row)
    {
        // The order matters: loadFromMain copies the main form's current row, and FormActivate
        // then fills the controls from that copy. Selecting the row later would show the previous
        // line.
        form->setCurrentRow(row);
        wizard->loadFromMain();
        wizard->FormActivate();
    }
    // Reads the wizard's working copy, not the main grid. The two differ from the first edit until
    // the line is applied.
    std::string f(Column c) { return wizard->field(c); }
    // Asks for isHidden rather than isVisible because most tests never show the wizard window. Qt
    // reports a child of an unshown window as not visible, while isHidden still tells whether the
    // control itself was hidden.
    bool shown(QWidget* w) { return !w->isHidden(); }
};

} // namespace

// Row 2 holds a G value, so it opens as a player line. The test covers how one signed number in
// ColI is split over a button, a bar and an edit, and how the gender list maps to ColG.
TEST_F(WizardFormTest, PlayerLineConditions)
{
    open(2);
    EXPECT_TRUE(wizard->PCRB->isChecked());
    // The field is "-7": the minus sign selects MAX and the bar takes the magnitude 7. A positive
    // value reads MIN.
    EXPECT_EQ(wizard->IntBtn->text(), "MAX");
    EXPECT_EQ(wizard->IntTrack->value(), 7);
    EXPECT_EQ(wizard->IntEdit->text(), "7");
    EXPECT_EQ(wizard->GenderBox->currentIndex(), 2);
    EXPECT_TRUE(shown(wizard->GenderBox));
    EXPECT_FALSE(shown(wizard->LineEdit2));
    EXPECT_FALSE(shown(wizard->CopyLine21Btn));
    EXPECT_EQ(wizard->windowTitle(), "Line wizard");

    // The click flips the sign and keeps the magnitude, so "-7" becomes "7".
    wizard->IntBtnClick();
    EXPECT_EQ(f(ColI), "7");
    EXPECT_EQ(wizard->IntBtn->text(), "MIN");
    // The three shapes move the value by steps from where it stands: the first takes 7 to 4 and
    // then to 1, two presses of the second bring 1 to 15, and the third ends at 20, the top of the
    // bar.
    wizard->Shape1MouseUp();
    EXPECT_EQ(f(ColI), "4");
    wizard->Shape1MouseUp();
    EXPECT_EQ(f(ColI), "1");
    wizard->Shape2MouseUp();
    wizard->Shape2MouseUp();
    EXPECT_EQ(f(ColI), "15");
    wizard->Shape3MouseUp();
    EXPECT_EQ(f(ColI), "20");
    EXPECT_EQ(wizard->IntEdit->text(), "20");

    // List positions are one above the stored value: entry 0 stores an empty field, entry 1 stores
    // "0" and entry 2 stores "1". That is why the line's "1" opened at index 2.
    wizard->GenderBox->setCurrentIndex(1);
    wizard->GenderBoxChange();
    EXPECT_EQ(f(ColG), "0");
    wizard->GenderBox->setCurrentIndex(0);
    wizard->GenderBoxChange();
    EXPECT_EQ(f(ColG), "");

    // Nothing goes back into the main grid before an apply button.
    EXPECT_EQ(form->grid().row(2).cell(ColI), "-7");
    // All the edits above stayed in the wizard's copy, so the form has nothing to save yet.
    EXPECT_FALSE(form->modified());
}

// Loading and editing treat a value above 20 differently. A loaded 30 is shown as 20 but stays 30
// in the field, so merely looking at a line does not alter it, while a typed 25 is cut to 20 and
// stored.
TEST_F(WizardFormTest, IntelligenceOutsideTheBarIsHeldWithin)
{
    open(3);
    EXPECT_EQ(wizard->IntTrack->value(), 20);
    EXPECT_EQ(wizard->IntBtn->text(), "MIN");
    EXPECT_EQ(f(ColI), "30");  // filling writes nothing
    wizard->IntEdit->setText("25");
    wizard->IntEditChange();
    EXPECT_EQ(f(ColI), "20");
    // No handler is called here: a slider emits its change signal from setValue, and that alone
    // has to update both the field and the edit.
    wizard->IntTrack->setValue(9);
    EXPECT_EQ(f(ColI), "9");
    EXPECT_EQ(wizard->IntEdit->text(), "9");
}

// A text such as "A:12" is a kind code, a colon and parameters. The check button tells that the
// text is generated, the list shows the kind, and the edit holds just the part after the colon.
TEST_F(WizardFormTest, GeneratedDialogTexts)
{
    open(1);
    EXPECT_TRUE(wizard->NPCRB->isChecked());
    EXPECT_TRUE(wizard->DiaBtn1->isChecked());
    EXPECT_TRUE(wizard->CBL1->currentText().startsWith("A: - "));
    EXPECT_EQ(wizard->LineEdit1->text(), "12");
    EXPECT_TRUE(wizard->DiaParamsBtn1->isEnabled());
    EXPECT_TRUE(shown(wizard->CBL1));
    EXPECT_TRUE(shown(wizard->LineEdit1));
    EXPECT_FALSE(wizard->DiaBtn2->isChecked());
    EXPECT_FALSE(shown(wizard->CBL2));

    // The edit's content is joined to the kind chosen in the list, so "3,4" is stored as "A:3,4"
    // and not as plain text.
    wizard->LineEdit1->setText("3,4");
    wizard->LineEdit1Change();
    EXPECT_EQ(f(ColText), "A:3,4");

    // Copy to the second text takes the kind along.
    wizard->CopyLine12BtnClick();
    EXPECT_TRUE(wizard->DiaBtn2->isChecked());
    EXPECT_EQ(f(ColG), "A:3,4");

    // A kind without parameters hides the edit.
    int barter = wizard->CBL1->findText("B: - ", Qt::MatchStartsWith);
    ASSERT_GE(barter, 0);
    wizard->CBL1->setCurrentIndex(barter);
    // Choosing this kind drops the old "3,4" but keeps the colon, leaving "B:".
    wizard->CBL1Change();
    EXPECT_EQ(f(ColText), "B:");
    EXPECT_FALSE(wizard->DiaParamsBtn1->isEnabled());
    EXPECT_FALSE(shown(wizard->LineEdit1));

    // Unchecking turns the field into plain text: the code is cleared and the edit comes back, and
    // from here its content is stored without a prefix.
    wizard->DiaBtn1->setChecked(false);
    wizard->DiaBtn1Click();
    EXPECT_EQ(f(ColText), "");
    EXPECT_TRUE(shown(wizard->LineEdit1));
    wizard->LineEdit1->setText("Plain words");
    wizard->LineEdit1Change();
    EXPECT_EQ(f(ColText), "Plain words");

    // A speaker text B:4 with parameters opens as kind B; the kind without parameters keeps
    // its text hidden from editing but unchanged.
    open(4);
    EXPECT_TRUE(wizard->DiaBtn1->isChecked());
    EXPECT_TRUE(wizard->CBL1->currentText().startsWith("B: - "));
    EXPECT_EQ(wizard->LineEdit2->text(), "Hello");
    // The 4 after the colon has no visible edit for this kind. Opening the line must leave it
    // alone, or viewing it and applying would lose the parameter.
    EXPECT_EQ(f(ColText), "B:4");
}

// Player and speaker lines use the same fields differently, so changing the kind empties both
// texts and recomputes ColI. The controls that do not belong to the new kind are hidden.
TEST_F(WizardFormTest, SwitchingTheLineKindClearsTheTexts)
{
    open(2);
    wizard->NPCRB->setChecked(true);
    wizard->NPCRBClick();
    EXPECT_EQ(f(ColI), "");
    EXPECT_EQ(f(ColText), "");
    EXPECT_EQ(f(ColG), "");
    EXPECT_TRUE(shown(wizard->LineEdit2));
    EXPECT_FALSE(shown(wizard->IntTrack));

    wizard->PCRB->setChecked(true);
    // Back on a player line, ColI is rebuilt from the controls and not from the emptied field: bar
    // 7 with the button on MAX gives "-7" again.
    wizard->PCRBClick();
    EXPECT_EQ(f(ColI), "-7");  // the bar and the MAX button kept their state
    EXPECT_EQ(wizard->GenderBox->currentIndex(), 0);
    // Player kinds only in the lists now.
    for (int i = 0; i < wizard->CBL1->count(); ++i) EXPECT_FALSE(wizard->CBL1->itemText(i).startsWith("A:"));
}

// Follows one Test field through each way of changing it: menu item, choice list, Enter in the
// edits, delete, the add button and the shared skill menu. Every step builds on the field left by
// the one before, so their order cannot be changed.
TEST_F(WizardFormTest, TestItemsFromMenusListsAndEdits)
{
    open(1);
    QAction* globalFlag = wizard->menuItem("N44");
    ASSERT_TRUE(globalFlag);
    EXPECT_EQ(globalFlag->text(), "Global flag");
    globalFlag->trigger();
    EXPECT_EQ(f(ColTest), "gf1 1");
    // Triggering the same item twice adds a second copy; equal items are not merged. The new item
    // becomes the selected one, so the edits and lists that follow act on it.
    globalFlag->trigger();
    EXPECT_EQ(f(ColTest), "gf1 1,gf1 1");
    ASSERT_EQ(wizard->TestList->count(), 2);
    EXPECT_EQ(wizard->TestList->item(1)->text(), "2)  Global flag 1 is set");
    EXPECT_EQ(wizard->TestList->currentRow(), 1);
    EXPECT_EQ(wizard->TEdit->text(), "gf");
    EXPECT_EQ(wizard->TNumEdit1->text(), "1");
    // A second operand that has fixed choices is edited in the list in place of the number edit.
    // Here the choices are "0" and "1", so the operand "1" is at index 1.
    EXPECT_TRUE(shown(wizard->TCB2));
    EXPECT_FALSE(shown(wizard->TNumEdit2));
    EXPECT_EQ(wizard->TCB2->currentIndex(), 1);

    // Just the selected item is rewritten: the second "gf1 1" becomes "gf1 0", and the equal first
    // item stays.
    wizard->TCB2->setCurrentIndex(0);
    wizard->TCB2Change();
    EXPECT_EQ(f(ColTest), "gf1 1,gf1 0");
    EXPECT_EQ(wizard->TestList->currentRow(), 1);

    // Selecting the first item brings its own operands back into the controls. The result
    // therefore ends in the first item's 1 and not in the 0 just chosen for the second.
    wizard->TestList->setCurrentRow(0);
    wizard->TNumEdit1->setText("7");
    wizard->TEditEnter();
    EXPECT_EQ(f(ColTest), "gf7 1,gf1 0");

    // With item 0 removed, the selection settles on the item that moved into its place, so further
    // edits still have a target.
    wizard->TDelBtnClick();
    EXPECT_EQ(f(ColTest), "gf1 0");
    EXPECT_EQ(wizard->TestList->currentRow(), 0);

    wizard->TEdit->setText("le");
    wizard->TNumEdit1->setText("5");
    wizard->TNumEdit2->setText("");
    // Adds an item made of the three edits instead of replacing the selected one. An empty second
    // operand still leaves the separating space, hence "le5 " with a blank at its end.
    wizard->SpeedButton3Click();
    EXPECT_EQ(f(ColTest), "gf1 0,le5 ");

    // Money, the skill menu and a result button of its own.
    wizard->menuItem("N1012")->trigger();
    EXPECT_EQ(f(ColTest), "gf1 0,le5 ,$$10 ");
    // One skill menu serves several buttons. The button pressed beforehand decides the code and
    // the field: ToolButton11 writes "tr" to Test, ToolButton8 writes "et" to Result. The entry's
    // index is the first operand, so SkillItems[3] gives "tr3 1".
    wizard->SkillButtonDown("ToolButton11");
    wizard->SkillItems[3]->trigger();
    EXPECT_EQ(f(ColTest), "gf1 0,le5 ,$$10 ,tr3 1");
    wizard->SkillButtonDown("ToolButton8");
    wizard->SkillItems[0]->trigger();
    EXPECT_EQ(f(ColResult), "et0 1");
    wizard->toolButton("ToolButton7")->click();
    EXPECT_EQ(f(ColResult), "et0 1,xp1 ");
    EXPECT_EQ(wizard->toolButton("ToolButton7")->toolTip(), "Experience");
}

// The sign of a race operand is separate from the race itself. Choosing another race in the list
// changes the number alone, so a negated condition stays negated.
TEST_F(WizardFormTest, RaceChoiceKeepsTheMinusSign)
{
    open(2);
    ASSERT_EQ(wizard->TestList->count(), 1);
    wizard->TestList->setCurrentRow(0);
    wizard->TestListClick();
    EXPECT_TRUE(shown(wizard->TCB1));
    // Races count from 1 and list entries from 0, so "-3" is shown at index 2.
    EXPECT_EQ(wizard->TCB1->currentIndex(), 2);
    EXPECT_EQ(wizard->TCB1->currentText(), "Elf");
    // Index 4 is race 5, and the old minus sign is put back in front: "ra-5 ".
    wizard->TCB1->setCurrentIndex(4);
    wizard->TCB1Change();
    EXPECT_EQ(f(ColTest), "ra-5 ");
    // Both menu items name race 3, one for the positive and one for the negated condition, so they
    // share a caption from the language file.
    EXPECT_EQ(wizard->menuItem("N92")->text(), "Elf");
    EXPECT_EQ(wizard->menuItem("N103")->text(), "Elf");

    // jo offers the two fixed choices for its first operand.
    wizard->ResultList->setCurrentRow(0);
    wizard->ResultListClick();
    EXPECT_EQ(wizard->RCB1->count(), 2);
    EXPECT_EQ(wizard->RCB1->currentIndex(), 0);
    EXPECT_EQ(wizard->RCB1->itemText(1), QString::fromUtf8("без лимита"));
}

// One list and one number edit together make ColR: entry 0 stores the number, entry 1 stores "0",
// entry 2 stores the number negated and entry 3 stores nothing.
TEST_F(WizardFormTest, ResponseKinds)
{
    open(2);
    EXPECT_EQ(wizard->ResLineBox->currentIndex(), 0);
    EXPECT_EQ(wizard->ResLineEdit->text(), "10");
    // The minus comes from the list entry; the edit's 10 supplies the digits, giving "-10".
    wizard->ResLineBox->setCurrentIndex(2);
    wizard->ResLineBoxChange();
    EXPECT_EQ(f(ColR), "-10");
    wizard->ResLineBox->setCurrentIndex(1);
    wizard->ResLineBoxChange();
    EXPECT_EQ(f(ColR), "0");
    EXPECT_FALSE(shown(wizard->ResLineEdit));
    wizard->ResLineBox->setCurrentIndex(3);
    wizard->ResLineBoxChange();
    EXPECT_EQ(f(ColR), "");
    // The number is typed after the list has gone back to entry 0, and one handler call stores the
    // two together.
    wizard->ResLineBox->setCurrentIndex(0);
    wizard->ResLineEdit->setText("3");
    wizard->ResLineBoxChange();
    EXPECT_EQ(f(ColR), "3");
    EXPECT_EQ(wizard->ResLineBox->itemText(1), "end of conversation");
}

// Checks the buttons that move data between the wizard and the main grid. SpeedButton6 applies the
// copy and leaves the wizard on the same line, SpeedButton7 throws the copy away, and SpeedButton2
// and SpeedButton4 go forward and back.
TEST_F(WizardFormTest, BottomButtonsWriteBackAndStep)
{
    open(3);
    wizard->IntBtnClick();  // MIN -> MAX
    wizard->SpeedButton6Click();
    // The stored 30 becomes "-20": the toggle rebuilds the field from the bar, which had held the
    // value at 20.
    EXPECT_EQ(form->grid().row(3).cell(ColI), "-20");
    EXPECT_TRUE(form->modified());

    // Makes the copy differ from the grid, so the reload has something to undo.
    wizard->IntBtnClick();
    wizard->SpeedButton7Click();  // reload from the main grid
    EXPECT_EQ(f(ColI), "-20");

    wizard->SpeedButton2Click();  // next
    EXPECT_EQ(form->currentRow(), 4);
    EXPECT_EQ(f(ColN), "10");
    // Row 4 carries number 10, so the added line gets 11. The grid count of 6 includes row 0,
    // which holds no dialog line.
    wizard->SpeedButton2Click();  // on the last row: a new row numbered one above
    EXPECT_EQ(form->grid().rowCount(), 6);
    EXPECT_EQ(form->currentRow(), 5);
    EXPECT_EQ(f(ColN), "11");

    wizard->SpeedButton4Click();
    wizard->SpeedButton4Click();
    EXPECT_EQ(form->currentRow(), 3);
    // Three presses from row 3 ask for one step more than there is: 3 to 2, 2 to 1, and the last
    // stays on 1.
    wizard->SpeedButton4Click();
    wizard->SpeedButton4Click();
    wizard->SpeedButton4Click();
    EXPECT_EQ(form->currentRow(), 1);
}

// Uses the real modal path that the open() helper avoids.
TEST_F(WizardFormTest, DoubleClickOpensTheWizardModallyAndOkWritesTheLine)
{
    form->setCurrentRow(2);
    // SGDblClick does not return while the wizard is modal, so the work inside it is queued first
    // and runs from the wizard's own event loop. The final click is what closes the wizard;
    // without it the test would hang.
    QTimer::singleShot(0, wizard, [this] {
        EXPECT_TRUE(wizard->isModal());
        wizard->menuItem("N19")->trigger();  // area known
        wizard->SpeedButton5->click();
    });
    form->SGDblClick();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(form->grid().row(2).cell(ColTest), "ra-3,ar1 ");
    EXPECT_TRUE(form->modified());

    form->EditModeItem->trigger();
    // Nothing is queued this time. If the wizard opened modally here, the call would not return.
    form->SGDblClick();  // edit mode: the double-click edits the cell instead
    EXPECT_FALSE(wizard->isVisible());
}

// Braces delimit fields in the file, so one typed into a field would shift everything after it.
// The test tries both the one-row grid and a text edit.
TEST_F(WizardFormTest, BracesAreRefusedInTheWizard)
{
    open(1);
    // Setting the cell's text reports a change just as a user's edit does. The refused text has to
    // be taken out of the cell again, or the grid would show something the field does not hold.
    wizard->SG->item(0, ColText)->setText("x{y}");
    EXPECT_TRUE(dialogs.saw("Braces"));
    EXPECT_EQ(f(ColText), "A:12");
    EXPECT_EQ(wizard->SG->item(0, ColText)->text(), "A:12");
    // An accepted cell edit must also reach the separate control for the same field.
    wizard->SG->item(0, ColR)->setText("12");
    EXPECT_EQ(f(ColR), "12");
    EXPECT_EQ(wizard->ResLineEdit->text(), "12");

    // Braces typed into the text box by their keys go nowhere, and change nothing.
    dialogs.clear();
    // End puts the cursor after the text, so a brace that got through would show at the end of
    // "12".
    parleyer_test::pressKey(wizard->LineEdit1, Qt::Key_End);
    parleyer_test::typeText(wizard->LineEdit1, "{}");
    EXPECT_EQ(wizard->LineEdit1->text(), "12");
    EXPECT_EQ(f(ColText), "A:12");
    EXPECT_EQ(wizard->SG->item(0, ColText)->text(), "A:12");
}

// The wizard steps on key release, and the events are sent to the wizard itself and not to one of
// its edits, where the arrows move the cursor.
TEST_F(WizardFormTest, ArrowKeysOnTheWizardItselfStepThroughTheLines)
{
    open(2);
    QKeyEvent right(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(wizard, &right);
    EXPECT_EQ(form->currentRow(), 3);
    QKeyEvent left(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(wizard, &left);
    QCoreApplication::sendEvent(wizard, &left);
    EXPECT_EQ(form->currentRow(), 1);
    EXPECT_EQ(f(ColN), "1");
}

// The list keeps its selected position between lines, but the item at that position is a different
// one. The edits must be refilled on opening, or they would still describe the previous line's
// item.
TEST_F(WizardFormTest, ItemEditsShowTheSelectedItemAfterMovingToAnotherLine)
{
    auto path = gameDir / "dlg" / "00002items.dlg";
    testsupport::writeFile(path, std::string("{11}{Go}{}{1}{}{1}{ce,jo0 50}\r\n"
                                             "{30}{Stay}{}{1}{}{1}{ce,et3 12}\r\n"));
    ASSERT_TRUE(form->LoadDlg(path));
    open(2);
    wizard->ResultList->setCurrentRow(1);  // the user clicks result item 2
    EXPECT_EQ(wizard->REdit->text(), "et");
    wizard->close();

    // Position 1 held "et3 12" on the other line and holds "jo0 50" here.
    open(1);
    ASSERT_EQ(wizard->ResultList->currentRow(), 1);
    EXPECT_EQ(wizard->REdit->text(), "jo");
    EXPECT_EQ(wizard->RNumEdit1->text(), "0");
    EXPECT_EQ(wizard->RNumEdit2->text(), "50");
    // Enter writes the edits over the selected item. With stale edits this would replace "jo0 50"
    // by "et3 12"; with fresh ones the list keeps its value.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(wizard->REdit, &enter);
    EXPECT_EQ(ListItems(f(ColResult)), (std::vector<std::string>{"ce", "jo0 50"}));
}

// Compares pixel sizes, so the window is shown and its events are processed first to let Qt do the
// layout.
TEST_F(WizardFormTest, OneRowGridShowsWholeValuesAndHeaders)
{
    auto path = gameDir / "dlg" / "00003long.dlg";
    testsupport::writeFile(path, std::string("{5}{Long}{}{1}{gf1 1,al+1,ra-3,in 12,ch 4 5 6}{1}"
                                             "{jo0 50,et3 12,uw 7 8,ce,gv 100 200,ma 5}\r\n"));
    ASSERT_TRUE(form->LoadDlg(path));
    open(1);
    wizard->show();
    QCoreApplication::processEvents();
    QTableWidget* grid = wizard->SG;
    EXPECT_GE(grid->viewport()->height(), grid->rowHeight(0));  // the row is not cut off
    for (int c = 0; c < ColumnCount; ++c) {
        const QString value = grid->item(0, c)->text();
        const QString header = grid->horizontalHeaderItem(c)->text();
        // Cells and headers can use different fonts, so each text is measured with the metrics of
        // the widget that draws it.
        EXPECT_GE(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(value)) << c;
        EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->fontMetrics().horizontalAdvance(header)) << c;
    }
    wizard->hide();
}

// Triggers each listed menu item on an empty line and compares the one item it adds. The expected
// table is written out here and not read from the wizard's own, so a mistake there cannot confirm
// itself.
TEST_F(WizardFormTest, EveryMenuItemAddsTheItemOfTheTable)
{
    // Menu item -> field, code, operands, written out from the wizard's menu table.
    struct Entry {
        std::string name;
        bool tests;
        std::string code, op1, op2;
    };
    std::vector<Entry> table;
    // Expands one row of shorthand into entries, one per menu name. Codes and operands are matched
    // to names by position.
    auto each = [&](std::vector<std::string> names, bool tests, std::vector<std::string> codes,
                    std::vector<std::string> op1, std::vector<std::string> op2) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            // A list shorter than the names repeats its last value, and an empty list means no
            // operand. So "N19" and "N35" share the code "ar" but take "1" and "-1", giving "ar1 "
            // and "ar-1 ".
            auto pick = [i](const std::vector<std::string>& v) { return v.empty() ? "" : v[std::min(i, v.size() - 1)]; };
            table.push_back({names[i], tests, pick(codes), pick(op1), pick(op2)});
        }
    };
    const bool T = true, R = false;
    each({"N512", "N1012", "N203", "N503", "N1003", "N5003", "N10003"}, T, {"$$"}, {"5", "10", "20", "50", "100", "500", "1000"}, {});
    each({"N410", "N910", "N191", "N491", "N991", "N4991", "N9991"}, T, {"$$"}, {"-4", "-9", "-19", "-49", "-99", "-499", "-999"}, {});
    each({"N19", "N35"}, T, {"ar"}, {"1", "-1"}, {});
    each({"N40", "N41"}, T, {"ia"}, {"1", "-1"}, {});
    each({"NPC15", "NPC16"}, T, {"me"}, {"1", "0"}, {});
    each({"NPC13", "NPC14"}, T, {"fo"}, {"1", "0"}, {});
    each({"NPCX1", "NPCX2"}, T, {"pa"}, {"1", "-1"}, {});
    each({"NPC9", "NPC10"}, T, {"wa"}, {"1", "0"}, {});
    each({"NPC11", "NPC12"}, T, {"wt"}, {"1", "0"}, {});
    each({"N44", "N47", "N49", "N45", "N48", "N46"}, T, {"gf", "lf", "pf", "gv", "pv", "lc"}, {"1"}, {"1"});
    each({"N52", "N53"}, T, {"al"}, {"1", "-1"}, {});
    each({"X1", "X2"}, T, {"na"}, {"1", "-1"}, {});
    each({"N54", "N55"}, T, {"re"}, {"1", "-1"}, {});
    each({"N73", "N74", "NPC17", "NPC18"}, T, {"in", "ni", "in", "ni"}, {"1", "1", "-1", "-1"}, {});
    each({"X3", "X4", "X5"}, T, {"qu", "qa", "qb"}, {"1"}, {"1"});
    each({"quelled1", "quelled2"}, T, {"rq"}, {"1", "-1"}, {});
    each({"N60", "N61"}, T, {"ru"}, {"1", "-1"}, {});
    each({"N57", "N58"}, T, {"rp"}, {"1", "-1"}, {});
    each({"N62", "N115"}, T, {"ss"}, {"1", "-1"}, {});
    each({"N63", "N64"}, T, {"le"}, {"1", "-1"}, {});
    each({"N66", "N67"}, T, {"sc"}, {"1"}, {"1", "-1"});
    each({"N87", "N88"}, T, {"ps"}, {"1", "-1"}, {});
    each({"N113", "N114"}, T, {"ha"}, {"1", "-1"}, {});
    // Each race has two menu items, positive from N90 to N100 and negative from N101 to N111. For
    // k = 3 they are N92 with "ra3 " and N103 with "ra-3 ".
    for (int k = 1; k <= 11; ++k) {
        table.push_back({"N" + std::to_string(89 + k), T, "ra", std::to_string(k), ""});
        table.push_back({"N" + std::to_string(100 + k), T, "ra", std::to_string(-k), ""});
    }
    each({"N36", "N83"}, T, {"ch"}, {"1", "-1"}, {});
    each({"N85", "N86"}, T, {"pe"}, {"1", "-1"}, {});
    each({"N56", "N69"}, T, {"ma"}, {"1", "-1"}, {});
    each({"N71", "N72"}, T, {"ta"}, {"1", "-1"}, {});
    each({"N510", "N1010", "N201", "N501", "N1001", "N5002", "N10002"}, R, {"$$"}, {"5", "10", "20", "50", "100", "500", "1000"}, {});
    each({"N511", "N1011", "N202", "N502", "N1002", "N5001", "N10001"}, R, {"$$"}, {"-5", "-10", "-20", "-50", "-100", "-500", "-1000"}, {});
    each({"PCNPC2", "NPCPC2"}, R, {"in"}, {"1", "-1"}, {});
    each({"N01", "N112"}, R, {"np"}, {"1"}, {"0", "1"});
    each({"N79", "N80"}, R, {"jo"}, {"0", "1"}, {});
    each({"NPC2", "NPC3", "NPC4", "NPC5"}, R, {"lv", "sc", "so", "wa"}, {}, {});
    each({"N81", "N82"}, R, {"uw"}, {"0", "1"}, {});
    each({"NPC7"}, R, {"nk"}, {}, {});
    each({"NPC8"}, R, {"or"}, {"1"}, {});
    each({"N6", "N10", "PC1", "N7", "PC2", "N11"}, R, {"gf", "lf", "pf", "gv", "pv", "lc"}, {"1"}, {"1"});
    // The first operand may begin with a sign or a comparison mark, which belongs to the item as
    // written: "re+1 " and "re>1 " differ from "re1 ".
    each({"PC3", "N25", "N26", "N27", "N28"}, R, {"re"}, {"+1", "-1", "1", ">1", "<1"}, {});
    each({"N20", "N21", "N22", "N23", "N24"}, R, {"al"}, {"+1", "-1", "1", ">1", "<1"}, {});
    each({"N13", "N14", "N15", "N16"}, R, {"ri", "ii", "ce", "su"}, {}, {});
    each({"N29"}, R, {"qu"}, {"1"}, {"1"});
    each({"N31", "N12", "N30", "N32", "Quell1"}, R, {"ss", "rp", "rp", "ru", "rq"}, {"1", "1", "-1", "1", "1"}, {});

    open(3);  // a speaker line with empty Test and Result
    for (const Entry& e : table) {
        SCOPED_TRACE(e.name);
        // Loading again from the untouched main grid drops the item added in the previous round,
        // so each comparison starts from empty fields.
        wizard->loadFromMain();
        wizard->FormActivate();
        QAction* action = wizard->menuItem(e.name);
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_EQ(f(e.tests ? ColTest : ColResult), e.code + e.op1 + " " + e.op2);
        // The other field must stay empty. This catches a menu item that adds the right text on
        // the wrong side.
        EXPECT_EQ(f(e.tests ? ColResult : ColTest), "");
    }
    // The buttons that add an item themselves.
    const struct {
        const char* button;
        const char* item;
    } buttons[] = {{"ToolButton7", "xp1 "}, {"ToolButton6", "fp "}, {"ToolButton2", "mm1 "}, {"ToolButton3", "co "}, {"ToolButton4", "fl1 "}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        wizard->loadFromMain();
        wizard->FormActivate();
        ASSERT_NE(wizard->toolButton(b.button), nullptr);
        wizard->toolButton(b.button)->click();
        EXPECT_EQ(f(ColResult), b.item);
    }
}

// Follows one long field through the text edit, the grid's cell editor and the saved file. None of
// them may cut it, while the cell on display may show a shortened form.
TEST_F(WizardFormTest, ALongTextIsEditedWholeAndItsCellShowsTheBeginning)
{
    // Longer than a line edit takes by default (32,767 characters).
    const std::string text(40'000, 't');
    auto path = gameDir / "dlg" / "00201huge.dlg";
    testsupport::writeFile(path, "{1}{" + text + "}{}{}{}{}{}\r\n");
    ASSERT_TRUE(form->LoadDlg(path));
    open(1);
    wizard->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(wizard->LineEdit1->text().size(), 40'000);
    // Drawing the whole text would make the cell and its column huge, so both are bounded here.
    EXPECT_LT(wizard->SG->item(0, ColText)->text().size(), 5000);
    EXPECT_LT(wizard->SG->columnWidth(ColText), 5000);

    parleyer_test::pressKey(wizard->LineEdit1, Qt::Key_End);
    parleyer_test::typeText(wizard->LineEdit1, "!");
    // The one-row grid's own cell editor takes the whole field too.
    QLineEdit* editor = parleyer_test::openCellEditor(wizard->SG, wizard->SG->model()->index(0, ColText));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text().size(), 40'001);
    parleyer_test::pressKey(editor, Qt::Key_End);
    parleyer_test::typeText(editor, "?");
    parleyer_test::pressKey(editor, Qt::Key_Return);
    EXPECT_EQ(f(ColText).size(), 40'002u);
    // Compared through EXPECT_TRUE so that a failure does not print two strings of 40,000
    // characters.
    EXPECT_TRUE(f(ColText) == text + "!?");
    wizard->SpeedButton6Click();
    wizard->hide();
    ASSERT_TRUE(form->N4Click());
    const std::string written = platform::readFileText(path);
    // The 19 extra bytes are "{1}{" with 4, the typed "!?" with 2, the closing brace with 1, five
    // empty fields with 10 and the line end with 2.
    EXPECT_EQ(written.size(), 40'000u + 19);
    EXPECT_TRUE(written == "{1}{" + text + "!?}{}{}{}{}{}\r\n");
}

// The loader ends Text at the first "}", which gives "What brings you {here", and starts G at the
// brace inside it, which gives "here". The two fields share the same bytes, so changing either one
// alone could not be written back faithfully.
TEST_F(WizardFormTest, AFieldReadFromInsideTheTextIsNotChangedOnItsOwn)
{
    const std::string text = "{10}{What brings you {here}?}{}{}{}{}{}\r\n";
    auto path = gameDir / "dlg" / "00004brace.dlg";
    testsupport::writeFile(path, text);
    ASSERT_TRUE(form->LoadDlg(path));
    open(1);
    wizard->show();
    QCoreApplication::processEvents();

    // Text keeps the brace that opens G.
    parleyer_test::pressKey(wizard->LineEdit1, Qt::Key_End);
    parleyer_test::typeText(wizard->LineEdit1, " now");
    // The refused typing puts the old text back, with its brace still in it.
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_TRUE(dialogs.last()->text.startsWith("The field holds a brace read from the file"));
    EXPECT_EQ(wizard->LineEdit1->text(), "What brings you {here");

    // G, in its own edit and in the one-row grid.
    dialogs.clear();
    parleyer_test::pressKey(wizard->LineEdit2, Qt::Key_End);
    parleyer_test::typeText(wizard->LineEdit2, "X");
    QLineEdit* editor = parleyer_test::openCellEditor(wizard->SG, wizard->SG->model()->index(0, ColG));
    ASSERT_NE(editor, nullptr);
    // Ctrl+A selects the old cell text, so the typing replaces it and Return submits "hereX".
    parleyer_test::pressKey(editor, Qt::Key_A, {}, Qt::ControlModifier);
    parleyer_test::typeText(editor, "hereX");
    parleyer_test::pressKey(editor, Qt::Key_Return);
    // One message comes from the edit and one from the grid cell. Typing in the cell editor asks
    // nothing by itself; the check happens when Return commits.
    ASSERT_EQ(dialogs.asked().size(), 2u);
    for (const auto& asked : dialogs.asked())
        EXPECT_TRUE(asked.text.startsWith("The field is read from a \"{\" inside the field before it"));
    EXPECT_EQ(wizard->SG->item(0, ColG)->text(), "here");
    EXPECT_EQ(wizard->LineEdit2->text(), "here");

    // The copy button says what it could not do.
    dialogs.clear();
    wizard->CopyLine12Btn->click();
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_TRUE(dialogs.last()->text.startsWith("Copy text to second text\n\n")) << dialogs.last()->text.toStdString();

    EXPECT_EQ(f(ColText), "What brings you {here");
    EXPECT_EQ(f(ColG), "here");
    wizard->SpeedButton6Click();
    wizard->hide();
    ASSERT_TRUE(form->N4Click());
    // Even after pressing apply and saving, the file must match byte for byte, including the stray
    // "?}" that no field holds.
    EXPECT_EQ(platform::readFileText(path), text);
}

// The wizard edits dialog lines, so stepping has to jump over rows that hold comments.
// Neighbouring comments share a row: line A is row 1, both notes are row 2, B is row 3 and the end
// note is row 4.
TEST_F(WizardFormTest, StepsPassOverCommentRows)
{
    auto path = gameDir / "dlg" / "00005notes.dlg";
    testsupport::writeFile(path, std::string("{1}{A}{}{}{}{}{}\r\n//note one\r\n//note two\r\n{2}{B}{}{}{}{}{}\r\n//end\r\n"));
    ASSERT_TRUE(form->LoadDlg(path));
    ASSERT_EQ(form->grid().rowCount(), 5);  // A, a comment row, B, a comment row
    open(1);
    wizard->SpeedButton2Click();
    EXPECT_EQ(form->currentRow(), 3);
    EXPECT_EQ(f(ColText), "B");
    wizard->SpeedButton2Click();  // no line after B: a new one, numbered after B
    // The trailing comment is not a line, so a new one is appended behind it at row 5. Its number
    // follows the last real line: 2 gives 3.
    EXPECT_EQ(form->currentRow(), 5);
    EXPECT_EQ(f(ColN), "3");
    wizard->SpeedButton4Click();
    EXPECT_EQ(form->currentRow(), 3);
    wizard->SpeedButton4Click();
    EXPECT_EQ(form->currentRow(), 1);
}

// Dialog files are stored in Windows-1251, so a character outside that code page cannot be saved.
// Each way of typing is tried, and a refusal must leave the field, the controls and the grid as
// loaded.
TEST_F(WizardFormTest, ATypedCharacterTheCodePageLacksIsRefusedAndTheFileKept)
{
    const auto path = gameDir / "dlg" / "00001test.dlg";
    open(2);
    wizard->show();
    QCoreApplication::processEvents();
    struct Case {
        int row;
        const char* control;
        // Called once the row is open, since opening a row refills the controls and some edits
        // need a selection or a cell editor first.
        std::function<QLineEdit*()> edit;  // ready to be typed into
        const char* typed;                 // at the end of the edit
        bool enter;
        const char* named;  // the character the message names
    };
    const Case cases[] = {
        {2, "Text", [this] { return wizard->LineEdit1; }, "\u00e9", false, "has no \"\u00e9\" (U+00E9)"},
        {4, "second text", [this] { return wizard->LineEdit2; }, "\u4e2d", false, "has no \"\u4e2d\" (U+4E2D)"},
        {4, "grid cell",
         [this] { return parleyer_test::openCellEditor(wizard->SG, wizard->SG->model()->index(0, ColText)); },
         "\u00fc", true, "has no \"\u00fc\" (U+00FC)"},
        {2, "result operand",
         [this] {
             // The result operand edit works on the selected item, so an item is selected before
             // typing.
             wizard->ResultList->setCurrentRow(0);
             return wizard->RNumEdit2;
         },
         "\u00e9", true, "has no \"\u00e9\" (U+00E9)"},
        {2, "response line", [this] { return wizard->ResLineEdit; }, "\u00e9", false, "has no \"\u00e9\" (U+00E9)"},
    };
    for (const Case& c : cases) {
        open(c.row);
        QCoreApplication::processEvents();
        // Clears what the setup may have asked, so that the count of one below belongs to the
        // typed character.
        dialogs.clear();
        QLineEdit* edit = c.edit();
        ASSERT_NE(edit, nullptr) << c.control;
        ASSERT_TRUE(shown(edit)) << c.control;
        const QString before = edit->text();
        parleyer_test::pressKey(edit, Qt::Key_End);
        parleyer_test::typeText(edit, QString::fromUtf8(c.typed));
        // The text edits check each change as it is typed; the cell editor and the operand edit
        // commit on Return.
        if (c.enter) parleyer_test::pressKey(edit, Qt::Key_Return);
        ASSERT_EQ(dialogs.asked().size(), 1u) << c.control;
        EXPECT_TRUE(dialogs.last()->text.contains("Windows-1251")) << dialogs.last()->text.toStdString();
        EXPECT_TRUE(dialogs.last()->text.contains(QString::fromUtf8(c.named))) << dialogs.last()->text.toStdString();
        // The row and the controls stay as they were.
        if (!c.enter) {
            EXPECT_EQ(edit->text(), before) << c.control;
        }
        // Nothing was applied, so the main grid still has the loaded line and serves as the
        // expected value for all columns.
        for (int column = 0; column < ColumnCount; ++column) {
            const std::string& kept = form->grid().row(c.row).cell(static_cast<Column>(column));
            EXPECT_EQ(f(static_cast<Column>(column)), kept) << c.control;
            EXPECT_EQ(wizard->SG->item(0, column)->text(), QString::fromStdString(kept)) << c.control;
        }
    }

    // A letter Windows-1251 holds is stored in it.
    open(2);
    dialogs.clear();
    parleyer_test::pressKey(wizard->LineEdit1, Qt::Key_End);
    // U+2116 is in Windows-1251 as the single byte B9, which is what the saved file must contain
    // in place of its UTF-8 bytes.
    parleyer_test::typeText(wizard->LineEdit1, QString::fromUtf8("\u2116"));
    EXPECT_EQ(dialogs.last(), nullptr);
    wizard->SpeedButton6Click();
    wizard->hide();
    ASSERT_TRUE(form->N4Click());
    EXPECT_EQ(platform::readFileText(path),
              "{1}{A:12}{}{}{}{}{}\r\n"
              "{2}{Who are you?\xB9}{1}{-7}{ra-3}{10}{jo0 5}\r\n"
              "{3}{Bye}{}{30}{}{0}{}\r\n"
              "{10}{B:4}{Hello}{}{}{}{}\r\n");
}

// Far longer texts switch to another editor for the same field. The test covers the switch, the
// copy to the second text, the return to line edits and the saved result.
TEST_F(WizardFormTest, AVeryLongTextIsEditedInParagraphsAndWrittenWhole)
{
    const std::string text = parleyer_test::longWords(150'000);
    auto path = gameDir / "dlg" / "00201huge.dlg";
    testsupport::writeFile(path, "{1}{" + text + "}{Hello}{}{}{}{}\r\n{2}{Bye}{}{}{}{}{}\r\n");
    ASSERT_TRUE(form->LoadDlg(path));
    open(1);
    wizard->show();
    QCoreApplication::processEvents();
    // Past the length a line edit lays out quickly, the text box edits it in paragraphs.
    EXPECT_TRUE(shown(wizard->LongEdit1));
    EXPECT_FALSE(shown(wizard->LineEdit1));
    // The unused line edit is left empty, so it does not have to lay out the long text.
    EXPECT_TRUE(wizard->LineEdit1->text().isEmpty());
    EXPECT_TRUE(shown(wizard->LineEdit2));
    EXPECT_EQ(wizard->LineEdit2->text(), "Hello");
    // Splitting into paragraphs is for display: put together again, they must give the original
    // text with nothing added or lost.
    EXPECT_TRUE(wizard->LongEdit1->text() == QString::fromStdString(text));
    EXPECT_LT(wizard->SG->item(0, ColText)->text().size(), 5000);

    // Ctrl+End goes to the end of the whole text, where plain End would stop at the end of the
    // current visual line.
    parleyer_test::pressKey(wizard->LongEdit1, Qt::Key_End, {}, Qt::ControlModifier);
    parleyer_test::typeText(wizard->LongEdit1, "!");
    EXPECT_TRUE(f(ColText) == text + "!");
    // A brace typed into it is refused as in the line edit's place, with the text kept.
    parleyer_test::typeText(wizard->LongEdit1, "{");
    EXPECT_TRUE(dialogs.saw("Braces"));
    EXPECT_TRUE(f(ColText) == text + "!");
    EXPECT_TRUE(wizard->LongEdit1->text() == QString::fromStdString(text + "!"));

    // The copy to the second text puts it into a long editor there too.
    wizard->CopyLine12Btn->click();
    EXPECT_TRUE(f(ColG) == text + "!");
    EXPECT_TRUE(shown(wizard->LongEdit2));
    EXPECT_FALSE(shown(wizard->LineEdit2));

    // A line of short texts has its line edits back.
    wizard->SpeedButton2Click();
    EXPECT_EQ(form->currentRow(), 2);
    EXPECT_TRUE(shown(wizard->LineEdit1));
    EXPECT_FALSE(shown(wizard->LongEdit1));
    EXPECT_EQ(wizard->LineEdit1->text(), "Bye");
    EXPECT_FALSE(shown(wizard->LongEdit2));
    wizard->hide();
    ASSERT_TRUE(form->N4Click());
    EXPECT_TRUE(platform::readFileText(path) ==
                "{1}{" + text + "!}{" + text + "!}{}{}{}{}\r\n{2}{Bye}{}{}{}{}{}\r\n");
}
