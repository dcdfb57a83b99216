// A box asked from a saved-slot list (a stay-on-top window) opens in front of the list, with
// the real dialogs: before, it opened behind the list and the atelier looked frozen.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "tests/atelier/objects/subforms_project.h"
#include "tests/platform/shown_box.h"

namespace {
class SlotListBoxes : public subforms::Project {};
} // namespace

TEST_F(SlotListBoxes, SaveArmorListBoxesOpenInFrontOfTheList)
{
    createForms();
    Form1->SaveWeapon1Click();
    ASSERT_TRUE(Form11->isVisible());
    ASSERT_TRUE(Form11->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    platform::setDialogs(nullptr);  // the program's own boxes, not a script

    struct Case {
        int row;  // -1: no slot chosen
        const char* caption;
    } cases[] = {
        {-1, "Saving File"},  // "Please select a slot from the list."
        {0, "Information"},   // "... Are you sure you want to save?", answered Cancel
    };
    for (const Case& c : cases) {
        Form11->ListBox1->setCurrentRow(c.row);
        testsupport::BoxCatcher catcher;
        Form11->Button1->click();
        ASSERT_TRUE(catcher.shown().seen) << c.caption;
        EXPECT_EQ(catcher.shown().title, c.caption);
        EXPECT_TRUE(catcher.shown().staysOnTop()) << c.caption << ": the box opened behind the slot list";
    }
    EXPECT_TRUE(Form11->isVisible());
    EXPECT_TRUE(platform::listFolder(project_ / "Armors", "*").empty());
}
