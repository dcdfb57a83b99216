// The main window's buttons and menu items show the global effects, background and schematic
// ateliers, all created at start-up.
#include <gtest/gtest.h>

#include <QComboBox>

#include "atelier/objects/forms/SchematicAtelierForm.h"
#include "atelier/objects/forms/SchematicItemSlotsForm.h"
#include "atelier/objects/forms/GlobalEffectsForm.h"
#include "atelier/objects/forms/BackgroundSlotsForm.h"
#include "atelier/objects/forms/BackgroundAtelierForm.h"
#include "tests/atelier/shell/forms_fixture.h"

namespace {

// The effect list is read on the form's first activation and not again, so the folder and its
// message files must stand ready before a test calls a handler.
class ObjectEditorsFromMainWindow : public shelltest::FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        atelier::AtelierFolder = project;
        // Effects and names for the first activations of the editors.
        testsupport::writeFile(project / "Conf" / "effect.mes", std::string("{86}{st +1} //Default\r\n"));
        testsupport::writeMesFile(project / "Conf" / "description.mes", {{1234, "Rope"}});
    }
    testsupport::ScriptedDialogs dialogs;
};

} // namespace

TEST_F(ObjectEditorsFromMainWindow, ButtonsAndMenuItemsShowTheEditors)
{
    // The loop and the checks below dereference these global pointers, so a null one has to end
    // the test here.
    ASSERT_TRUE(FormArmorBonus && FormBackgrounds && FormBackManager && Form17 && Form19);
    // Two handlers lead to each editor, so each form appears in two rows.
    struct Case {
        void (TForm16::*handler)();
        QWidget* form;
    } cases[] = {
        {&TForm16::SpeedButton6Click, FormArmorBonus}, {&TForm16::EditEffects1Click, FormArmorBonus},
        {&TForm16::SpeedButton5Click, FormBackgrounds}, {&TForm16::EditBackgrounds1Click, FormBackgrounds},
        {&TForm16::SpeedButton4Click, Form17},         {&TForm16::EditSchematics1Click, Form17},
    };
    for (const auto& c : cases) {
        // Without hiding it first, the form left open by the row before, such as FormArmorBonus in
        // the second row, would pass the check even if its handler did nothing.
        c.form->hide();
        (Form16->*c.handler)();
        EXPECT_TRUE(c.form->isVisible()) << c.form->windowTitle().toStdString();
    }
    EXPECT_EQ(FormArmorBonus->windowTitle(), "Global Effects");
    EXPECT_EQ(FormBackgrounds->windowTitle(), "Backgound Atelier");
    // The single {86} entry written in SetUp gives this one row.
    EXPECT_EQ(FormArmorBonus->ComboBox1->count(), 1);
    // Closing an editor closes its slot list.
    FormBackgrounds->EditBackgrounds1Click();
    // Seen open first, or the check after closing would also pass for a list that never appeared.
    EXPECT_TRUE(FormBackManager->isVisible());
    FormBackgrounds->close();
    EXPECT_FALSE(FormBackManager->isVisible());
    // Form17 and its slot list Form19 keep the same rule.
    Form17->EditSchematics1Click();
    EXPECT_TRUE(Form19->isVisible());
    Form17->close();
    EXPECT_FALSE(Form19->isVisible());
}
