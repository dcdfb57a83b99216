// The item atelier and the item manager driven through their handlers on a synthetic project.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "atelier/objects/core/ItemRecord.h"
#include "atelier/objects/forms/ItemAtelierForm.h"
#include "atelier/objects/forms/ItemScriptsForm.h"
#include "atelier/objects/forms/ItemManagerForm.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/forms/Forms.h"
#include "platform/Files.h"
#include "tests/atelier/objects/proto_fixtures.h"
#include "tests/platform/shown_box.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

namespace fs = std::filesystem;
using platform::Bytes;

namespace {

// Keeps the last open or closed state, so a test can tell whether the form closed its progress
// display after loading, also when the load met an error.
struct ProgressRecorder : atelier::ProgressSink {
    bool open = false;
    std::vector<std::string> shown;
    void showStatus(const std::string& text) override
    {
        open = true;
        shown.push_back(text);
    }
    void closeProgress() override { open = false; }
};

// Builds a small project and game folder, creates both forms and activates the atelier, so each
// test starts with the Miracle Cure template loaded. The program's paths and form pointers are
// globals, so they are saved or cleared around each test.
class ItemAtelier : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedFolder_ = atelier::AtelierFolder;
        savedExe_ = atelier::GameExePath;
        project_ = dir_ / "Atelier";
        atelier::AtelierFolder = project_;
        game_ = testsupport::makeGameFolder(dir_ / "Game");
        atelier::GameExePath = game_.exe.string();
        // Each hint carries its own index, so a status bar text shows which table entry a control
        // asked for.
        for (std::size_t i = 0; i < 100; ++i) atelier::LanguageTable[i] = "hint " + std::to_string(i);
        atelier::setProgressSink(&progress_);

        // The templates and lists have to be on disk before FormActivate, which loads the first
        // item and fills the drop-downs from them.
        atelier::writeItemTemplates(project_ / "Template");
        // Entry 19100 contains the digits 9100 and is there to catch a search that matches part of
        // a number.
        testsupport::writeMesFile(project_ / "Conf" / "description.mes",
                                  {{9000, "Junk"}, {9100, "Miracle Cure"}, {19100, "Not this"}, {9200, "Lamp"},
                                   {4100, "Fireball Scroll"}});
        testsupport::writeMesFile(project_ / "Conf" / "oname.mes", {{5000, "junk"}, {5001, "cure"}});
        testsupport::writeMesFile(project_ / "Conf" / "item_effect.mes", {{0, "None"}, {7, "Heal"}});
        // Thirty counted lines give spell rows 0 to 29, with the "NONE" row added after them.
        std::string spells;
        for (int i = 0; i < 30; ++i) spells += "// " + std::to_string(i) + " -- Spell " + std::to_string(i) + " -- x\r\n";
        testsupport::writeFile(project_ / "Conf" / "SpellList.mes", spells);
        // Key 4011 repeats the art of 4010 and gives no row of its own, and 9200 is the last
        // accepted key.
        testsupport::writeMesFile(project_ / "Conf" / "item_inven.mes",
                                  {{4010, "i_cure.art"}, {4011, "i_cure.art"}, {9100, "i_lamp.art"}, {9200, "i_last.art"}});
        fs::create_directories(project_ / "Conf" / "Pics" / "Inventory");
        QImage pic(4, 4, QImage::Format_RGB32);
        pic.fill(Qt::blue);
        // The picture's name is the art's base name with "_0_0_0.bmp" added; the form finds it
        // through key 4010.
        ASSERT_TRUE(pic.save(QString::fromStdString((project_ / "Conf/Pics/Inventory/i_cure_0_0_0.bmp").string()), "BMP"));
        fs::create_directories(project_ / "Items");

        form_ = std::make_unique<TForm18>();
        manager_ = std::make_unique<TFormPotionManager>();
        // The two windows reach each other through these globals, so both must be set before a
        // handler runs.
        Form18 = form_.get();
        FormPotionManager = manager_.get();
        form_->FormActivate();
    }

    // The global pointers are cleared before the forms go away, so nothing that runs during their
    // destruction can reach a deleted window. The progress sink is a member of this fixture and
    // has to be unhooked as well.
    void TearDown() override
    {
        Form18 = nullptr;
        FormPotionManager = nullptr;
        manager_.reset();
        form_.reset();
        atelier::setProgressSink(nullptr);
        atelier::AtelierFolder = savedFolder_;
        atelier::GameExePath = savedExe_;
    }

    void selectSlot(int number)
    {
        // The list starts at the first item number of the range, so a row index is the slot number
        // minus that start. This only moves the selection; no handler is called here.
        manager_->ListBox1->setCurrentRow(number - atelier::ProtoRanges.items.first);
    }
    QString row(int number) const
    {
        return manager_->ListBox1->item(number - atelier::ProtoRanges.items.first)->text();
    }

    testsupport::TempDir dir_;
    testsupport::ScriptedDialogs dialogs_;
    ProgressRecorder progress_;
    testsupport::GameFolder game_;
    fs::path project_;
    // Held by pointer so that SetUp can create the forms after the project files exist and
    // TearDown can destroy them at a chosen point.
    std::unique_ptr<TForm18> form_;
    std::unique_ptr<TFormPotionManager> manager_;

private:
    fs::path savedFolder_;
    std::string savedExe_;
};

} // namespace

TEST_F(ItemAtelier, FirstActivationShowsTheMiracleCure)
{
    EXPECT_EQ(form_->windowTitle(), "Item Atelier - Generic Miracle Cure.pro");
    EXPECT_TRUE(form_->ItemLoaded);
    EXPECT_EQ(form_->ComboBox1->currentText(), "Consumable");
    EXPECT_EQ(form_->ComboBox3->currentText(), "9100- Miracle Cure");  // the exact entry, not 19100
    EXPECT_EQ(form_->ComboBox2->currentText(), "5001- cure");
    EXPECT_EQ(form_->ComboBox5->currentText(), "0- {None}");
    EXPECT_EQ(form_->edit("Worth :")->text(), "250");
    EXPECT_EQ(form_->SpellBoxes[0]->currentIndex(), 1);
    EXPECT_EQ(form_->SpellBoxes[1]->currentText(), "NONE - [10000]");
    EXPECT_TRUE(form_->checkBox("Can Use")->isChecked());
    // The light boxes apply to generic items only, so they are disabled while the type is
    // consumable.
    EXPECT_FALSE(form_->checkBox("Lamp/Torch ")->isEnabled());
    EXPECT_EQ(form_->ComboBox6->count(), 4);  // the scroll, cure, lamp, last
    EXPECT_EQ(form_->ComboBox6->currentText(), "4010- cure");
    // A picture was loaded, which needs the whole chain from the record's art id to the key, the
    // message entry and the bitmap file.
    EXPECT_FALSE(form_->Image1->pixmap().isNull());
    EXPECT_FALSE(progress_.open);
    EXPECT_TRUE(dialogs_.asked().empty());
}

// The item atelier's name lists: the last line of an entry wins, and a number without an entry
// leaves its drop-down empty.
TEST_F(ItemAtelier, NameListsShowTheLastLineOfAnEntryAndNothingForAMissingOne)
{
    testsupport::writeFile(project_ / "Conf" / "description.mes",
                           std::string("{9100}{Miracle Cure}\r\n{9000}{Junk}\r\n{9100}{Miracle Cure v2}\r\n"));
    // The record is changed directly and the lists are then filled again. 9100 has two lines in
    // the new file, while 4242 and 777 have none.
    form_->ItemEditRecord.description = 9100;
    form_->ItemEditRecord.unknownDescription = 4242;
    form_->ItemEditRecord.internalName = 777;
    form_->FillDescriptions();
    EXPECT_EQ(form_->ComboBox3->currentText(), "9100- Miracle Cure v2");
    EXPECT_EQ(form_->ComboBox4->currentText(), "");
    EXPECT_EQ(form_->ComboBox2->currentText(), "");
}

TEST_F(ItemAtelier, SavingIntoAFreeSlotWritesTheFoodFileWithTheEdits)
{
    form_->EditItems1Click();
    EXPECT_TRUE(manager_->isVisible());
    // One row for each slot of the item range, free or used.
    EXPECT_EQ(manager_->ListBox1->count(), 201);
    EXPECT_EQ(row(10165), "010165- [NEW]");

    form_->edit("Weight :")->setText("77");
    form_->checkBox("Stolen")->click();
    form_->ComboBox6->setCurrentIndex(form_->ComboBox6->findText("9200- last"));
    // Setting the index from code does not send Qt's activated signal, which only a user's choice
    // does, so the handler is called by hand.
    form_->ComboBox6Change(form_->ComboBox6->currentIndex());
    // The last row is "NONE", so the first spell slot is emptied and must be saved as 10000, not
    // as a row index.
    form_->SpellBoxes[0]->setCurrentIndex(form_->SpellBoxes[0]->count() - 1);
    form_->SpellChange(0);
    form_->SpellBoxes[2]->setCurrentIndex(5);
    form_->SpellChange(2);

    selectSlot(10165);
    manager_->Button1Click();  // a free slot is saved without a question
    // A single box was asked, the report at the end; an overwrite question would have made it two.
    ASSERT_EQ(dialogs_.asked().size(), 1u);
    EXPECT_EQ(dialogs_.last()->caption, "Saved");
    EXPECT_EQ(dialogs_.last()->text, "Prototype has been saved.");
    EXPECT_FALSE(manager_->isVisible());
    // The list is refreshed after the save, and the description now comes from the file just
    // written.
    EXPECT_EQ(row(10165), "010165- [NEW] Miracle Cure  <010165 - Food.pro>");

    fs::path file = project_ / "Items" / "010165 - Food.pro";
    atelier::ItemProtoRead saved = atelier::ReadItemProto(file);
    // Saving into a slot replaces the template's own number with the slot's.
    EXPECT_EQ(saved.record.protoNumber, 10165u);
    EXPECT_EQ(saved.record.objectType, 9u);
    EXPECT_EQ(saved.record.weight, 77);
    EXPECT_EQ(saved.record.itemFlagsB & 0x80, 0x80);
    // Key 9200 gives 0x1000 + 9 and 0x6000 + 2 * 200 = 0x6190; the ground id has the same second
    // half and a plain 9.
    EXPECT_EQ(saved.record.inventoryArt, (atelier::ItemArtId{0x1009, 0x6190}));
    EXPECT_EQ(saved.record.groundArt, (atelier::ItemArtId{9, 0x6190}));
    EXPECT_EQ(saved.record.spells[0], 10000);
    EXPECT_EQ(saved.record.spells[2], 5);
    // The new file becomes the current one, so a later Raw Save goes into the slot and not back
    // into the template.
    EXPECT_EQ(form_->CurrentItemFile, file);
    EXPECT_EQ(form_->windowTitle(), "Item Atelier - 010165 - Food.pro");
    // The template it was copied from is untouched.
    EXPECT_EQ(platform::readFile(project_ / "Template" / "Generic Miracle Cure.pro"), atelier::makeItemTemplate(1));
}

TEST_F(ItemAtelier, AUsedSlotAsksBeforeItIsOverwritten)
{
    fs::path file = project_ / "Items" / "010166 - Food.pro";
    // Template 0 is generic, type 14, while the loaded item is consumable, type 9. The type read
    // at the end therefore tells which of the two the slot holds.
    testsupport::writeFile(file, atelier::makeItemTemplate(0));
    form_->EditItems1Click();
    EXPECT_EQ(row(10166), "010166- [NEW] Junk  <010166 - Food.pro>");
    selectSlot(10166);
    // Answers are queued before the click, because the box is asked and answered inside the
    // handler.
    dialogs_.answer(platform::MsgResult::Cancel);
    manager_->Button1Click();
    EXPECT_EQ(dialogs_.last()->text, "Overwrite item at this slot?");
    EXPECT_EQ(dialogs_.last()->caption, "Confirm");
    EXPECT_EQ(dialogs_.last()->icon, platform::MsgIcon::Warning);
    EXPECT_EQ(platform::readFile(file), atelier::makeItemTemplate(0));

    dialogs_.answer(platform::MsgResult::Ok);
    // The cancelled attempt kept the slot selected, so the same click can be repeated without
    // choosing it again.
    manager_->Button1Click();
    EXPECT_EQ(atelier::ReadItemProto(file).record.objectType, 9u);
}

// The slot counts as used because of its number, whatever the rest of the file name is, so the
// question is asked. The save still goes to the "Food" name and leaves the other file alone.
TEST_F(ItemAtelier, AnImportedSlotFileIsKeptBesideTheNewFoodFile)
{
    fs::path imported = project_ / "Items" / "010170 - Imported.pro";
    testsupport::writeFile(imported, atelier::makeItemTemplate(2));
    form_->EditItems1Click();
    selectSlot(10170);
    dialogs_.answer(platform::MsgResult::Ok);
    manager_->Button1Click();
    EXPECT_TRUE(fs::exists(imported));
    EXPECT_TRUE(fs::exists(project_ / "Items" / "010170 - Food.pro"));
    EXPECT_EQ(platform::readFile(imported), atelier::makeItemTemplate(2));
}

TEST_F(ItemAtelier, LoadAndDeleteActOnTheSelectedSlotOnly)
{
    fs::path file = project_ / "Items" / "010180 - Food.pro";
    testsupport::writeFile(file, atelier::makeItemTemplate(3));
    form_->EditItems1Click();
    manager_->ListBox1->clearSelection();
    // Clearing the selection leaves Qt's current item in place, so the current item has to be
    // reset as well for the list to have no row chosen.
    manager_->ListBox1->setCurrentItem(nullptr);
    manager_->Button2Click();  // nothing selected: nothing happens
    manager_->Button3Click();
    EXPECT_TRUE(dialogs_.asked().empty());
    EXPECT_EQ(form_->ComboBox3->currentText(), "9100- Miracle Cure");

    selectSlot(10180);
    manager_->Button2Click();
    EXPECT_EQ(form_->CurrentItemFile, file);
    EXPECT_EQ(form_->ComboBox3->currentText(), "4100- Fireball Scroll");
    EXPECT_EQ(form_->ComboBox1->currentText(), "Consumable");  // the scroll shows as consumable
    EXPECT_FALSE(manager_->isVisible());

    // Loading closed the manager, so it is opened again, which also rebuilds its rows.
    form_->EditItems1Click();
    selectSlot(10180);
    // Cancel must leave the file on disk; the same click with Ok then removes it.
    dialogs_.answer(platform::MsgResult::Cancel);
    manager_->Button3Click();
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(dialogs_.last()->text,
              "Delete item at this slot?\n\rYou may need to reset containers and schematics references.");
    dialogs_.answer(platform::MsgResult::Ok);
    manager_->Button3Click();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(row(10180), "010180- [NEW]");  // listed again from the folder: a free slot

    // A free slot has nothing to delete and asks nothing.
    dialogs_.clear();
    manager_->Button3Click();
    EXPECT_TRUE(dialogs_.asked().empty());
}

// The manager's rows keep their files beside their text, as the armor and weapon lists do: a
// name holding "<" and another slot's file name, or a folder named like a slot file, moves
// nothing onto another file.
TEST_F(ItemAtelier, ManagerRowsActOnTheirOwnFilesOnly)
{
    // The row text puts the file name in angle brackets. Cutting the name out at the last "<"
    // would give "010182 - victim.pro", the file of the next slot.
    fs::path mine = project_ / "Items" / "010181 - x<010182 - victim.pro";
    fs::path victim = project_ / "Items" / "010182 - victim.pro";
    testsupport::writeFile(mine, atelier::makeItemTemplate(3));
    testsupport::writeFile(victim, atelier::makeItemTemplate(2));
    fs::create_directories(project_ / "Items" / "010183 - Folder.pro");
    form_->EditItems1Click();
    EXPECT_EQ(row(10183), "010183- [NEW]");  // a folder is no slot file

    selectSlot(10181);
    manager_->Button2Click();
    EXPECT_EQ(form_->CurrentItemFile, mine);

    form_->EditItems1Click();
    selectSlot(10181);
    dialogs_.answer(platform::MsgResult::Ok);
    manager_->Button3Click();
    EXPECT_FALSE(fs::exists(mine));
    // Both the load and the delete went to the selected row's own file, so the neighbour is still
    // there byte for byte.
    EXPECT_EQ(platform::readFile(victim), atelier::makeItemTemplate(2));
    EXPECT_TRUE(fs::is_directory(project_ / "Items" / "010183 - Folder.pro"));
}

TEST_F(ItemAtelier, RawSaveAfterATemplateWritesIntoThatTemplate)
{
    form_->TemplateClick(0);
    fs::path junk = project_ / "Template" / "Generic Junk.pro";
    ASSERT_EQ(form_->CurrentItemFile, junk);
    EXPECT_EQ(form_->ComboBox1->currentText(), "Generic");
    EXPECT_TRUE(form_->checkBox("Lamp/Torch ")->isEnabled());
    form_->edit("Worth :")->setText("321");
    // Raw Save writes to the file the item was read from, without a slot or an overwrite question.
    form_->RawSave1Click();
    EXPECT_EQ(dialogs_.last()->caption, "Saved");
    atelier::ItemProtoRead saved = atelier::ReadItemProto(junk);
    EXPECT_EQ(saved.record.worth, 321);
    // Only a save through the manager assigns a new number; Raw Save keeps the one that was read.
    EXPECT_EQ(saved.record.protoNumber, 9020u);  // the number stays
}

TEST_F(ItemAtelier, LightBoxesExcludeEachOtherAndNeedTheLamp)
{
    form_->TemplateClick(0);  // generic
    QCheckBox* yellow = form_->checkBox("Yellow Light");
    QCheckBox* white = form_->checkBox("White Light");
    // The label ends with a space, which is part of the text the lookup compares.
    QCheckBox* lamp = form_->checkBox("Lamp/Torch ");
    // Choosing a colour also checks the lamp, as a colour needs a lamp to belong to.
    yellow->click();
    EXPECT_TRUE(lamp->isChecked());
    white->click();
    EXPECT_FALSE(yellow->isChecked());
    EXPECT_TRUE(white->isChecked());
    // Switching the lamp off clears the colour too; the next click on white brings both back.
    lamp->click();
    EXPECT_FALSE(white->isChecked());
    white->click();

    form_->ComboBox1->setCurrentIndex(0);
    form_->ComboBox1Change(0);
    // Changing the type to consumable only disables the boxes. Their state stays in the record,
    // and the checks after the save find it in the file.
    EXPECT_FALSE(white->isEnabled());
    EXPECT_TRUE(white->isChecked());  // kept and saved

    form_->RawSave1Click();
    atelier::ItemProtoRead saved = atelier::ReadItemProto(project_ / "Template" / "Generic Junk.pro");
    EXPECT_EQ(saved.record.objectType, 9u);
    // The mask 0x1C covers three light bits, 0x04, 0x08 and 0x10. Only 0x08 may be set, so no
    // earlier colour was left behind.
    EXPECT_EQ(saved.record.itemFlagsB & 0x1C, 0x08);
    EXPECT_EQ(saved.record.lightFlags & 1, 1);
}

TEST_F(ItemAtelier, NumberBoxesNormaliseAndCraftTypeStaysInRange)
{
    QLineEdit* weight = form_->edit("Weight :");
    QFocusEvent focus(QEvent::FocusIn);
    // The event is sent straight to the box, so the hint appears without the window having to be
    // shown or active.
    QApplication::sendEvent(weight, &focus);
    EXPECT_EQ(form_->StatusBar1->text(), "hint 46");
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(form_->checkBox("No NPC Pickup"), &enter);
    EXPECT_EQ(form_->StatusBar1->text(), "hint 37");
    weight->setText("12");
    // After setText the cursor stands at the end, where an ordinary minus would give "12-". The
    // form puts the sign in front instead, and a second press changes nothing.
    QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, "-");
    QApplication::sendEvent(weight, &minus);
    EXPECT_EQ(weight->text(), "-12");
    QApplication::sendEvent(weight, &minus);
    EXPECT_EQ(weight->text(), "-12");
    EXPECT_EQ(form_->ItemEditRecord.weight, -12);

    QLineEdit* hp = form_->edit("Hit Points :");
    hp->setText("40");
    QApplication::sendEvent(hp, &minus);
    EXPECT_EQ(hp->text(), "40");  // no sign for hit points

    // A craft type out of range falls back to 0, in the box as well as in the record.
    form_->edit("Craft Type :")->setText("9");
    EXPECT_EQ(form_->edit("Craft Type :")->text(), "0");
    EXPECT_EQ(form_->ItemEditRecord.craftType, 0);
    // The number does not fit into 32 bits, so the box returns to the last accepted value, the
    // template's 250. An emptied box, in contrast, becomes 0.
    form_->edit("Worth :")->setText("99999999999");
    EXPECT_EQ(form_->edit("Worth :")->text(), "250");
    form_->edit("Worth :")->setText("");
    EXPECT_EQ(form_->edit("Worth :")->text(), "0");
}

TEST_F(ItemAtelier, NameLoadFindsTheGamePrototypeOrRefusesNonItems)
{
    form_->ComboBox3->setEditText("8500- Armor thing");
    form_->Button1Click();
    EXPECT_EQ(dialogs_.last()->text, "This prototype is not an item.");
    EXPECT_EQ(dialogs_.last()->caption, "Wrong Type");

    // The number in the name box is the description's, and the prototype's is 20 higher: 9200
    // leads to file 009220, just as the Junk template pairs description 9000 with number 9020.
    fs::path gameProto = game_.root / "data" / "proto" / "009220 - Lamp.pro";
    testsupport::writeFile(gameProto, atelier::makeItemTemplate(2));
    dialogs_.clear();
    form_->ComboBox3->setEditText("9200- Lamp");
    form_->Button1Click();
    EXPECT_TRUE(dialogs_.asked().empty());
    EXPECT_EQ(form_->CurrentItemFile, gameProto);

    // Saving it into a slot copies the game prototype with the slot's number.
    form_->EditItems1Click();
    selectSlot(10200);
    // The game's file serves only as the source of the copy; the slot gets its own number, and the
    // original is compared byte for byte below.
    manager_->Button1Click();
    atelier::ItemProtoRead saved = atelier::ReadItemProto(project_ / "Items" / "010200 - Food.pro");
    EXPECT_EQ(saved.record.protoNumber, 10200u);
    EXPECT_EQ(saved.record.lightFlags & 1, 1);
    EXPECT_EQ(platform::readFile(gameProto), atelier::makeItemTemplate(2));
}

TEST_F(ItemAtelier, ADamagedPrototypeIsRefusedAndTheItemShownIsKept)
{
    fs::path bad = dir_ / "bad.pro";
    Bytes damaged = atelier::makeItemTemplate(0);
    // The template's scripts array runs from 0x165 to 0x32D, so 0x200 bytes end inside it.
    damaged.resize(0x200);
    testsupport::writeFile(bad, damaged);
    fs::path before = form_->CurrentItemFile;
    dialogs_.answerFile(QString::fromStdString(bad.string()));
    form_->RawOpen1Click();
    // The first box asked is the file dialog and the last is the refusal, so both ends of the
    // exchange are checked.
    EXPECT_EQ(dialogs_.asked()[0].text, "Load Consumables (food - scroll)");
    EXPECT_EQ(dialogs_.last()->caption, "Wrong Type");
    // The file has to be read completely before the form takes over its path; otherwise the next
    // Raw Save would write the old item into the damaged file.
    EXPECT_EQ(form_->CurrentItemFile, before);
    EXPECT_EQ(form_->windowTitle(), "Item Atelier - Generic Miracle Cure.pro");
    EXPECT_EQ(platform::readFile(bad), damaged);
}

TEST_F(ItemAtelier, NothingIsSavedBeforeAPrototypeWasRead)
{
    // Without templates the first activation finds nothing to load, which leaves the new form
    // without an item.
    fs::remove_all(project_ / "Template");
    TForm18 fresh;
    // The manager saves whatever form this global points to, so it now works on the empty form
    // even though the older one still holds an item.
    Form18 = &fresh;
    fresh.FormActivate();
    EXPECT_FALSE(fresh.ItemLoaded);
    form_->EditItems1Click();
    selectSlot(10165);
    manager_->Button1Click();
    EXPECT_EQ(dialogs_.last()->caption, "Saving");
    EXPECT_FALSE(fs::exists(project_ / "Items" / "010165 - Food.pro"));
    EXPECT_EQ(row(10165), "010165- [NEW]");

    // A used slot: refused at once, before the overwrite question.
    testsupport::writeFile(project_ / "Items" / "010166 - Food.pro", std::string("kept"));
    form_->EditItems1Click();
    selectSlot(10166);
    dialogs_.clear();
    manager_->Button1Click();
    ASSERT_EQ(dialogs_.asked().size(), 1u);
    EXPECT_EQ(dialogs_.last()->caption, "Saving");
    EXPECT_EQ(platform::readFileText(project_ / "Items" / "010166 - Food.pro"), "kept");
    // The local form is destroyed at the end of the test, so the global must point back to the
    // fixture's form before that.
    Form18 = form_.get();
}

TEST_F(ItemAtelier, AMissingSpellListIsReportedAndTheProgressCloses)
{
    fs::remove(project_ / "Conf" / "SpellList.mes");
    form_->TemplateClick(3);
    ASSERT_NE(dialogs_.last(), nullptr);
    EXPECT_EQ(dialogs_.last()->caption, "Missing File");
    // The display must close on the error path as well, or it would stay open after the message.
    EXPECT_FALSE(progress_.open);
    // Without the spell list only the "NONE" row remains, and the rest of the item is still shown.
    EXPECT_EQ(form_->SpellBoxes[0]->count(), 1);
    EXPECT_EQ(form_->ComboBox3->currentText(), "4100- Fireball Scroll");
}

TEST_F(ItemAtelier, ClosingTheAtelierClosesTheManager)
{
    form_->show();
    form_->EditItems1Click();
    ASSERT_TRUE(manager_->isVisible());
    form_->Quit1Click();
    EXPECT_FALSE(manager_->isVisible());
}

TEST_F(ItemAtelier, ScriptsButtonShowsTheEntriesReadAndItsEditsAreSaved)
{
    TForm7 scripts;
    // The scripts window is local to this test; the global has to be set before the button is used
    // and cleared before the window goes out of scope.
    Form7 = &scripts;
    atelier::ItemScripts entries{};
    entries[1].script = 4321;  // "Use"
    entries[1].counters = {1, 2, 3, 4};
    Bytes proto = atelier::makeItemTemplate(1);
    // The template already has the full array, so the fields can be written into it directly. Its
    // own record is written back, which leaves the scripts as the only difference.
    atelier::putItemFields(proto, atelier::ReadItemProto(project_ / "Template" / "Generic Miracle Cure.pro").record, entries);
    fs::path file = project_ / "Items" / "010190 - Food.pro";
    testsupport::writeFile(file, proto);
    form_->EditItems1Click();
    selectSlot(10190);
    manager_->Button2Click();
    form_->Button2Click();
    EXPECT_TRUE(scripts.isVisible());
    // The boxes count from 1 and the entries from 0, so box 2 shows entry 1 and box 25 edits entry
    // 24.
    EXPECT_EQ(scripts.edit(2)->text(), "4321");
    EXPECT_EQ(scripts.edit(1)->text(), "0");

    scripts.edit(25)->setText("30500");  // "WieldOn"
    form_->RawSave1Click();
    atelier::ItemProtoRead saved = atelier::ReadItemProto(file);
    EXPECT_EQ(saved.scripts[24].script, 30500u);
    // The edit of one box leaves the other entries whole, including the counters of entry 1.
    EXPECT_EQ(saved.scripts[1], entries[1]);
    Form7 = nullptr;
}

TEST_F(ItemAtelier, ASlotThatCannotBeDeletedIsReportedAndKeepsItsRow)
{
    // A folder that took the listed file's place cannot be removed as a file.
    fs::path blocker = project_ / "Items" / "010181 - Food.pro";
    testsupport::writeFile(blocker, atelier::makeItemTemplate(3));
    // The list is filled while the path is still a file; the folder takes its place only
    // afterwards, so the row refers to something that has changed since.
    form_->EditItems1Click();
    selectSlot(10181);
    fs::remove(blocker);
    // The folder is given content, so that it could not be removed as an empty folder either.
    testsupport::writeFile(blocker / "inside.txt", std::string("x"));
    QString before = row(10181);
    dialogs_.answer(platform::MsgResult::Ok);
    manager_->Button3Click();
    EXPECT_EQ(dialogs_.last()->caption, "Iem Manager");
    EXPECT_TRUE(fs::exists(blocker / "inside.txt"));
    EXPECT_EQ(row(10181), before);
}

// A box asked while the item manager (a stay-on-top list) is the active window is owned by
// the manager, so the window manager stacks it above the list: Load of a damaged item gives its
// "Wrong Type" box in front of the manager, not behind it.
TEST_F(ItemAtelier, LoadOfADamagedItemAsksInABoxOwnedByTheManager)
{
    Bytes damaged = atelier::makeItemTemplate(0);
    damaged.resize(0x200);
    testsupport::writeFile(project_ / "Items" / "010200 - Broken.pro", damaged);
    // The atelier is shown too, so there is another window that could wrongly own the box.
    form_->show();
    form_->EditItems1Click();
    ASSERT_TRUE(manager_->isVisible());
    ASSERT_TRUE(manager_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    selectSlot(10200);
    QApplication::setActiveWindow(manager_.get());
    // A scripted answer opens no window, so the real boxes are needed to look at their parent.
    platform::setDialogs(nullptr);  // the program's own boxes, not a script
    testsupport::BoxCatcher catcher;
    // The button itself is clicked instead of calling the handler, so its connection is part of
    // the test.
    manager_->Button2->click();
    ASSERT_TRUE(catcher.shown().seen);
    EXPECT_EQ(catcher.shown().title, "Wrong Type");
    EXPECT_EQ(catcher.shown().parent, manager_.get()) << "the box is owned by another window than the manager";
    EXPECT_TRUE(catcher.shown().staysOnTop());
    EXPECT_EQ(platform::readFile(project_ / "Items" / "010200 - Broken.pro"), damaged);
}

// The item's names and descriptions are numbers of message-file entries, chosen from their lists:
// letters typed into those boxes, of any script, change nothing, and Raw Save writes the prototype
// byte for byte as it was.
TEST_F(ItemAtelier, LettersTypedIntoTheNameListsChangeNothingInThePrototype)
{
    form_->TemplateClick(0);
    const fs::path junk = project_ / "Template" / "Generic Junk.pro";
    const platform::Bytes before = platform::readFile(junk);
    for (QComboBox* box : {form_->ComboBox2, form_->ComboBox3, form_->ComboBox4, form_->ComboBox5}) {
        const QString shown = box->currentText();
        // The letters take two, two and three bytes in UTF-8. They are typed into the line edit as
        // a user would do it, not set as text, so the box's input check sees them.
        protofix::typeText(box->lineEdit(), QString::fromUtf8("\xD0\xB4\xC3\xA9\xE4\xB8\xAD"));
        EXPECT_EQ(box->currentText(), shown);
    }
    // The menu action is triggered here, which covers its connection to the save.
    form_->RawSave1->trigger();
    EXPECT_EQ(dialogs_.last()->caption, "Saved");
    EXPECT_EQ(platform::readFile(junk), before);
}
