// An object atelier holding edits not yet saved asks before it closes (Ctrl+Q, "Quit", the title
// bar) or opens another file over them; No keeps the window, the file and the edits; a saved or
// unedited atelier asks nothing.
#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "atelier/objects/core/ProtoTemplates.h"
#include "tests/atelier/objects/ateliers_project.h"
#include "tests/support/Keys.h"

namespace fs = std::filesystem;

namespace {

// Types a new text over a box's text, as a user does.
void retype(QLineEdit* box, const QString& text)
{
    testsupport::pressKey(box, Qt::Key_A, {}, Qt::ControlModifier);
    testsupport::typeText(box, text);
}

struct Atelier {
    const char* label;
    QMainWindow* window;
    std::function<void()> quit;      // Ctrl+Q, or "Quit" where the menu has no key for it
    std::function<void()> edit;      // one edit a save would write
    std::function<QString()> shown;  // what shows that edit
    std::function<void()> save;      // saves it
    std::function<void()> open;      // opens another file (no question of its own)
};

class UnsavedChanges : public ateliers::Project {
protected:
    void SetUp() override
    {
        ateliers::Project::SetUp();
        createAll();
        testsupport::writeFile(project_ / "Armors" / "008320 - Other.pro", atelier::makeArmorTemplate(2));
    }

    std::vector<Atelier> ateliers()
    {
        return {
            {"armor", Form1, [] { testsupport::pressKey(Form1, Qt::Key_Q, {}, Qt::ControlModifier); },
             [] { retype(Form1->edit("Worth :"), "999"); },
             [] { return Form1->edit("Worth :")->text(); }, [] { Form1->RawSave1->trigger(); },
             [] { Form1->TemplateActions[0]->trigger(); }},
            {"weapon", FormWeapon1, [] { FormWeapon1->Quit1->trigger(); }, [] { retype(FormWeapon1->edit("Worth :"), "999"); },
             [] { return FormWeapon1->edit("Worth :")->text(); }, [] { FormWeapon1->RawSave1->trigger(); },
             [] { FormWeapon1->TemplateActions[0]->trigger(); }},
            {"item", Form18, [] { testsupport::pressKey(Form18, Qt::Key_Q, {}, Qt::ControlModifier); },
             [] { retype(Form18->edit("Worth :"), "999"); },
             [] { return Form18->edit("Worth :")->text(); }, [] { Form18->RawSave1->trigger(); },
             [] { Form18->TemplateActions[0]->trigger(); }},
            {"schematic formula", Form17, [] { testsupport::pressKey(Form17, Qt::Key_Q, {}, Qt::ControlModifier); },
             [] { retype(Form17->Edit1, "New title"); },
             [] { return Form17->Edit1->text(); }, [] { Form17->Button1->click(); },
             [] {
                 Form17->ComboBox1->setCurrentIndex(1);
                 emit Form17->ComboBox1->activated(1);
             }},
        };
    }
};

} // namespace

TEST_F(UnsavedChanges, AnAtelierAsksBeforeItClosesOverUnsavedEdits)
{
    for (const Atelier& a : ateliers()) {
        SCOPED_TRACE(a.label);
        a.window->show();
        a.window->activateWindow();
        QApplication::processEvents();
        a.edit();
        const QString edited = a.shown();

        dialogs_.clear();
        dialogs_.answer(platform::MsgResult::No);
        a.quit();
        ASSERT_NE(dialogs_.last(), nullptr);
        EXPECT_EQ(dialogs_.last()->caption, "Changes Not Saved");
        EXPECT_EQ(dialogs_.last()->buttons, platform::MsgButtons::YesNo);
        EXPECT_TRUE(a.window->isVisible());
        EXPECT_EQ(a.shown(), edited);

        dialogs_.answer(platform::MsgResult::Yes);
        a.window->close();  // the title bar
        EXPECT_FALSE(a.window->isVisible());

        // Saved, it closes without a word.
        a.window->show();
        a.save();
        dialogs_.clear();
        a.window->close();
        EXPECT_FALSE(a.window->isVisible());
        for (const auto& d : dialogs_.asked()) EXPECT_NE(d.caption, "Changes Not Saved");
    }
}

TEST_F(UnsavedChanges, AnAtelierAsksBeforeItOpensAnotherFileOverUnsavedEdits)
{
    for (const Atelier& a : ateliers()) {
        SCOPED_TRACE(a.label);
        a.edit();
        const QString edited = a.shown();
        const QString title = a.window->windowTitle();
        dialogs_.clear();
        dialogs_.answer(platform::MsgResult::No);
        a.open();
        ASSERT_NE(dialogs_.last(), nullptr);
        EXPECT_EQ(dialogs_.last()->caption, "Changes Not Saved");
        EXPECT_EQ(a.shown(), edited);
        EXPECT_EQ(a.window->windowTitle(), title);

        dialogs_.answer(platform::MsgResult::Yes);
        a.open();
        EXPECT_NE(a.shown(), edited);
        // Nothing edited since: opening again asks nothing.
        dialogs_.clear();
        a.open();
        for (const auto& d : dialogs_.asked()) EXPECT_NE(d.caption, "Changes Not Saved");
    }
}

// Every way of opening another file asks: the edit list's "Load", "Raw Open" (before its dialog),
// the item manager's "Load", the schematic slot list's "Load".
TEST_F(UnsavedChanges, EveryWayOfOpeningAnotherFileAsks)
{
    struct Way {
        const char* label;
        std::function<void()> edit;
        std::function<void()> open;
        std::function<QString()> shown;
    };
    testsupport::writeFile(project_ / "Items" / "010170 - Food.pro", atelier::makeItemTemplate(0));
    atelier::SchematicRecord r = SchematicEditRecord;
    r.protoNumber = 14150;
    atelier::WriteSchematicProto(r, project_ / "Template" / "Generic Schematic.pro",
                                 project_ / "Schematics" / "014150 - Written.pro");
    const Way ways[] = {
        {"edit list Load", [] { retype(Form1->edit("Worth :"), "999"); },
         [] {
             Form1->OpenWeapon1->trigger();
             ASSERT_TRUE(pickSlot(Form12->ListBox1, 8320));
             Form12->LoadClick();
         },
         [] { return Form1->edit("Worth :")->text(); }},
        {"Raw Open", [] { retype(Form1->edit("Worth :"), "999"); }, [] { Form1->RawOpen1->trigger(); },
         [] { return Form1->edit("Worth :")->text(); }},
        {"item manager Load", [] { retype(Form18->edit("Worth :"), "999"); },
         [] {
             Form18->EditItems1Click();
             pickRow(FormPotionManager->ListBox1, 10170, 10165);
             FormPotionManager->Button2Click();
         },
         [] { return Form18->edit("Worth :")->text(); }},
        {"schematic slot Load", [] { retype(Form17->Edit3, "999"); },
         [] {
             Form17->EditSchematics1Click();
             pickRow(Form19->ListBox1, 14150, 14150);
             Form19->Button2Click();
         },
         [] { return Form17->Edit3->text(); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.label);
        w.edit();
        dialogs_.clear();
        dialogs_.answer(platform::MsgResult::No);
        w.open();
        ASSERT_NE(dialogs_.last(), nullptr);
        EXPECT_EQ(dialogs_.last()->caption, "Changes Not Saved");
        EXPECT_EQ(dialogs_.asked().size(), 1u);  // no file dialog behind a No
        EXPECT_EQ(w.shown(), "999");
    }
}

// "Spells" and "Scripts" show their forms and leave the focus with the atelier; "Resistances" and
// "Damages" show and focus theirs.
TEST_F(UnsavedChanges, SpellsAndScriptsFormsAreShownWithoutTakingTheFocus)
{
    struct Button {
        const char* label;
        QMainWindow* atelier;
        QPushButton* button;
        QWidget* form;
        bool focused;
    };
    const Button buttons[] = {
        {"armor Spells", Form1, Form1->Button2, Form6, false},
        {"armor Scripts", Form1, Form1->Button3, Form7b, false},
        {"armor Resistances", Form1, Form1->Button1, Form3, true},
        {"weapon Spells", FormWeapon1, FormWeapon1->Button2, FormWeapon6, false},
        {"weapon Scripts", FormWeapon1, FormWeapon1->Button3, FormWeapon7, false},
        {"weapon Damages", FormWeapon1, FormWeapon1->Button1, FormWeapon3, true},
        {"item Scripts", Form18, Form18->Button2, Form7, false},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.label);
        b.form->hide();
        b.atelier->show();
        b.atelier->activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), b.atelier);
        b.button->click();
        QApplication::processEvents();
        EXPECT_TRUE(b.form->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), b.focused ? b.form : b.atelier);
        b.form->hide();
    }
}
