// The slot lists and art lists of the object ateliers with odd names: a slot file's name made from
// game text goes through the platform's game-text rule (never a second, garbled name; never the
// deletion of the file just written, whatever the letter case); a name read from disk is kept as
// its bytes from the listing to the file call and shown through the file-name decoding; "Id :"
// takes the slot's number only once the slot holds the copy; a Delete lists the slot again from
// the folder, and whether a Save asks comes from the files.
#include <gtest/gtest.h>

#include <fstream>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>

#include "atelier/art/core/GraphicScheme.h"
#include "atelier/objects/core/ProtoTemplates.h"
#include "atelier/objects/core/WeaponTemplates.h"
#include "platform/Text.h"
#include "tests/atelier/objects/ateliers_project.h"
#include "tests/support/OddNames.h"

namespace fs = std::filesystem;
using platform::Bytes;

namespace {

constexpr std::size_t kWeight = 0x33C;

// Writes a file under exactly the name given, its bytes as they are ("\\" a letter of the name).
void writeRaw(const fs::path& file, const Bytes& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << file;
}

// An armor or a weapon atelier with its lists, folder and a slot of its range.
struct Kind {
    const char* label;
    ObjectAtelier* atelier;
    SlotListForm* saveList;
    SlotListForm* editList;
    const char* folder;
    int first;  // the first slot of the range
    int slot;   // the slot the test saves into
    Bytes (*make)(std::size_t);
};

class OddSlotNames : public ateliers::Project {
protected:
    void SetUp() override
    {
        ateliers::Project::SetUp();
        createAll();
    }

    std::vector<Kind> kinds() const
    {
        return {{"armor", Form1, Form11, Form12, "Armors", 8313, 8318, atelier::makeArmorTemplate},
                {"weapon", FormWeapon1, FormWeapon11, FormWeapon12, "Weapons", 6199, 6250, atelier::makeWeaponTemplate}};
    }

    // The internal names the tests choose from, written into "Conf\oname.mes" as game text.
    void writeInternalNames(const testsupport::MesEntries& extra)
    {
        testsupport::MesEntries internal;
        for (int i = 0; i < 13; ++i) internal.push_back({2100 + i, "Armor " + std::to_string(i)});
        for (int i = 0; i < 13; ++i) internal.push_back({2000 + i, "Weapon " + std::to_string(i)});
        internal.insert(internal.end(), extra.begin(), extra.end());
        testsupport::writeMesFile(project_ / "Conf" / "oname.mes", internal);
    }

    static void emptyFolder(const fs::path& folder)
    {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    // Yes to "Changes Not Saved" when the atelier will ask it before opening another file.
    void dropChanges(ObjectAtelier* a)
    {
        if (a->hasUnsavedChanges()) dialogs_.answer(platform::MsgResult::Yes);
    }

    // Opens the slot's file through the edit list ("Edit Armors ...", the row, "Load").
    void openFromEditList(const Kind& k, int slot)
    {
        dropChanges(k.atelier);
        k.atelier->OpenWeapon1->trigger();
        ASSERT_TRUE(pickSlot(k.editList->ListBox1, slot));
        k.editList->LoadClick();
    }

    // Chooses the internal-name row that starts with `number` as a user does.
    static void chooseInternal(const Kind& k, int number)
    {
        QComboBox* box = k.atelier->ComboBox1;
        int row = -1;
        for (int i = 0; i < box->count(); ++i)
            if (box->itemText(i).startsWith(QString::number(number) + "-")) row = i;
        ASSERT_GE(row, 0);
        box->setCurrentIndex(row);
        emit box->activated(row);
    }

    // "Save Armor ..." (Ctrl+S), the slot's row, "Save Armor", OK.
    void saveIntoSlot(const Kind& k, int slot, bool asked = true)
    {
        k.atelier->SaveWeapon1->trigger();
        pickRow(k.saveList->ListBox1, slot, k.first);
        if (asked) dialogs_.answer(platform::MsgResult::Ok);
        k.saveList->SaveClick();
    }

    static std::string slotName(int slot, const std::string& name)
    {
        return "00" + std::to_string(slot) + " - " + name + ".pro";
    }
};

} // namespace

// Every name of the table that the game's code page holds, chosen as the internal name and saved
// into a slot that holds another file: the slot then holds the one file named from it (its letters
// as the file system writes them), or, for a name that cannot be a file name there, the save is
// refused before anything is copied and the slot keeps its file.
TEST_F(OddSlotNames, ASlotFileIsNamedFromTheInternalNameOrTheSaveIsRefused)
{
    testsupport::MesEntries extra;
    int number = 5100;
    for (const auto& n : testsupport::oddNames())
        if (n.inCodePage) extra.push_back({number++, platform::toCp1252(QString::fromStdString(n.text))});
    writeInternalNames(extra);

    for (const Kind& k : kinds()) {
        number = 5100;
        for (const auto& n : testsupport::oddNames()) {
            if (!n.inCodePage) continue;
            SCOPED_TRACE(std::string(k.label) + ", " + n.label);
            const fs::path folder = project_ / k.folder;
            emptyFolder(folder);
            const Bytes old = k.make(1);
            testsupport::writeFile(folder / slotName(k.slot, "Old Rags"), old);
            openFromEditList(k, k.slot);
            chooseInternal(k, number++);
            k.atelier->edit("Weight :")->setText("123");
            const QString idBefore = k.atelier->EditId->text();

            const std::string expected = slotName(k.slot, n.text);
            const bool fileName = platform::isPlainName(expected) && expected.size() <= 255;
            dialogs_.clear();
            saveIntoSlot(k, k.slot, fileName);
            if (fileName) {
                ASSERT_EQ(filesIn(folder), std::vector<std::string>{expected});
                EXPECT_EQ(platform::getU32(platform::readFile(folder / expected), kWeight, "weight"), 123u);
                EXPECT_EQ(k.atelier->EditId->text(), QString::number(k.slot));
            } else {
                ASSERT_NE(dialogs_.last(), nullptr);
                EXPECT_EQ(dialogs_.last()->caption, "Saving");
                EXPECT_EQ(filesIn(folder), std::vector<std::string>{slotName(k.slot, "Old Rags")});
                EXPECT_EQ(platform::readFile(folder / slotName(k.slot, "Old Rags")), old);
                EXPECT_EQ(k.atelier->EditId->text(), idBefore);
            }
        }
    }
}

// A name that differs only in letter case names the same file (the file lookup ignores case):
// the second save writes into it and the slot keeps that one file, not none.
TEST_F(OddSlotNames, ACaseOnlyRenameKeepsTheSlotsFile)
{
    writeInternalNames({{5102, testsupport::caseOnlyLower()}, {5103, testsupport::caseOnlyUpper()}});
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.label);
        const fs::path folder = project_ / k.folder;
        emptyFolder(folder);
        testsupport::writeFile(folder / slotName(k.slot, "Old Rags"), k.make(1));
        openFromEditList(k, k.slot);
        chooseInternal(k, 5102);
        saveIntoSlot(k, k.slot);
        const std::string lower = slotName(k.slot, testsupport::caseOnlyLower());
        ASSERT_EQ(filesIn(folder), std::vector<std::string>{lower});

        chooseInternal(k, 5103);
        k.atelier->edit("Weight :")->setText("777");
        saveIntoSlot(k, k.slot);
        ASSERT_EQ(filesIn(folder), std::vector<std::string>{lower});
        EXPECT_EQ(platform::getU32(platform::readFile(folder / lower), kWeight, "weight"), 777u);
    }
}

// "Id :" takes the slot's number only once the slot holds the copy: a save refused for its name,
// or one whose copy fails, leaves it, and the next "Raw Save" writes the number it showed.
TEST_F(OddSlotNames, ARefusedOrFailedSlotSaveLeavesTheIdAsItWas)
{
    writeInternalNames({{5300, std::string(300, 'n')}, {5301, "Broad"}});
    const fs::path plate = project_ / "Template" / "Generic BronzePlate.pro";
    struct Case {
        const char* what;
        int internal;
        bool blockCopy;  // a folder stands where the copy would go
    };
    for (const Case& c : {Case{"name too long", 5300, false}, Case{"copy fails", 5301, true}}) {
        SCOPED_TRACE(c.what);
        Form1->TemplateActions[4]->trigger();  // "Plate"
        ASSERT_EQ(Form1->CurrentArmorFile, plate);
        ASSERT_EQ(Form1->EditId->text(), "8024");
        chooseInternal(kinds()[0], c.internal);
        if (c.blockCopy) fs::create_directories(project_ / "Armors" / "008320 - Broad.pro");
        dialogs_.clear();
        saveIntoSlot(kinds()[0], 8320, c.blockCopy);
        ASSERT_NE(dialogs_.last(), nullptr);
        EXPECT_EQ(dialogs_.last()->caption, "Saving");
        EXPECT_EQ(Form1->EditId->text(), "8024");
        EXPECT_EQ(Form1->CurrentArmorFile, plate);
        Form1->RawSave1->trigger();
        EXPECT_EQ(platform::getU32(platform::readFile(plate), 0x24, "number"), 8024u);
    }
}

// Files named by every name of the table (those the disk can hold), by a name that is no UTF-8,
// in the slots of each list: each row shows the name through the file-name decoding, "Load" opens
// exactly that file and "Delete" deletes exactly it, whatever "<", "\" or letters it holds.
TEST_F(OddSlotNames, RowsShowLoadAndDeleteTheFilesByTheirOwnNames)
{
    std::vector<std::string> names{testsupport::nonUtf8FileName()};
    for (const auto& n : testsupport::oddNames())
        if (n.text.find('/') == std::string::npos && n.text.size() < 200) names.push_back(n.text);
    const fs::path armors = project_ / "Armors", items = project_ / "Items", schematics = project_ / "Schematics";
    for (const std::string& name : names) {
        SCOPED_TRACE(platform::fileNameForDisplay(name).toStdString());
        const QString shown = platform::fileNameForDisplay(name);
        for (const fs::path& f : {armors, items, schematics}) emptyFolder(f);

        // Armor: "Edit Armors ..." row, Load, Delete; the neighbouring slot is left alone.
        const std::string armorName = slotName(8330, name);
        writeRaw(armors / armorName, atelier::makeArmorTemplate(2));
        testsupport::writeFile(armors / slotName(8331, "Other"), atelier::makeArmorTemplate(3));
        Form1->OpenWeapon1->trigger();
        ASSERT_TRUE(pickSlot(Form12->ListBox1, 8330));
        EXPECT_TRUE(Form12->ListBox1->currentItem()->text().endsWith("<008330 - " + shown + ".pro>"))
            << Form12->ListBox1->currentItem()->text().toStdString();
        Form12->LoadClick();
        EXPECT_EQ(Form1->CurrentArmorFile, armors / armorName) << (dialogs_.last() ? dialogs_.last()->text.toStdString() : "");
        EXPECT_TRUE(Form1->ArmorLoaded);
        Form1->OpenWeapon1->trigger();
        ASSERT_TRUE(pickSlot(Form12->ListBox1, 8330));
        dialogs_.answer(platform::MsgResult::Yes);
        Form12->DeleteClick();
        EXPECT_EQ(filesIn(armors), std::vector<std::string>{slotName(8331, "Other")});

        // Item manager.
        const std::string itemName = "010170 - " + name + ".pro";
        Bytes item = atelier::makeItemTemplate(0);
        platform::putU32(item, 0x24, 10170, "number");
        writeRaw(items / itemName, item);
        Form18->EditItems1Click();
        pickRow(FormPotionManager->ListBox1, 10170, 10165);
        EXPECT_TRUE(FormPotionManager->ListBox1->currentItem()->text().endsWith("<010170 - " + shown + ".pro>"));
        FormPotionManager->Button2Click();
        EXPECT_EQ(Form18->CurrentItemFile, items / itemName);
        Form18->EditItems1Click();
        pickRow(FormPotionManager->ListBox1, 10170, 10165);
        dialogs_.answer(platform::MsgResult::Ok);
        FormPotionManager->Button3Click();
        EXPECT_TRUE(filesIn(items).empty());

        // Schematic slot list.
        const std::string schematicName = "014150 - " + name + ".pro";
        atelier::SchematicRecord r = SchematicEditRecord;
        r.protoNumber = 14150;
        r.worth = 4321;
        Bytes schematic = platform::readFile(project_ / "Template" / "Generic Schematic.pro");
        atelier::WriteSchematicProtoBytes(r, schematic);
        writeRaw(schematics / schematicName, schematic);
        Form17->EditSchematics1Click();
        pickRow(Form19->ListBox1, 14150, 14150);
        EXPECT_TRUE(Form19->ListBox1->currentItem()->text().endsWith("<014150 - " + shown + ".pro>"));
        Form19->Button2Click();
        EXPECT_EQ(Form17->windowTitle(), "Schematic Atelier - 014150 - " + shown + ".pro");
        EXPECT_EQ(Form17->Edit3->text(), "4321");
        Form17->EditSchematics1Click();
        pickRow(Form19->ListBox1, 14150, 14150);
        dialogs_.answer(platform::MsgResult::Yes);
        Form19->Button3Click();
        EXPECT_TRUE(filesIn(schematics).empty());
    }
}

// A save into a slot whose file has a name that is no UTF-8 replaces that file: the slot holds the
// one file named from the internal name.
TEST_F(OddSlotNames, ASaveReplacesASlotFileWhoseNameIsNoText)
{
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.label);
        const fs::path folder = project_ / k.folder;
        emptyFolder(folder);
        writeRaw(folder / slotName(k.slot, testsupport::nonUtf8FileName()), k.make(1));
        openFromEditList(k, k.slot);
        chooseInternal(k, k.folder == std::string("Armors") ? 2101 : 2001);
        saveIntoSlot(k, k.slot);
        EXPECT_EQ(filesIn(folder), std::vector<std::string>{slotName(k.slot, k.folder == std::string("Armors")
                                                                                    ? "Armor 1"
                                                                                    : "Weapon 1")});
    }
}

// The art lists show each scheme's file name through the file-name decoding and a choice reads
// the very file listed.
TEST_F(OddSlotNames, ArtListsShowAndOpenSchemesByTheirOwnNames)
{
    std::vector<std::string> names{testsupport::nonUtf8FileName()};
    for (const auto& n : testsupport::oddNames())
        if (n.text.find_first_of("/\\") == std::string::npos && n.text.size() < 200) names.push_back(n.text);
    int first = 100;
    for (const std::string& name : names) {
        SCOPED_TRACE(platform::fileNameForDisplay(name).toStdString());
        const fs::path armorSchemes = project_ / "Conf" / "GraphicSchemes";
        const fs::path weaponSchemes = armorSchemes / "Weapon";
        fs::remove_all(armorSchemes);
        fs::create_directories(weaponSchemes);
        art::GraphicScheme s;
        s.name = "scheme";
        s.kind = 0;
        for (int i = 0; i < 10; ++i) s.words[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(first + i);
        ++first;
        const std::string file = "8000 " + name + ".gart";
        const std::string text = art::graphicSchemeText(s);
        writeRaw(armorSchemes / file, Bytes(text.begin(), text.end()));
        writeRaw(weaponSchemes / ("6000 " + name + ".gart"), Bytes(text.begin(), text.end()));

        dropChanges(Form1);
        Form1->TemplateActions[4]->trigger();  // "Plate": body armor, schemes of kinds 0..7
        ASSERT_EQ(Form1->ComboBox5->count(), 1);
        EXPECT_EQ(Form1->ComboBox5->itemText(0), "8000 " + platform::fileNameForDisplay(name) + ".gart");
        Form1->ComboBox5->setCurrentIndex(0);
        emit Form1->ComboBox5->activated(0);
        EXPECT_EQ(Form1->edit("ArtInv1 :")->text(), QString::number(s.words[0]));

        dropChanges(FormWeapon1);
        FormWeapon1->TemplateActions[1]->trigger();
        ASSERT_EQ(FormWeapon1->ComboBox5->count(), 1);
        EXPECT_EQ(FormWeapon1->ComboBox5->itemText(0), "6000 " + platform::fileNameForDisplay(name) + ".gart");
        FormWeapon1->ComboBox5->setCurrentIndex(0);
        emit FormWeapon1->ComboBox5->activated(0);
        EXPECT_EQ(FormWeapon1->WeaponRecordImage.proto.itemWord(atelier::item_r::ArtInv1), s.words[0]);
    }
}

// After Delete in a slot that holds two files the row lists the other file, "Load" opens it, and a
// Save asks before it overwrites the slot, in the item manager and in the schematic slot list.
TEST_F(OddSlotNames, ADeleteListsTheSlotAgainFromTheFolder)
{
    const fs::path items = project_ / "Items";
    auto item = [](std::uint32_t weight) {
        Bytes b = atelier::makeItemTemplate(0);
        platform::putU32(b, 0x24, 10170, "number");
        platform::putU32(b, 0x174 + 456, weight, "weight");
        return b;
    };
    testsupport::writeFile(items / "010170 - Food.pro", item(70));
    testsupport::writeFile(items / "010170 - Zed.pro", item(71));
    Form18->EditItems1Click();
    pickRow(FormPotionManager->ListBox1, 10170, 10165);
    EXPECT_TRUE(FormPotionManager->ListBox1->currentItem()->text().endsWith("<010170 - Zed.pro>"));
    FormPotionManager->Button2Click();
    EXPECT_EQ(Form18->edit("Weight :")->text(), "71");
    Form18->EditItems1Click();
    pickRow(FormPotionManager->ListBox1, 10170, 10165);
    dialogs_.answer(platform::MsgResult::Ok);
    FormPotionManager->Button3Click();
    EXPECT_TRUE(FormPotionManager->ListBox1->currentItem()->text().endsWith("<010170 - Food.pro>"));
    FormPotionManager->Button2Click();
    EXPECT_EQ(Form18->edit("Weight :")->text(), "70");
    Form18->EditItems1Click();
    pickRow(FormPotionManager->ListBox1, 10170, 10165);
    FormPotionManager->ListBox1->currentItem()->setText("010170- [NEW]");  // whatever the row says
    dialogs_.answer(platform::MsgResult::Cancel);
    FormPotionManager->Button1Click();
    EXPECT_EQ(dialogs_.last()->text, "Overwrite item at this slot?");
    EXPECT_EQ(platform::getU32(platform::readFile(items / "010170 - Food.pro"), 0x174 + 456, "weight"), 70u);

    const fs::path schematics = project_ / "Schematics";
    atelier::SchematicRecord r = SchematicEditRecord;
    r.protoNumber = 14151;
    r.worth = 1;
    atelier::WriteSchematicProto(r, project_ / "Template" / "Generic Schematic.pro", schematics / "014151 - Alpha.pro");
    r.worth = 2;
    atelier::WriteSchematicProto(r, project_ / "Template" / "Generic Schematic.pro", schematics / "014151 - Written.pro");
    Form17->EditSchematics1Click();
    pickRow(Form19->ListBox1, 14151, 14150);
    dialogs_.answer(platform::MsgResult::Yes);
    Form19->Button3Click();
    EXPECT_TRUE(Form19->ListBox1->currentItem()->text().endsWith("<014151 - Alpha.pro>"));
    Form19->Button2Click();
    EXPECT_EQ(Form17->Edit3->text(), "1");
    Form17->EditSchematics1Click();
    pickRow(Form19->ListBox1, 14151, 14150);
    Form19->ListBox1->currentItem()->setText("14151- [NEW]  ");
    dialogs_.answer(platform::MsgResult::No);
    Form19->Button1Click();
    EXPECT_EQ(dialogs_.last()->text, "Overwrite schematic at this slot?");
    EXPECT_EQ(filesIn(schematics), std::vector<std::string>{"014151 - Alpha.pro"});
}
