// The item atelier and the armor effects sub-form reached from the main window and the armor
// atelier, with every form created as at start-up.
#include <gtest/gtest.h>

#include <QComboBox>

#include "atelier/objects/core/ItemRecord.h"
#include "atelier/objects/forms/ArmorAtelierForm.h"
#include "atelier/objects/forms/ItemAtelierForm.h"
#include "atelier/objects/forms/ArmorEffectsForm.h"
#include "atelier/objects/forms/ItemManagerForm.h"
#include "tests/atelier/shell/forms_fixture.h"

namespace {

// Drives the item and armor windows through their global form objects and checks what becomes
// visible and which texts are shown. SetUp runs the base fixture first, then points AtelierFolder
// at the project and writes the templates and message files there. The tests call click handlers
// directly, and opened forms must disappear when their parent closes.
class ItemsFromMainWindow : public shelltest::FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        atelier::AtelierFolder = project;
        atelier::writeItemTemplates(project / "Template");
        testsupport::writeMesFile(project / "Conf" / "description.mes", {{9100, "Miracle Cure"}});
        testsupport::writeMesFile(project / "Conf" / "oname.mes", {{5001, "cure"}});
        testsupport::writeMesFile(project / "Conf" / "item_effect.mes", {{0, "None"}});
        testsupport::writeFile(project / "Conf" / "SpellList.mes", std::string("// 0 -- Heal -- x\r\n"));
        testsupport::writeFile(project / "Conf" / "effect.mes", std::string("{86}{st +1} //Default\r\n"));
    }
    testsupport::ScriptedDialogs dialogs;
};

} // namespace

TEST_F(ItemsFromMainWindow, ItemsButtonAndMenuShowTheItemAtelier)
{
    ASSERT_TRUE(Form18 && FormPotionManager);
    for (void (TForm16::*handler)() : {&TForm16::SpeedButton8Click, &TForm16::EditItems1Click}) {
        // Hiding between rounds makes each handler prove itself; otherwise the second would pass
        // on the window the first had opened.
        Form18->hide();
        (Form16->*handler)();
        EXPECT_TRUE(Form18->isVisible());
    }
    EXPECT_EQ(Form18->windowTitle(), "Item Atelier - Generic Miracle Cure.pro");
    EXPECT_EQ(Form18->ComboBox3->currentText(), "9100- Miracle Cure");
    Form18->EditItems1Click();
    EXPECT_TRUE(FormPotionManager->isVisible());
    EXPECT_EQ(FormPotionManager->windowTitle(), "Iem Manager");
    Form18->close();
    EXPECT_FALSE(FormPotionManager->isVisible());
    // Any message box raised along the way would be recorded here, so opening and closing must
    // stay silent.
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(ItemsFromMainWindow, ArmorEffectsButtonShowsTheEffectsForm)
{
    ASSERT_TRUE(Form1 && Form21b && Form21);
    Form1->Button4Click();
    EXPECT_TRUE(Form21b->isVisible());
    EXPECT_EQ(Form21b->windowTitle(), "Armor Effects");
    // The line "{86}{st +1} //Default" gives this row: the number padded to four digits, the
    // braces dropped, the trailing comment kept.
    EXPECT_EQ(Form21b->EffectBoxes[0]->currentText(), "0086: st +1 //Default");
    Form1->close();
    EXPECT_FALSE(Form21b->isVisible());
}
