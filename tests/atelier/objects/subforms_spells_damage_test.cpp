// The spells, resistance and damage sub-forms: the spell list and its "NONE" row, the byte
// rules of the boxes, and the values reaching the saved prototype.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "atelier/objects/core/SpellsAndDamage.h"
#include "atelier/objects/forms/WeaponEffectsForm.h"
#include "atelier/objects/forms/ArmorEffectsForm.h"
#include "platform/Bytes.h"
#include "platform/Files.h"
#include "tests/atelier/objects/proto_fixtures.h"
#include "tests/atelier/objects/subforms_project.h"

namespace {

TEST(SpellList, SpellLinesBecomeIndexedRowsFollowedByNone)
{
    // A row needs both the leading "//" and the " -- " separator, so the first, third and last
    // lines are skipped. The index counts accepted spells and not lines: "Ice" is on the fourth
    // line but gets [1]. A pair of dashes becomes one dash, so the three in "cold---slow" leave
    // two.
    const std::vector<std::string> lines = {"// spells", "// Fire Bolt -- burns", "plain -- line", "// Ice -- cold---slow",
                                            "{1}{not a spell}"};
    EXPECT_EQ(atelier::buildSpellList(lines, atelier::SpellListOwner::Armor),
              (std::vector<std::string>{"Fire Bolt - burns - [0]", "Ice - cold--slow - [1]", "NONE - [10000]"}));
    // An empty file still gives the closing row, whose caption depends on the owner of the list.
    EXPECT_EQ(atelier::buildSpellList({}, atelier::SpellListOwner::Weapon).back(), "NONE - Gwyn's Negation [10000]");
}

TEST(SpellList, RowsAndStoredValues)
{
    // The "NONE" row is the last row, whatever the length of the spell file.
    struct Case { std::int32_t stored; int rows; int row; };
    // A stored number selects its own row only below the "NONE" row. In a list of 11 rows, row 10
    // is "NONE", so a stored 10 selects nothing (-1) and is not shown as "NONE"; 223 in 224 rows
    // is the same case. Numbers past the end and an empty list also give -1.
    const Case shown[] = {{10000, 224, 223}, {10000, 11, 10}, {10000, 1, 0}, {7, 224, 7}, {-1, 224, -1},
                          {10, 11, -1}, {223, 224, -1}, {500, 11, -1}, {3, 0, -1}};
    for (const Case& c : shown) EXPECT_EQ(atelier::spellRowFor(c.stored, c.rows), c.row) << c.stored << " " << c.rows;
    // The way back depends on the list length too: row 10 stores 10 in a list of 224 rows but
    // 10000 in one of 11, where it is the last row. No selection stays -1.
    const Case stored[] = {{10000, 224, 223}, {10000, 11, 10}, {10, 224, 10}, {-1, 224, -1}};
    for (const Case& c : stored) EXPECT_EQ(atelier::spellForRow(c.row, c.rows), c.stored) << c.row << " " << c.rows;
}

TEST(ByteBoxes, ResistanceAndDamageRules)
{
    struct Case { const char* text; int resistance; int damage; };
    // Values outside 0 to 255 become 0; they are neither clamped nor wrapped. Thus "300" gives 0,
    // not 255 or 44, and an empty box counts as 0.
    const Case cases[] = {{"", 0, 0}, {"0", 0, 0}, {"255", 255, 255}, {"256", 0, 0}, {"300", 0, 0}, {"-12", 0, 0}, {"42", 42, 42}};
    for (const Case& c : cases) {
        EXPECT_EQ(atelier::resistanceByte(c.text), c.resistance) << c.text;
        EXPECT_EQ(atelier::damageByte(c.text), c.damage) << c.text;
    }
}

class SubForms : public subforms::Project {
protected:
    // Writes the bytes as an armor file and opens it through the "Raw Open" handler. The path is
    // queued before the handler runs, and is returned so that a test can read the file again after
    // saving.
    std::filesystem::path openArmor(const platform::Bytes& bytes)
    {
        std::filesystem::path file = project_ / "Armors" / "008313 - Test.pro";
        testsupport::writeFile(file, bytes);
        dialogs_.answerFile(QString::fromStdString(file.string()));
        Form1->RawOpen1Click();
        return file;
    }
    std::filesystem::path openWeaponCopy(const char* templateName)
    {
        std::filesystem::path file = project_ / "Weapons" / "006199 - Test.pro";
        // Overwriting lets a test open several copies under the same name.
        std::filesystem::copy_file(project_ / "Template" / templateName, file, std::filesystem::copy_options::overwrite_existing);
        dialogs_.answerFile(QString::fromStdString(file.string()));
        FormWeapon1->RawOpen1Click();
        return file;
    }
    // `k` is the box number counted from 1, while `row` counts from 0. The handler is called
    // directly after the row is set, so the stored value does not depend on which signal the box
    // sends for a change made in code.
    void choose(SpellsForm* f, int k, int row)
    {
        f->ComboBoxes[static_cast<std::size_t>(k - 1)]->setCurrentIndex(row);
        f->ComboBoxChange(k);
    }
};

TEST_F(SubForms, AFullSpellFileSelectsNoneForAnEmptyFieldAndStoresChoices)
{
    createForms();
    QComboBox* first = Form6->ComboBoxes[0];
    ASSERT_EQ(first->count(), 224);
    EXPECT_EQ(first->itemText(223), "NONE - [10000]");
    EXPECT_EQ(first->itemText(0), "Spell0 - effect 0 - [0]");
    EXPECT_EQ(first->currentIndex(), 223);  // the templates hold 10000
    EXPECT_EQ(FormWeapon6->ComboBoxes[4]->itemText(223), "NONE - Gwyn's Negation [10000]");

    // Spell fields are four bytes each, so box k is stored at Spell1 + 4 * (k - 1): box 2 at +4,
    // and box 5 at +16.
    choose(Form6, 2, 5);
    EXPECT_EQ(Form1->ArmorRecordImage.proto.itemInt(atelier::item_r::Spell1 + 4), 5);
    // Choosing the last row must store 10000, not its row number 223.
    choose(Form6, 2, 223);
    EXPECT_EQ(Form1->ArmorRecordImage.proto.itemInt(atelier::item_r::Spell1 + 4), 10000);
    choose(FormWeapon6, 5, 17);
    EXPECT_EQ(FormWeapon1->WeaponRecordImage.proto.itemInt(atelier::item_r::Spell1 + 16), 17);
}

TEST_F(SubForms, AShortSpellFileShowsItsNoneRowAndTheNoneRowStores10000)
{
    // The short file replaces the full one before createForms, since the forms read the list while
    // they start up. Three spells give four rows, with "NONE" at row 3.
    testsupport::writeFile(project_ / "Conf" / "SpellList.mes", subforms::spellFile(3));
    createForms();
    for (SpellsForm* f : {static_cast<SpellsForm*>(Form6), static_cast<SpellsForm*>(FormWeapon6)}) {
        QComboBox* first = f->ComboBoxes[0];
        ASSERT_EQ(first->count(), 4);
        EXPECT_EQ(first->currentIndex(), 3);  // the templates hold 10000
    }
    choose(Form6, 1, 1);
    EXPECT_EQ(Form1->ArmorRecordImage.proto.itemInt(atelier::item_r::Spell1), 1);
    // Row 3 would be an ordinary spell in the full list; here it is the last row and so stores
    // 10000.
    choose(Form6, 1, 3);
    EXPECT_EQ(Form1->ArmorRecordImage.proto.itemInt(atelier::item_r::Spell1), 10000);
    choose(FormWeapon6, 2, 3);
    EXPECT_EQ(FormWeapon1->WeaponRecordImage.proto.itemInt(atelier::item_r::Spell1 + 4), 10000);
}

// Resistances or damages, spells and scripts each close the effects sub-form, whose Apply would
// otherwise overwrite the WieldOn and WieldOff numbers typed into the scripts form.
TEST_F(SubForms, EveryOtherSubFormButtonClosesTheEffectsSubForm)
{
    createForms();
    // The effects forms are not among those createForms makes, so this test creates them and also
    // deletes them below.
    Form21b = new TForm21b();
    Form21 = new TForm21();
    struct Case {
        QPushButton* effects;
        QPushButton* other;
        QWidget* effectsForm;
        QWidget* otherForm;
    };
    const Case cases[] = {
        {Form1->Button4, Form1->Button1, Form21b, Form3},        {Form1->Button4, Form1->Button2, Form21b, Form6},
        {Form1->Button4, Form1->Button3, Form21b, Form7b},       {FormWeapon1->Button4, FormWeapon1->Button1, Form21, FormWeapon3},
        {FormWeapon1->Button4, FormWeapon1->Button2, Form21, FormWeapon6}, {FormWeapon1->Button4, FormWeapon1->Button3, Form21, FormWeapon7},
    };
    for (const Case& c : cases) {
        c.effects->click();
        // The effects form has to be visible first, otherwise the check that the other button
        // closes it would prove nothing.
        ASSERT_TRUE(c.effectsForm->isVisible());
        c.other->click();
        EXPECT_FALSE(c.effectsForm->isVisible()) << c.other->text().toStdString();
        EXPECT_TRUE(c.otherForm->isVisible()) << c.other->text().toStdString();
    }
    // TearDown does not know these two forms, so they are deleted here, before the ateliers, and
    // their globals are set back to null.
    delete Form21;
    delete Form21b;
    Form21 = nullptr;
    Form21b = nullptr;
}

TEST_F(SubForms, AMissingSpellFileIsReportedAndLoadGoesOn)
{
    // The file is removed before the forms start. The report must name it, and both ateliers must
    // still finish loading their templates.
    std::filesystem::remove(project_ / "Conf" / "SpellList.mes");
    createForms();
    EXPECT_TRUE(dialogs_.saw("SpellList.mes"));
    EXPECT_TRUE(Form1->ArmorLoaded);
    EXPECT_TRUE(FormWeapon1->WeaponLoaded);
}

TEST_F(SubForms, ResistancesOfASparseArrayAreShownInTheirColumns)
{
    createForms();
    protofix::Layout l = protofix::canonical();
    // The bitset says which columns are present: 0x15 has bits 0, 2 and 4 set, so the three
    // elements 7, 8 and 9 go to columns 0, 2 and 4, and the two absent columns read as 0.
    l.resist = {true, {7, 8, 9}, {0x15, 0}, 4};
    openArmor(protofix::build(l));
    ASSERT_TRUE(Form1->ArmorRecordImage.kind.resistance == (std::array<std::uint32_t, 5>{7, 0, 8, 0, 9}));
    // Boxes 1 to 5 show the resistances and boxes 6 to 10 the magic row, which keeps the values of
    // the canonical layout.
    const char* shown[] = {"7", "0", "8", "0", "9", "6", "7", "8", "9", "10"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Form3->edit(i + 1)->text(), shown[i]) << i;
}

TEST_F(SubForms, ResistanceBoxesStoreOneByteAndSavingWritesIt)
{
    createForms();
    std::filesystem::path file = openArmor(protofix::build(protofix::canonical()));
    Form1->Button1Click();
    EXPECT_TRUE(Form3->isVisible());
    // The box keeps the text as typed, and only the stored value follows the byte rule, so 300 is
    // shown but 0 is saved.
    Form3->edit(1)->setText("300");  // "Res" "Damage"
    EXPECT_EQ(Form3->edit(1)->text(), "300");
    // Boxes run row by row with five columns, so box 7 is the second column of the second row.
    Form3->edit(7)->setText("25");   // "Mag" "Fire"
    Form3->edit(2)->setText("12");
    // The minus key puts a sign in front of the number, and a second press leaves it there. The
    // stored value of "-12" is 0 by the byte rule.
    QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, "-");
    QApplication::sendEvent(Form3->edit(2), &minus);
    EXPECT_EQ(Form3->edit(2)->text(), "-12");
    QApplication::sendEvent(Form3->edit(2), &minus);
    EXPECT_EQ(Form3->edit(2)->text(), "-12");
    Form1->Save1Click();

    platform::Bytes bytes = platform::readFile(file);
    // Elements are four bytes apart from +13, so "Damage", "Fire" and "Electric" are at +13, +17
    // and +21. The "Mag" elements begin at +58, which puts their "Fire" at +62.
    EXPECT_EQ(platform::getU32(bytes, atelier::kKindOffset + 13, "res damage"), 0u);
    EXPECT_EQ(platform::getU32(bytes, atelier::kKindOffset + 17, "res fire"), 0u);
    EXPECT_EQ(platform::getU32(bytes, atelier::kKindOffset + 62, "mag fire"), 25u);
    EXPECT_EQ(platform::getU32(bytes, atelier::kKindOffset + 21, "res electric"), 3u);  // untouched
}

TEST_F(SubForms, MagicFireDamageLandsAtItsOffsetAndOutOfRangeDamageStoresZero)
{
    createForms();
    std::filesystem::path file = openWeaponCopy("Generic Sword.pro");
    EXPECT_EQ(FormWeapon3->edit(1)->text(), "3");  // the sword's minimum normal damage
    EXPECT_EQ(FormWeapon3->edit(6)->text(), "12");
    FormWeapon1->Button1Click();
    EXPECT_TRUE(FormWeapon3->isVisible());
    // With five boxes to a row ("Min", "Max", "Mag"), box 14 is 2 * 5 + 4, the fourth column of
    // the third row.
    FormWeapon3->edit(14)->setText("12");  // "Mag" row, "Fire" column
    // 256 is the first value that no longer fits a byte, so it is saved as 0. The minimum beside
    // it was not edited and must stay 3.
    FormWeapon3->edit(6)->setText("256");  // "Max" "Normal"
    FormWeapon1->Save1Click();

    platform::Bytes bytes = platform::readFile(file);
    EXPECT_EQ(platform::getU32(bytes, 0x40D, "mag fire"), 12u);
    EXPECT_EQ(platform::getU32(bytes, atelier::kKindOffset + 58, "max normal"), 0u);
    EXPECT_EQ(platform::getU32(bytes, atelier::kKindOffset + 13, "min normal"), 3u);
}

} // namespace
