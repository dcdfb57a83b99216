// The numeric boxes, flag look-ups and hints that the armor, weapon and item ateliers share
// (AtelierWindow): each box follows its own atelier's rule through the one shared piece.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStatusBar>

#include "atelier/objects/forms/AtelierWindow.h"
#include "atelier/objects/forms/ItemAtelierForm.h"
#include "tests/atelier/objects/subforms_project.h"

namespace {

// Types `keys` into the box one key at a time, with the key codes a keyboard sends.
void typeKeys(QLineEdit* box, const std::string& keys)
{
    for (char c : keys) {
        int code = c == '-' ? Qt::Key_Minus : c >= '0' && c <= '9' ? Qt::Key_0 + (c - '0') : Qt::Key_A + (c - 'a');
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(QChar(c)));
        QApplication::sendEvent(box, &press);
    }
}

class SharedAtelierBoxes : public subforms::Project {};

TEST_F(SharedAtelierBoxes, EachAtelierBoxFollowsItsOwnRuleThroughTheSharedPiece)
{
    createForms();
    TForm18 item;
    struct Case {
        const char* atelier;
        AtelierWindow* window;
        const char* label;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        // Armor weight: four digits, no sign, letters refused.
        {"armor", Form1, "Weight :", "12a-345", "1234"},
        // Item weight: the sign key puts "-" in front, letters refused.
        {"item", &item, "Weight :", "12a-345", "-12345"},
        {"item", &item, "Hit Points :", "4-0", "40"},
        {"weapon", FormWeapon1, "Weight :", "7b7", "77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.atelier) + " " + c.label);
        QLineEdit* box = c.window->edit(c.label);
        ASSERT_NE(box, nullptr);
        box->selectAll();  // the first key typed replaces what the box shows
        typeKeys(box, c.typed);
        EXPECT_EQ(box->text().toStdString(), c.shown);
    }
    // Craft type takes 0 to 7 in every atelier; a flag is found by its caption in each.
    for (AtelierWindow* w : std::initializer_list<AtelierWindow*>{Form1, FormWeapon1, &item}) {
        w->edit("Craft Type :")->setText("6");
        EXPECT_EQ(w->edit("Craft Type :")->text(), "6");
        w->edit("Craft Type :")->setText("9");
        EXPECT_EQ(w->edit("Craft Type :")->text(), "0");
        ASSERT_NE(w->checkBox("Identified"), nullptr);
        EXPECT_EQ(w->checkBox("No Such Flag"), nullptr);
    }
    // The hint of a box shows on each atelier's own status line when the box gets the focus.
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(Form1->edit("Weight :"), &focus);
    EXPECT_EQ(Form1->statusBar()->currentMessage(), "hint 46");
    QApplication::sendEvent(item.edit("Weight :"), &focus);
    EXPECT_EQ(item.StatusBar1->text(), "hint 46");
}

} // namespace
