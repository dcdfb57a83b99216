// The weapon atelier driven through its handlers: first activation, load and save of weapon
// prototypes, the numeric boxes and flags, the art list and the "Load" button for game weapons.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStatusBar>

#include "atelier/art/core/GraphicScheme.h"
#include "atelier/objects/core/WeaponImage.h"
#include "platform/Bytes.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "tests/atelier/objects/proto_fixtures.h"
#include "tests/atelier/objects/subforms_project.h"

namespace fs = std::filesystem;
using platform::Bytes;

namespace {

using protofix::differences;

TEST(WeaponImageCore, AnArmorTypeOutsideTheItemsIsRefused)
{
    Bytes b = atelier::makeWeaponTemplate(1);
    // Only the type number is changed in an otherwise valid template, so the exception can have no
    // other cause. The weapon templates are of type 5.
    platform::putU32(b, atelier::kObjectTypeOffset, 2, "type");
    EXPECT_THROW(atelier::readWeaponImage(b), platform::FormatError);
}

// The flag bytes are built anew from the ticks and are not merged with the old bytes. The 0xA1 set
// here has bits 0x80, 0x20 and 0x01; after applying a single tick for "Boomerang" only its 0x40 is
// left, so bits without a box are dropped as well.
TEST(WeaponImageCore, FlagBytesAreRebuiltFromTheBoxesAlone)
{
    atelier::WeaponRecordImage image = atelier::readWeaponImage(atelier::makeWeaponTemplate(1));
    image.proto.setItemByte(atelier::item_r::KindFlags, 0xA1);  // 0x20 and 0x80 have no box
    // One entry for each flag, in the order of kWeaponFlags. The flag is found by its caption, so
    // the test does not depend on its place in that table.
    std::vector<bool> checked(atelier::kWeaponFlags.size(), false);
    for (std::size_t i = 0; i < checked.size(); ++i)
        if (std::string(atelier::kWeaponFlags[i].caption) == "Boomerang") checked[i] = true;
    atelier::applyWeaponFlags(image, checked);
    EXPECT_EQ(image.proto.itemByte(atelier::item_r::KindFlags), 0x40);
    EXPECT_EQ(image.proto.itemByte(atelier::item_r::FlagsA), 0);
}

// Adds started forms to the base fixture, so each test begins with the weapon atelier already
// showing its first template.
class WeaponAtelier : public subforms::Project {
protected:
    void SetUp() override
    {
        // The base SetUp must run first: it writes the templates and message files that
        // createForms needs.
        subforms::Project::SetUp();
        createForms();
    }
    // Writes a fresh copy of a weapon template and opens it as "Raw Open" does, with the answer to
    // the file dialog queued beforehand. A second call with the same name replaces the file on
    // disk.
    fs::path openCopy(std::size_t templateIndex, const char* name = "006199 - Test.pro")
    {
        fs::path file = project_ / "Weapons" / name;
        testsupport::writeFile(file, atelier::makeWeaponTemplate(templateIndex));
        dialogs_.answerFile(QString::fromStdString(file.string()));
        FormWeapon1->RawOpen1Click();
        return file;
    }
    // Writes a scheme whose ten art words are consecutive numbers from `first`, so any word found
    // later in a record tells which scheme and which position it came from: 305 is word 5 of the
    // scheme starting at 300.
    void scheme(const char* name, int kind, int first)
    {
        art::GraphicScheme s;
        s.name = name;
        s.kind = static_cast<std::uint16_t>(kind);
        for (int i = 0; i < 10; ++i) s.words[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(first + i);
        testsupport::writeFile(project_ / "Conf" / "GraphicSchemes" / "Weapon" / name, art::graphicSchemeText(s));
    }
};

TEST_F(WeaponAtelier, FirstActivationShowsTheSwordTemplate)
{
    TFormWeapon1& f = *FormWeapon1;
    EXPECT_TRUE(f.windowTitle().startsWith("Weapon Atelier - '"));
    EXPECT_TRUE(f.windowTitle().contains("Generic Sword.pro"));
    EXPECT_TRUE(f.WeaponLoaded);
    EXPECT_TRUE(f.RawOpen1->isEnabled());
    EXPECT_TRUE(f.RawSave1->isEnabled());
    EXPECT_TRUE(f.ComboBox1->isEnabled());
    // "Id :" shows the prototype number 6021, while the list beside it shows the message number
    // 6001 with its caption. The two numbers belong to the same sword.
    EXPECT_EQ(f.EditId->text(), "6021");
    EXPECT_EQ(f.edit("Weight :")->text(), "60");
    EXPECT_EQ(f.edit("Speed :")->text(), "10");
    EXPECT_EQ(f.ComboBox2->currentText(), "6001- Sword");
    EXPECT_TRUE(f.checkBox("Loud")->isChecked());
    EXPECT_TRUE(f.checkBox("Identified")->isChecked());
    // The templates are of object type 5: these two stay disabled from now on.
    EXPECT_FALSE(f.checkBox("Can Use Box")->isEnabled());
    EXPECT_FALSE(f.checkBox("Need Target")->isEnabled());
}

TEST_F(WeaponAtelier, ALoadAndSaveWithoutEditsKeepsTheFileAndOneEditChangesOnlyItsBytes)
{
    fs::path file = openCopy(6);
    // The bytes are kept from before the first save, to show that reading and writing without an
    // edit gives back the identical file.
    Bytes before = platform::readFile(file);
    FormWeapon1->RawSave1->trigger();
    EXPECT_EQ(platform::readFile(file), before);

    FormWeapon1->edit("Speed :")->setText("1234");
    FormWeapon1->edit("Mag CM% :")->setText("-5");
    FormWeapon1->Save1Click();
    // Values are little-endian. 1234 is 0x04D2, so only the two low bytes of "Speed :" at 0x421
    // change and the high ones stay 0. -5 is 0xFFFFFFFB, which changes all four bytes of "Mag CM%
    // :" at 0x459.
    std::vector<std::size_t> expected = {0x421, 0x422, 0x459, 0x45A, 0x45B, 0x45C};
    EXPECT_EQ(differences(before, platform::readFile(file)), expected);
}

TEST_F(WeaponAtelier, BoxesKeepTheirDigitLimitsAndMinusKeys)
{
    QLineEdit* usage = FormWeapon1->edit("Ammo Usage :");
    usage->setText("12");
    // The box takes two digits at most, so a third one typed after "12" is dropped.
    QKeyEvent three(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, "3");
    QApplication::sendEvent(usage, &three);
    EXPECT_EQ(usage->text(), "12");

    QLineEdit* magSpeed = FormWeapon1->edit("Mag Speed :");
    magSpeed->setText("7");
    QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, "-");
    QApplication::sendEvent(magSpeed, &minus);
    // The first minus turns 7 into -7 and the second changes nothing. The record already holds -7
    // at this point, without a save.
    QApplication::sendEvent(magSpeed, &minus);
    EXPECT_EQ(magSpeed->text(), "-7");
    EXPECT_EQ(FormWeapon1->WeaponRecordImage.kind.intAt(1), -7);

    // Here the box itself is corrected: a value it does not accept is replaced by "0" in the text,
    // unlike the damage boxes, which keep the typed text and store 0.
    FormWeapon1->edit("Craft Type :")->setText("9");
    EXPECT_EQ(FormWeapon1->edit("Craft Type :")->text(), "0");
}

TEST_F(WeaponAtelier, TickedWeaponFlagsAreSaved)
{
    fs::path file = openCopy(1);
    FormWeapon1->checkBox("Loud")->setChecked(false);
    FormWeapon1->checkBox("Boomerang")->setChecked(true);
    FormWeapon1->checkBox("White Light")->setChecked(true);
    // setChecked does not send the clicked signal, so the handler is called by hand. The two light
    // flags are the last two entries of kWeaponFlags.
    FormWeapon1->FlagClick(static_cast<int>(atelier::kWeaponFlags.size()) - 2);
    FormWeapon1->checkBox("Blue Light")->setChecked(true);
    // The lights exclude each other and the latest click wins, so ticking "Blue Light" after
    // "White Light" clears the white one.
    FormWeapon1->FlagClick(static_cast<int>(atelier::kWeaponFlags.size()) - 1);
    EXPECT_FALSE(FormWeapon1->checkBox("White Light")->isChecked());
    FormWeapon1->Save1Click();
    Bytes bytes = platform::readFile(file);
    // Only the 0x40 of "Boomerang" is left, since the tick of "Loud" was removed. The other byte
    // holds the bit of the blue light alone.
    EXPECT_EQ(bytes[atelier::kItemOffset + atelier::item_r::KindFlags], 0x40);
    EXPECT_EQ(bytes[atelier::kItemOffset + atelier::item_r::FlagsB], 0x10);
}

TEST_F(WeaponAtelier, TheArtListTakesEverySchemeOfTheNumberRangesAndAChoiceSetsTheArtWords)
{
    scheme("6001 - Sword.gart", 3, 100);
    scheme("6001 - Sword2.gart", 9, 200);
    scheme("350 - Bow.gart", 12, 300);
    scheme("7000 - Other.gart", 0, 400);
    scheme("299 - Low.gart", 0, 500);
    // The schemes were written after the first activation, so a file is opened now to have the
    // list filled again.
    openCopy(1);
    QStringList rows;
    for (int i = 0; i < FormWeapon1->ComboBox5->count(); ++i) rows << FormWeapon1->ComboBox5->itemText(i);
    // 7000 and 299 are outside the accepted numbers. The two files numbered 6001 give a single
    // row, that of "Sword2", and it stands before number 350.
    EXPECT_EQ(rows, (QStringList{"6001 - Sword2.gart", "350 - Bow.gart"}));

    // Row 1 is the bow, whose words run from 300 to 309. The checks take words 0, 5, 6 and 9, of
    // which the first two are in the item part of the record and the last two in the common part.
    // The scheme's kind, 12, is copied as well.
    FormWeapon1->ComboBox5Change(1);
    const atelier::ItemProtoRecord& p = FormWeapon1->WeaponRecordImage.proto;
    EXPECT_EQ(p.itemWord(atelier::item_r::ArtInv1), 300);
    EXPECT_EQ(p.itemWord(atelier::item_r::ArtEq2), 305);
    EXPECT_EQ(p.commonWord(atelier::common_at::ArtGr1), 306);
    EXPECT_EQ(p.commonWord(atelier::common_at::ArtFifth2), 309);
    EXPECT_EQ(p.itemByte(atelier::item_r::Kind), 12);
}

TEST_F(WeaponAtelier, TheLoadButtonFindsGameWeaponsAndRefusesOtherNumbers)
{
    // The game file with the sword's name holds template 7, a different weapon. A worth of 500
    // therefore shows that the values came from this file and not from the sword template already
    // loaded.
    testsupport::writeFile(game_.root / "data" / "proto" / "006021 - Sword.pro", atelier::makeWeaponTemplate(7));
    // An armor number is refused with a message before the weapon number is tried.
    FormWeapon1->ComboBox2->setEditText("8004- Plate");
    FormWeapon1->Button5Click();
    EXPECT_EQ(dialogs_.last()->text, "This prototype is not a weapon.");
    // The list number 6001 leads to the file numbered 006021, the same pair the sword template
    // shows at start-up.
    FormWeapon1->ComboBox2->setEditText("6001- Sword");
    FormWeapon1->Button5Click();
    EXPECT_TRUE(FormWeapon1->CurrentWeaponFile.filename() == "006021 - Sword.pro");
    EXPECT_EQ(FormWeapon1->edit("Worth :")->text(), "500");  // the pistol's values were written there
}

TEST_F(WeaponAtelier, AFileOfAnotherTypeIsNotSavedInto)
{
    // A valid weapon is opened first, so the atelier holds a loaded record when the changed file
    // is refused.
    fs::path file = openCopy(1);
    Bytes b = platform::readFile(file);
    platform::putU32(b, atelier::kObjectTypeOffset, 2, "type");
    testsupport::writeFile(file, b);
    dialogs_.answerFile(QString::fromStdString(file.string()));
    FormWeapon1->RawOpen1Click();
    // The refused file still shows its type number, but WeaponLoaded becomes false. Saving must
    // then write nothing, or the weapon held before would land in a file of another type.
    EXPECT_FALSE(FormWeapon1->WeaponLoaded);
    EXPECT_EQ(FormWeapon1->EditType->text(), "2");
    FormWeapon1->Save1Click();
    EXPECT_EQ(platform::readFile(file), b);
}

// A refused file changes only "Id :", "Type :", the caption, the check boxes and the scripts form:
// the damage form and the spells keep what they showed.
TEST_F(WeaponAtelier, ARefusedFileLeavesTheDamageAndSpellsFormsAsTheyWere)
{
    openCopy(1);
    std::vector<QString> damage, spells;
    for (QLineEdit* e : FormWeapon3->Edits) damage.push_back(e->text());
    for (QComboBox* c : FormWeapon6->ComboBoxes) spells.push_back(c->currentText());
    // At least one damage has to differ from "0", otherwise a form that was wrongly reset to zeros
    // would pass the comparison below.
    ASSERT_TRUE(std::any_of(damage.begin(), damage.end(), [](const QString& t) { return t != "0"; }));

    // The canonical layout with object type 2 is well formed but is not a weapon, so the refusal
    // comes from its type.
    protofix::Layout critter = protofix::canonical();
    critter.objectType = 2;
    fs::path foreign = project_ / "Weapons" / "foreign.pro";
    testsupport::writeFile(foreign, protofix::build(critter));
    dialogs_.answerFile(QString::fromStdString(foreign.string()));
    FormWeapon1->RawOpen1Click();
    ASSERT_FALSE(FormWeapon1->WeaponLoaded);
    std::vector<QString> damageAfter, spellsAfter;
    for (QLineEdit* e : FormWeapon3->Edits) damageAfter.push_back(e->text());
    for (QComboBox* c : FormWeapon6->ComboBoxes) spellsAfter.push_back(c->currentText());
    EXPECT_EQ(damageAfter, damage);
    EXPECT_EQ(spellsAfter, spells);
}

} // namespace

namespace {

// A weapon prototype laid out by hand: a short scripts array (the item block moves by its size),
// a sparse minimum-damage array (bitset 0x05, two elements), a full maximum array, a magic array
// of one element, then the fifteen values.
struct ShiftedWeapon {
    platform::Bytes file;
    // Offset of the weapon's own block, and below it the offset of the first of the fifteen
    // values. Both depend on the array sizes in this file.
    std::size_t kind = 0;
    std::size_t values = 0;
};

ShiftedWeapon shiftedWeapon()
{
    protofix::Layout l;
    l.objectType = 5;
    l.protoNumber = 6150;
    // Three bits are set in the bitset, one for each of the three script entries.
    l.scripts = protofix::ScriptShape{protofix::entries(3, 700), {(1u << 1) | (1u << 4), 1u << 3}};
    ShiftedWeapon w;
    w.file = protofix::build(l);
    // The built file is read once to learn where the kind block begins, then cut there, so that
    // the weapon arrays replace the block the builder wrote.
    w.kind = atelier::readItemProto(w.file).kindBlockOffset;
    w.file.resize(w.kind);
    // Bits 0 and 2 of 0x05 place 7 in the first column and 9 in the third. In the magic array,
    // 0x08 is bit 3, so its one element, 12, belongs to the fourth column, "Fire".
    protofix::pushArray(w.file, {true, {7, 9}, {0x05}, 4});
    protofix::pushArray(w.file, {true, {10, 20, 30, 40, 50}, {0x1F}, 3});
    protofix::pushArray(w.file, {true, {12}, {0x08}, 0});
    w.values = w.file.size();
    // Each value is different, 100 to 114, so a read at a wrong offset gives a visibly wrong
    // number.
    for (std::uint32_t i = 0; i < 15; ++i) protofix::pushU32(w.file, 100 + i);
    w.file.insert(w.file.end(), 14, 0);
    return w;
}

} // namespace

TEST(WeaponImageCore, ShiftedLayoutsAreReadAtTheirOwnOffsets)
{
    ShiftedWeapon w = shiftedWeapon();
    // The scripts array takes 60 bytes here instead of the canonical 456, so the kind block begins
    // 396 bytes earlier than kKindOffset.
    EXPECT_EQ(w.kind, atelier::kKindOffset - 456 + 60);
    atelier::WeaponRecordImage image = atelier::readWeaponImage(w.file);
    EXPECT_EQ(image.kind.minDamage, (std::array<std::uint32_t, 5>{7, 0, 9, 0, 0}));
    EXPECT_EQ(image.kind.maxDamage, (std::array<std::uint32_t, 5>{10, 20, 30, 40, 50}));
    EXPECT_EQ(image.kind.magicDamage, (std::array<std::uint32_t, 5>{0, 0, 0, 12, 0}));
    // Boxes of each place, read from their absolute offsets in this file.
    struct Case { const char* label; std::size_t at; };
    // Offsets behind the scripts array include its 60 bytes. "Hit Points :" lies before the array
    // and does not move. "Speed :" is the first of the fifteen values, 100, and "Mag CM% :" the
    // last, 14 * 4 bytes further, 114.
    const Case cases[] = {{"Weight :", 0x174 + 60}, {"Worth :", 0x17C + 60}, {"Hit Points :", 0x153},
                          {"Spell Mana :", 0x1B4 + 60}, {"Speed :", w.values}, {"Mag CM% :", w.values + 4 * 14}};
    for (const Case& c : cases)
        EXPECT_EQ(atelier::fieldValue(image, atelier::weaponField(c.label)),
                  static_cast<std::int32_t>(platform::getU32(w.file, c.at, c.label))) << c.label;

    // Saved canonically: the "Mag" damage of "Fire" lands at 0x40D, every value kept.
    platform::Bytes out = w.file;
    // Writing uses the canonical layout whatever the shape of the file read, so the sparse arrays
    // come out in full and the fields return to their fixed offsets.
    atelier::writeWeaponProto(out, image.mergedRecord(), image.kind);
    EXPECT_EQ(platform::getU32(out, 0x40D, "mag fire"), 12u);
    // The result is read back and compared by value, since its offsets now differ from those in
    // `cases`, which fit only the shifted file.
    atelier::WeaponRecordImage again = atelier::readWeaponImage(out);
    EXPECT_EQ(again.kind, image.kind);
    for (const Case& c : cases)
        EXPECT_EQ(atelier::fieldValue(again, atelier::weaponField(c.label)), atelier::fieldValue(image, atelier::weaponField(c.label)))
            << c.label;
}
