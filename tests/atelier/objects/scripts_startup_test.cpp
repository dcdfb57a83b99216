// The forms as the program creates them at start-up: each scripts, spells, resistance, damage
// and slot form works on the atelier created before it, and the main window's "Weapons" button
// opens the weapon atelier.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "atelier/objects/forms/ItemAtelierForm.h"
#include "atelier/objects/forms/ItemScriptsForm.h"
#include "atelier/shell/forms/MainWindow.h"
#include "tests/atelier/objects/subforms_project.h"

namespace {

class StartUp : public subforms::Project {
protected:
    void SetUp() override
    {
        subforms::Project::SetUp();
        ::createForms();  // the program's own start-up order
    }
    void TearDown() override
    {
        ::destroyForms();
        subforms::Project::TearDown();
    }
};

TEST_F(StartUp, EachScriptsFormEditsTheStoreOfItsAtelier)
{
    ASSERT_TRUE(Form7b && FormWeapon7 && Form7 && Form1 && FormWeapon1 && Form18);
    Form7b->edit(3)->setText("11");
    FormWeapon7->edit(3)->setText("22");
    Form7->edit(3)->setText("33");
    EXPECT_EQ(Form1->ArmorRecordImage.proto.scripts[2].script, 11u);
    EXPECT_EQ(FormWeapon1->WeaponRecordImage.proto.scripts[2].script, 22u);
    EXPECT_EQ(Form18->ItemScriptEntries[2].script, 33u);

    Form3->edit(1)->setText("40");
    FormWeapon3->edit(11)->setText("41");
    EXPECT_EQ(Form1->ArmorRecordImage.kind.resistance[0], 40u);
    EXPECT_EQ(FormWeapon1->WeaponRecordImage.kind.magicDamage[0], 41u);
}

TEST_F(StartUp, TheWeaponsButtonOpensTheWeaponAtelierOnTheSwordTemplate)
{
    Form16->SpeedButton2Click();
    EXPECT_TRUE(FormWeapon1->isVisible());
    EXPECT_TRUE(FormWeapon1->WeaponLoaded);
    EXPECT_TRUE(FormWeapon1->windowTitle().contains("Generic Sword.pro"));
    EXPECT_EQ(FormWeapon7->edit(1)->text(), "0");
    FormWeapon1->Button3Click();
    EXPECT_TRUE(FormWeapon7->isVisible());
    FormWeapon1->close();
    EXPECT_FALSE(FormWeapon7->isVisible());
}

} // namespace
