// The saved-slot lists: rows of free and used slots, file names made from the internal name,
// saving into a slot, and opening and deleting saved armor and weapons through the lists.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "atelier/objects/core/SlotLists.h"
#include "platform/Bytes.h"
#include "platform/Files.h"
#include "tests/atelier/objects/subforms_project.h"

namespace fs = std::filesystem;

namespace {

// Returns the bare file names in the order platform::listFolder gives them. The tests compare the
// whole vector, so a leftover or extra file fails them just as a missing one does.
std::vector<std::string> names(const fs::path& folder)
{
    std::vector<std::string> out;
    for (const auto& f : platform::listFolder(folder, "*")) out.push_back(f.filename().string());
    return out;
}

// The slot number is padded to six digits and joined to the text after the internal name's own
// number, which is dropped: slot 8313 with "5012- Leather Armor" gives "008313 - Leather
// Armor.pro". Where no usable file name results, the answer is nullopt and not a made-up name.
TEST(SlotNames, FileNamesMadeFromTheInternalName)
{
    EXPECT_EQ(atelier::slotFileName(8313, "5012- Leather Armor"), "008313 - Leather Armor.pro");
    EXPECT_EQ(atelier::slotFileName(6199, "5012"), std::nullopt);  // a bare number has no name
    // Both kinds of separator are refused, since the result is joined to the slot folder and must
    // stay one name inside it.
    EXPECT_EQ(atelier::slotFileName(8313, "5012- ..\\..\\evil"), std::nullopt);
    EXPECT_EQ(atelier::slotFileName(8313, "5012- a/b"), std::nullopt);
}

class Slots : public subforms::Project {
protected:
    // The base SetUp runs first because project_ is used right after it. The three descriptions
    // are the texts expected in used rows: a copy of the plate template lists as "Plate", of the
    // rags as "Cloth" and of the weapon as "Sword".
    void SetUp() override
    {
        subforms::Project::SetUp();
        testsupport::writeMesFile(project_ / "Conf" / "description.mes", {{8004, "Plate"}, {8001, "Cloth"}, {6001, "Sword"}});
    }
    // Matches the number together with its "-", so a shorter number cannot match the start of a
    // longer one. FAIL() leaves only this helper; the calling test runs on with whatever row was
    // current.
    void select(SlotListForm* f, int slot)
    {
        for (int i = 0; i < f->ListBox1->count(); ++i)
            if (f->ListBox1->item(i)->text().startsWith(QString::number(slot) + "-")) {
                f->ListBox1->setCurrentRow(i);
                return;
            }
        FAIL() << "no row for slot " << slot;
    }
    fs::path armors() const { return project_ / "Armors"; }
};

TEST_F(Slots, FreeSlotsShowOnlyTheirNumberAndUsedOnesTheirDescriptionAndFile)
{
    fs::copy_file(project_ / "Template" / "Generic BronzePlate.pro", armors() / "008314 - Old.pro");
    // Two files share slot 8314. "Old" sorts after "Newer", so the row takes both its file name
    // and its description, "Plate" and not "Cloth", from "Old".
    fs::copy_file(project_ / "Template" / "Generic Rags.pro", armors() / "008314 - Newer.pro");
    fs::create_directories(armors() / "008315 - Folder.pro");  // a folder is no slot file
    // Both ends of the range are included: 8813 - 8313 + 1 = 501 rows. The last argument chooses
    // between all slots (false) and only those that hold a file (true).
    std::vector<atelier::SlotRow> all = atelier::slotListRows(armors(), 8313, 8813, false);
    ASSERT_EQ(all.size(), 501u);
    // "[NEW]" stands in free and used rows alike, so it says nothing about whether a slot is
    // taken; the empty file field does.
    EXPECT_EQ(all[0], (atelier::SlotRow{8313, "8313- [NEW]  ", ""}));
    // The last match of the slot wins.
    EXPECT_EQ(all[1], (atelier::SlotRow{8314, "8314- [NEW]  Plate  <008314 - Old.pro>", "008314 - Old.pro"}));
    EXPECT_EQ(all[2], (atelier::SlotRow{8315, "8315- [NEW]  ", ""}));
    EXPECT_EQ(atelier::slotListRows(armors(), 8313, 8813, true), (std::vector<atelier::SlotRow>{all[1]}));
}

TEST_F(Slots, SavingIntoAUsedSlotLeavesOneFileUnderTheNewName)
{
    createForms();
    // The slot's present file has another name than the one the save will make, so writing the new
    // file alone would leave two files in slot 8320.
    fs::copy_file(project_ / "Template" / "Generic Rags.pro", armors() / "008320 - Someone Else.pro");
    Form1->SaveWeapon1Click();
    ASSERT_TRUE(Form11->isVisible());
    EXPECT_EQ(Form11->ListBox1->count(), 501);
    select(Form11, 8320);
    // The answer is queued before the click because SaveClick() asks its question while it runs.
    dialogs_.answer(platform::MsgResult::Ok);
    Form11->SaveClick();

    EXPECT_EQ(names(armors()), (std::vector<std::string>{"008320 - Armor 4.pro"}));
    fs::path saved = armors() / "008320 - Armor 4.pro";
    EXPECT_EQ(Form1->CurrentArmorFile, saved);
    platform::Bytes bytes = platform::readFile(saved);
    // The saved copy carries the slot's number, not the one the armor had when it was opened.
    EXPECT_EQ(platform::getU32(bytes, atelier::kProtoNumberOffset, "number"), 8320u);
    EXPECT_EQ(platform::getU32(bytes, 0x33C, "weight"), 350u);  // the plate, not the old file
    EXPECT_EQ(Form1->EditId->text(), "8320");
    EXPECT_FALSE(Form11->isVisible());
    EXPECT_TRUE(dialogs_.saw("Your armor will overwrite any previous version at this slot.\n\rAre you sure you want to save?"));

    // Saved again from its own slot under the same internal name: replaced in place.
    Form1->edit("Worth :")->setText("4321");
    // This time the slot's old file and the new one have the same path, so removing the old file
    // after the write would lose the save.
    Form1->SaveWeapon1Click();
    select(Form11, 8320);
    dialogs_.answer(platform::MsgResult::Ok);
    Form11->SaveClick();
    EXPECT_EQ(names(armors()), (std::vector<std::string>{"008320 - Armor 4.pro"}));
    EXPECT_EQ(platform::getU32(platform::readFile(saved), 0x344, "worth"), 4321u);
}

TEST_F(Slots, SaveAsksForASlotAndACancelWritesNothing)
{
    createForms();
    Form1->SaveWeapon1Click();
    // No row is chosen yet, so the click ends at the message and no overwrite question needs an
    // answer.
    Form11->SaveClick();
    ASSERT_NE(dialogs_.last(), nullptr);
    EXPECT_EQ(dialogs_.last()->caption, "Saving File");
    EXPECT_EQ(dialogs_.last()->text, "Please select a slot from the list.");

    select(Form11, 8313);
    dialogs_.answer(platform::MsgResult::Cancel);
    Form11->SaveClick();
    EXPECT_TRUE(names(armors()).empty());
}

TEST_F(Slots, AnInternalNameWithoutTextStopsTheSaveBeforeAnythingIsWritten)
{
    createForms();
    // Only a number, without the "- " and a text after it, so no file name can be made from it.
    Form1->ComboBox1->setEditText("2104");
    Form1->SaveWeapon1Click();
    select(Form11, 8313);
    // Forgets earlier boxes, so that the count below covers this one click.
    dialogs_.clear();
    Form11->SaveClick();
    EXPECT_TRUE(names(armors()).empty());
    ASSERT_EQ(dialogs_.asked().size(), 1u);  // refused at once: no overwrite question before it
    EXPECT_EQ(dialogs_.last()->text.contains("Nothing was saved"), true);
    // The Id keeps the number of the opened armor and does not take 8313 from the chosen row.
    EXPECT_EQ(Form1->EditId->text(), "8024");
}

TEST_F(Slots, TheEditListOpensAndDeletesSavedArmor)
{
    createForms();
    fs::copy_file(project_ / "Template" / "Generic Rags.pro", armors() / "008330 - Rags.pro");
    Form1->OpenWeapon1Click();
    // The edit list holds only used slots, so a single saved file gives a single row.
    ASSERT_EQ(Form12->ListBox1->count(), 1);
    EXPECT_EQ(Form12->ListBox1->item(0)->text(), "8330- [NEW]  Cloth  <008330 - Rags.pro>");

    Form12->LoadClick();
    EXPECT_EQ(dialogs_.last()->text, "Please select a slot from the drop-down list.");
    Form12->ListBox1->setCurrentRow(0);
    Form12->LoadClick();
    EXPECT_EQ(Form1->CurrentArmorFile, armors() / "008330 - Rags.pro");
    EXPECT_EQ(Form1->edit("Weight :")->text(), "5");
    EXPECT_TRUE(Form1->OpenDialogFlag);

    Form1->OpenWeapon1Click();
    Form12->ListBox1->setCurrentRow(0);
    dialogs_.answer(platform::MsgResult::No);
    Form12->DeleteClick();
    EXPECT_TRUE(fs::exists(armors() / "008330 - Rags.pro"));
    // The refused Delete left the row chosen, so the second click needs no new selection.
    dialogs_.answer(platform::MsgResult::Yes);
    Form12->DeleteClick();
    EXPECT_FALSE(fs::exists(armors() / "008330 - Rags.pro"));
    EXPECT_EQ(Form12->ListBox1->count(), 0);
    EXPECT_TRUE(dialogs_.saw("You may need to reset containers and schematics references."));
}

// Load and Delete act on the file each row was built from: no description or file name, whatever
// "<", ">", "-" or digits it holds, can point a row at another slot's file.
TEST_F(Slots, LoadAndDeleteActOnTheRowsOwnFileWhateverItsDescriptionOrNameHolds)
{
    struct Case {
        const char* description;
        const char* file;
    };
    // Slot 8318 holds the file under test and 8319 the victim. In the first case the row ends in
    // "<008318 - x<008319 - victim.pro>", and cutting the name out after the last "<" would give
    // the victim's file; in the second, cutting after the first "<" would.
    const Case cases[] = {
        {"Plate", "008318 - x<008319 - victim.pro"},
        {"Evil <008319 - victim.pro> thing", "008318 - Mine.pro"},
        {"a > b <", "008318 - a>b.pro"},
        {"8319- victim", "008318 - 8319 - victim.pro"},
        {"<008319 - victim.pro>", "008318 - <008319 - victim.pro>.pro"},
        {"x  <008319 - victim.pro", "008318 - >.pro"},
    };
    createForms();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each round leaves the victim behind, and fs::copy_file fails on a file that already
        // exists, so the folder starts empty every time.
        fs::remove_all(armors());
        fs::create_directories(armors());
        // The forms exist already, yet the row check below expects this round's text, so the
        // descriptions must be taken up anew when the list opens.
        testsupport::writeMesFile(project_ / "Conf" / "description.mes", {{8001, "Cloth"}, {8004, c.description}});
        fs::copy_file(project_ / "Template" / "Generic BronzePlate.pro", armors() / c.file);
        fs::copy_file(project_ / "Template" / "Generic Rags.pro", armors() / "008319 - victim.pro");

        Form1->OpenWeapon1Click();
        select(Form12, 8318);
        EXPECT_EQ(Form12->ListBox1->currentItem()->text().toStdString(),
                  std::string("8318- [NEW]  ") + c.description + "  <" + c.file + ">");
        Form12->LoadClick();
        EXPECT_EQ(Form1->CurrentArmorFile, armors() / c.file);
        // The weight tells which file was really read: 350 is the plate, 5 would be the rags of
        // slot 8319.
        EXPECT_EQ(Form1->edit("Weight :")->text(), "350");  // the plate, not the victim's rags

        Form1->OpenWeapon1Click();
        select(Form12, 8318);
        dialogs_.answer(platform::MsgResult::Yes);
        Form12->DeleteClick();
        EXPECT_EQ(names(armors()), (std::vector<std::string>{"008319 - victim.pro"}));
    }
}

// As a user meets it: an internal name holding "<" names the file of a save, and deleting that
// slot later deletes that file only.
TEST_F(Slots, ASlotSavedUnderAnInternalNameHoldingAFileNameDeletesOnlyItsOwnFile)
{
    // Written before createForms(), so that ComboBox1 offers the entry, shown as "5099- x<008319 -
    // victim".
    testsupport::MesEntries internal{{2104, "Armor 4"}, {5099, "x<008319 - victim"}};
    testsupport::writeMesFile(project_ / "Conf" / "oname.mes", internal);
    createForms();
    fs::copy_file(project_ / "Template" / "Generic Rags.pro", armors() / "008319 - victim.pro");
    int row = Form1->ComboBox1->findText("5099- x<008319 - victim");
    ASSERT_GE(row, 0);
    Form1->ComboBox1->setCurrentIndex(row);
    // Qt emits activated only for a user's choice, not for setCurrentIndex(), so the test sends it
    // itself.
    emit Form1->ComboBox1->activated(row);
    Form1->SaveWeapon1Click();
    select(Form11, 8318);
    dialogs_.answer(platform::MsgResult::Ok);
    Form11->SaveClick();
    // Only the leading "5099- " is dropped; the later " - " and the "<" stay in the name.
    ASSERT_EQ(names(armors()), (std::vector<std::string>{"008318 - x<008319 - victim.pro", "008319 - victim.pro"}));

    Form1->OpenWeapon1Click();
    select(Form12, 8318);
    dialogs_.answer(platform::MsgResult::Yes);
    Form12->DeleteClick();
    EXPECT_EQ(names(armors()), (std::vector<std::string>{"008319 - victim.pro"}));
    // The name alone would not show an overwrite; weight 5 proves that the victim still holds the
    // rags.
    EXPECT_EQ(platform::getU32(platform::readFile(armors() / "008319 - victim.pro"), 0x33C, "weight"), 5u);
}

TEST_F(Slots, WeaponsSaveIntoTheWeaponsFolder)
{
    createForms();
    FormWeapon1->SaveWeapon1Click();
    ASSERT_EQ(FormWeapon11->ListBox1->count(), 201);
    select(FormWeapon11, 6250);
    dialogs_.answer(platform::MsgResult::Ok);
    FormWeapon11->SaveClick();
    fs::path saved = project_ / "Weapons" / "006250 - Weapon 1.pro";
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(platform::getU32(platform::readFile(saved), atelier::kProtoNumberOffset, "number"), 6250u);
    FormWeapon1->OpenWeapon1Click();
    ASSERT_EQ(FormWeapon12->ListBox1->count(), 1);
    // The description follows the weapon to its new slot: "Sword" belongs to 6001, although the
    // file now carries number 6250.
    EXPECT_EQ(FormWeapon12->ListBox1->item(0)->text(), "6250- [NEW]  Sword  <006250 - Weapon 1.pro>");
}

} // namespace
