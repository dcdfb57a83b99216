// The art-set editors and their slot lists driven through their handlers on a synthetic
// project folder: the lists of the first activation, the views, saving and deleting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include "atelier/art/core/ArtSetLists.h"
#include "atelier/art/forms/ArmorArtForm.h"
#include "atelier/art/forms/WeaponArtForm.h"
#include "atelier/art/forms/PortraitArtForm.h"
#include "atelier/art/forms/ItemArtForm.h"
#include "atelier/art/forms/ArmorArtSlotsForm.h"
#include "atelier/art/forms/SchematicArtForm.h"
#include "atelier/shell/core/MesFiles.h"
#include "atelier/shell/core/State.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "tests/support/OddNames.h"
#include "tests/atelier/art/art_fixtures.h"
#include "tests/atelier/objects/proto_fixtures.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

using namespace art;
namespace fs = std::filesystem;
using platform::MsgResult;

namespace {

const char* const kSaved = "Armor Art has been saved successfully!\n\rYour new art won't appear until you restart the Atelier.";

QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

void writeBmp(const fs::path& path, QRgb color, int w = 8, int h = 6)
{
    fs::create_directories(path.parent_path());
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(color);
    ASSERT_TRUE(picture.save(q(path), "BMP"));
}

void writeScheme(const fs::path& path, const std::string& name, int kind, std::uint16_t a, std::uint16_t b)
{
    GraphicScheme s;
    s.name = name;
    s.kind = std::uint16_t(kind);
    s.words = {a, b, 10, 11, 12, 13, 14, 15, 16, 17};
    fs::create_directories(path.parent_path());
    writeGraphicScheme(path, s);
}

QStringList items(QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

class ArtSetForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        atelier::AtelierFolder = dir.path() / "Atelier";
        const fs::path conf = atelier::AtelierFolder / "Conf";
        testsupport::writeMesFile(conf / "item_ground.mes", {{20, "blade.art"},
                                                              {2020, "g1.art"},
                                                              {2021, "g1.art"},
                                                              {2022, "g2.art"},
                                                              {2023, "g1.art"},
                                                              {2185, "needart.art"},
                                                              {2830, "needart.art"},
                                                              {305, "needart.art"},
                                                              {4000, "apple.ART"},
                                                              {4001, "pear.art"},
                                                              {4002, "plum.art"},
                                                              {4100, "needart.art"}});
        testsupport::writeMesFile(conf / "item_inven.mes", {{20, "blade_inv.art"},
                                                             {2020, "i1.art"},
                                                             {2300, "i2.art"},
                                                             {2185, "needart.art"},
                                                             {2830, "needart.art"},
                                                             {305, "needart.art"},
                                                             {4000, "apple_inv.art"},
                                                             {4100, "needart.art"},
                                                             {4101, "cheese.art"}});
        testsupport::writeMesFile(conf / "item_paper.mes", {{2020, "p1.art"},
                                                             {2021, "p2.art"},
                                                             {2185, "needart.art"},
                                                             {2830, "needart.art"},
                                                             {305, "needart.art"}});
        testsupport::writeMesFile(conf / "interface.mes", {{850, "blank_scheme.art"}, {851, "plan.art"}});
        // Skins: the last scheme of each number counts; numbers outside 8000..8600 and set
        // schemes are no skins.
        writeScheme(conf / "GraphicSchemes" / "8000 - Aaa.gart", "Aaa", 1, 2, 0);
        writeScheme(conf / "GraphicSchemes" / "8000 - Chest.gart", "Chest", 1, 578, 24576);  // base 2180
        writeScheme(conf / "GraphicSchemes" / "8010 - Medallion.gart", "Medallion", 12, 32770, 1);
        writeScheme(conf / "GraphicSchemes" / "7999 - Low.gart", "Low", 1, 578, 24576);
        writeScheme(conf / "GraphicSchemes" / "2185- Old.gart", "Old", 1, 578, 24586);
        writeScheme(conf / "GraphicSchemes" / "Weapon" / "6000 - Sword.gart", "Sword", 2, 960, 24576);  // base 300
        writeBmp(conf / "Pics" / "Ground" / "g1_0_0_0.bmp", qRgb(10, 0, 0));
        writeBmp(conf / "Pics" / "Inventory" / "i1_0_0_0.bmp", qRgb(0, 10, 0));
        writeBmp(conf / "Pics" / "Inventory" / "p1_0_0_0.bmp", qRgb(0, 0, 10));
        fs::create_directories(atelier::AtelierFolder / "Pack" / "Current" / "art" / "item");
    }
    void TearDown() override { atelier::AtelierFolder.clear(); }

    fs::path project(const std::string& rel) const { return atelier::AtelierFolder / rel; }
    // A BMP and an ART file the modder made, outside the project.
    void chooseFiles(ArtSetViewBox* view, const std::string& base)
    {
        writeBmp(dir / "input" / (base + ".bmp"), qRgb(1, 2, 3));
        testsupport::writeFile(dir / "input" / (base + ".art"), "ART" + base);
        dialogs.answerFile(q(dir / "input" / (base + ".bmp")));
        view->Button1Click();
        dialogs.answerFile(q(dir / "input" / (base + ".art")));
        view->Button2Click();
    }
    std::string entry(const char* list, int n) const
    {
        return atelier::ReadMesEntry(atelier::AtelierFolder / "Conf" / list, n, false);
    }

    testsupport::TempDir dir;
    testsupport::ScriptedDialogs dialogs;
};

} // namespace

TEST_F(ArtSetForms, FirstActivationFillsSkinAndGameArtListsOnce)
{
    TFormArtManager editor;
    editor.FormActivate();
    EXPECT_EQ(items(editor.ComboBox4), QStringList({"8000 - Chest", "8010 - Medallion"}));
    EXPECT_EQ(editor.Skin.words[0], 578);  // the first skin is the current skin
    // A ground art repeated for consecutive numbers is listed once, again after another one.
    EXPECT_EQ(items(editor.GroupBox1->ComboBox1), QStringList({"g1", "g2", "g1"}));
    EXPECT_EQ(items(editor.GroupBox2->ComboBox1), QStringList({"i1", "i2"}));
    EXPECT_EQ(items(editor.GroupBox3->ComboBox1), QStringList({"p1", "p2"}));
    for (ArtSetViewBox* v : editor.views) {
        EXPECT_EQ(v->ComboBox1->currentIndex(), 0);
        EXPECT_FALSE(v->ComboBox1->isEnabled());
        EXPECT_TRUE(v->shownPicture().empty());
    }

    // Later activations load nothing new.
    writeScheme(project("Conf/GraphicSchemes/8020 - Late.gart"), "Late", 1, 578, 24576);
    editor.FormActivate();
    EXPECT_EQ(editor.ComboBox4->count(), 2);

    TFormArtWeap weapons;
    weapons.FormActivate();
    EXPECT_EQ(items(weapons.ComboBox4), QStringList({"6000 - Sword"}));
    EXPECT_EQ(items(weapons.GroupBox1->ComboBox1), QStringList({"blade"}));
    EXPECT_EQ(weapons.Skin.kind, 2);
}

// A skin scheme is named in the file system's encoding: the list shows its name as the file
// system holds it, and choosing it reads that file.
TEST_F(ArtSetForms, ASkinOfANonAsciiFileNameIsListedAsNamedAndRead)
{
    writeScheme(project("Conf/GraphicSchemes/8020 - Bronz\xC3\xA9.gart"), "Bronze", 1, 2, 1);
    TFormArtManager editor;
    editor.FormActivate();
    EXPECT_EQ(items(editor.ComboBox4),
              QStringList({"8000 - Chest", "8010 - Medallion", QString::fromUtf8("8020 - Bronz\xC3\xA9")}));
    dialogs.clear();
    editor.ComboBox4->setCurrentIndex(2);
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(editor.Skin.words[0], 2);
    EXPECT_EQ(editor.Skin.words[1], 1);
}

TEST_F(ArtSetForms, ItemGroundArtsAreNamedUpToCapitalArt)
{
    TFormPotArt editor;
    editor.FormActivate();
    // "pear.art" and "plum.art" both give the empty name, listed once.
    EXPECT_EQ(items(editor.GroupBox1->ComboBox1), QStringList({"apple", ""}));
    EXPECT_EQ(items(editor.GroupBox2->ComboBox1), QStringList({"apple_inv"}));
}

TEST_F(ArtSetForms, UseGameArtSwitchesTheViewAndShowsPreviews)
{
    TFormArtManager editor;
    editor.FormActivate();
    ArtSetViewBox* ground = editor.GroupBox1;
    ArtSetViewBox* paper = editor.GroupBox3;

    ground->CheckBox1->setChecked(true);
    EXPECT_TRUE(ground->ComboBox1->isEnabled());
    for (QWidget* w : {static_cast<QWidget*>(ground->Label1), static_cast<QWidget*>(ground->Label2),
                       static_cast<QWidget*>(ground->Edit1), static_cast<QWidget*>(ground->Edit2),
                       static_cast<QWidget*>(ground->Button1), static_cast<QWidget*>(ground->Button2)})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(ground->shownPicture(), project("Conf/Pics/Ground/g1_0_0_0.bmp"));
    EXPECT_FALSE(ground->Image1->pixmap().isNull());
    // g2 has no preview: the ground view keeps its picture.
    ground->ComboBox1->setCurrentIndex(1);
    EXPECT_EQ(ground->shownPicture(), project("Conf/Pics/Ground/g1_0_0_0.bmp"));

    // The paper doll takes its preview from the inventory folder and shows nothing without one.
    paper->CheckBox1->setChecked(true);
    EXPECT_EQ(paper->shownPicture(), project("Conf/Pics/Inventory/p1_0_0_0.bmp"));
    paper->ComboBox1->setCurrentIndex(1);
    EXPECT_TRUE(paper->shownPicture().empty());
    EXPECT_TRUE(paper->Image1->pixmap().isNull());

    // Unchecked: the files are back in use, the picture stays.
    ground->CheckBox1->setChecked(false);
    EXPECT_FALSE(ground->ComboBox1->isEnabled());
    EXPECT_TRUE(ground->Button1->isEnabled());
    EXPECT_FALSE(ground->shownPicture().empty());
}

TEST_F(ArtSetForms, LoadBmpAndLoadArtFillThePathBoxes)
{
    TFormArtManager editor;
    ArtSetViewBox* inventory = editor.GroupBox2;
    chooseFiles(inventory, "blue_inv");
    EXPECT_EQ(inventory->Edit1->text(), q(dir / "input" / "blue_inv.bmp"));
    EXPECT_EQ(inventory->Edit2->text(), q(dir / "input" / "blue_inv.art"));
    EXPECT_EQ(inventory->shownPicture(), dir / "input" / "blue_inv.bmp");
    EXPECT_EQ(dialogs.last()->caption, "Select File");

    // Cancel and a file that is no picture leave the view as it was.
    dialogs.answerFile(std::nullopt);
    inventory->Button1Click();
    testsupport::writeFile(dir / "input" / "broken.bmp", "BMnot a picture");
    dialogs.answerFile(q(dir / "input" / "broken.bmp"));
    inventory->Button1Click();
    EXPECT_EQ(dialogs.last()->caption, "Load BMP");
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);
    EXPECT_EQ(inventory->Edit1->text(), q(dir / "input" / "blue_inv.bmp"));
}

TEST_F(ArtSetForms, ArmorTypeOfTheSkinChoosesTheSlots)
{
    struct Case {
        std::uint16_t a, b;
        const char* caption;
        std::int32_t first, last;
    };
    const Case cases[] = {
        {578, 24576, "  Chest Art  ", 2180, 2279},   {2, 0, "  Boots Art  ", 2620, 2699},
        {49154, 0, "  Gloves Art  ", 2520, 2599},    {16386, 0, "  Shield Art  ", 2320, 2399},
        {32770, 0, "  Helmet Art  ", 2420, 2499},    {16386, 1, "  Ring Art  ", 2720, 2799},
        {32770, 1, "  Medaillon Art  ", 2830, 2899},
    };
    for (const Case& c : cases) {
        ArtSkin skin;
        skin.words[0] = c.a;
        skin.words[1] = c.b;
        const ArmorSlotGroup g = armorSlotGroup(skin);
        EXPECT_STREQ(g.caption, c.caption) << c.a << " " << c.b;
        EXPECT_EQ(g.range.first, c.first) << c.caption;
        EXPECT_EQ(g.range.last, c.last) << c.caption;
    }

    // Through the editor: the medallion skin offers 2830..2899, each line with its set name.
    writeScheme(project("Conf/GraphicSchemes/2830- First.gart"), "First", 12, 32770, 24577);
    writeScheme(project("Conf/GraphicSchemes/2830- Second.gart"), "Second", 12, 32770, 24577);
    TFormArtManager editor;
    editor.FormActivate();
    editor.ComboBox4->setCurrentIndex(1);
    editor.EditSets1Click();
    ArtSetSlotList* list = editor.slotList();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->windowTitle(), "Armors Art Sets");
    EXPECT_EQ(list->GroupBox1->title(), "  Medaillon Art  ");
    ASSERT_EQ(list->ListBox1->count(), 70);
    EXPECT_EQ(list->ListBox1->item(0)->text(), "2830- Second");
    EXPECT_EQ(list->ListBox1->item(1)->text(), "2831- ");
    EXPECT_EQ(list->ListBox1->currentRow(), 0);

    // Closing the editor closes its slot list.
    editor.close();
    EXPECT_FALSE(list->isVisible());
}

TEST_F(ArtSetForms, SlotLinesNameTheirSlotByTheirFirstDigits)
{
    EXPECT_EQ(slotOfLine(ArtSetKind::Armor, "2185- Any Name 99"), 2185);
    EXPECT_EQ(slotOfLine(ArtSetKind::Weapon, "305- Blade"), 305);
    EXPECT_EQ(slotOfLine(ArtSetKind::Weapon, "499-"), 499);
    EXPECT_EQ(slotOfLine(ArtSetKind::Item, "4100- apple.art"), 4100);
    EXPECT_EQ(slotOfLine(ArtSetKind::Schematic, "850- blank_scheme.art"), 850);
    EXPECT_EQ(slotOfLine(ArtSetKind::Armor, ""), std::nullopt);
    EXPECT_EQ(slotOfLine(ArtSetKind::Armor, "21x5- a"), std::nullopt);
}

TEST_F(ArtSetForms, SavingAnArmorSetFromTheSlotList)
{
    TFormArtManager editor;
    editor.FormActivate();
    chooseFiles(editor.GroupBox1, "blue_gr");
    chooseFiles(editor.GroupBox2, "blue_inv");
    editor.GroupBox3->CheckBox1->setChecked(true);  // the paper doll of game art p1
    editor.EditSets1Click();
    ArtSetSlotList* list = editor.slotList();
    list->ListBox1->setCurrentRow(5);
    ASSERT_EQ(list->ListBox1->currentItem()->text(), "2185- Old");

    // No name: nothing is saved.
    list->Button1Click();
    EXPECT_EQ(dialogs.last()->caption, "Missing");
    EXPECT_EQ(dialogs.last()->text, "Please enter a Name and choose a Slot for your set.");
    EXPECT_TRUE(fs::exists(project("Conf/GraphicSchemes/2185- Old.gart")));

    list->Edit1->setText("Blue");
    list->Button1Click();
    EXPECT_EQ(dialogs.last()->caption, "Art Saved");
    EXPECT_EQ(dialogs.last()->text, kSaved);
    EXPECT_EQ(list->ListBox1->currentItem()->text(), "2185- Blue");
    EXPECT_EQ(entry("item_ground.mes", 2185), "blue_gr.art");
    EXPECT_EQ(entry("item_inven.mes", 2185), "blue_inv.art");
    EXPECT_EQ(entry("item_paper.mes", 2185), "p1.art");
    EXPECT_TRUE(fs::exists(project("Pack/Current/art/item/blue_gr.art")));
    EXPECT_TRUE(fs::exists(project("Conf/Pics/Inventory/blue_inv_0_0_0.bmp")));
    EXPECT_FALSE(fs::exists(project("Conf/GraphicSchemes/2185- Old.gart")));
    const GraphicScheme s = readGraphicScheme(project("Conf/GraphicSchemes/2185- Blue.gart"));
    EXPECT_EQ(s.words[1], 24586);  // slot 2185 counted from the skin's base 2180
}

TEST_F(ArtSetForms, EveryRefusalOfTheCoreIsShownAndNothingIsWritten)
{
    TFormArtManager editor;
    editor.FormActivate();
    editor.EditSets1Click();
    ArtSetSlotList* list = editor.slotList();
    list->ListBox1->setCurrentRow(5);
    list->Edit1->setText("Blue");
    const std::string inven = platform::readFileText(project("Conf/item_inven.mes"));

    // Nothing chosen for the ground view.
    list->Button1Click();
    EXPECT_EQ(dialogs.last()->caption, "Missing Files");
    EXPECT_EQ(dialogs.last()->text, "Please select a Ground Art ...");

    // A name that would leave the scheme folder.
    chooseFiles(editor.GroupBox1, "blue_gr");
    chooseFiles(editor.GroupBox2, "blue_inv");
    chooseFiles(editor.GroupBox3, "blue_pd");
    list->Edit1->setText("..\\..\\evil");
    list->Button1Click();
    EXPECT_EQ(dialogs.last()->caption, "Wrong Name");
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Warning);

    EXPECT_EQ(list->ListBox1->currentItem()->text(), "2185- Old");
    EXPECT_EQ(platform::readFileText(project("Conf/item_inven.mes")), inven);
    EXPECT_TRUE(platform::listFolder(project("Pack/Current/art/item")).empty());
}

// The set name goes into the graphic scheme, which the game reads in Windows-1252. A typed name
// holding a letter of another script is refused on Save, in a box naming the name and the letter:
// no file is written or removed and the box keeps what was typed. A letter of the code page is
// stored as its single byte.
TEST_F(ArtSetForms, ASetNameTheGameCodePageCannotHoldIsRefusedOnSave)
{
    TFormArtManager editor;
    editor.FormActivate();
    chooseFiles(editor.GroupBox1, "blue_gr");
    chooseFiles(editor.GroupBox2, "blue_inv");
    editor.GroupBox3->CheckBox1->setChecked(true);
    editor.EditSets1Click();
    ArtSetSlotList* list = editor.slotList();
    const std::string oldScheme = platform::readFileText(project("Conf/GraphicSchemes/2185- Old.gart"));
    const std::string inven = platform::readFileText(project("Conf/item_inven.mes"));

    struct Case {
        const char* typed;    // UTF-8
        const char* refused;  // the letter named in the box, nullptr when the set is saved
    };
    for (const Case& c : {Case{"\xD0\x91\xD0\xBB\xD1\x83", "\"\xD0\x91\" (U+0411)"},
                          Case{"Blue \xE4\xB8\xAD", "\"\xE4\xB8\xAD\" (U+4E2D)"}}) {
        SCOPED_TRACE(c.typed);
        list->ListBox1->setCurrentRow(5);
        list->Edit1->clear();
        protofix::typeText(list->Edit1, QString::fromUtf8(c.typed));
        dialogs.clear();
        list->Button1->click();
        ASSERT_NE(dialogs.last(), nullptr);
        EXPECT_EQ(dialogs.last()->caption, "Wrong Name");
        EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Warning);
        EXPECT_TRUE(dialogs.last()->text.contains(QString::fromUtf8(c.refused))) << dialogs.last()->text.toStdString();
        EXPECT_TRUE(dialogs.last()->text.contains(QString::fromUtf8(c.typed)));
        EXPECT_EQ(list->Edit1->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(list->ListBox1->currentItem()->text(), "2185- Old");
        EXPECT_EQ(platform::listFolder(project("Conf/GraphicSchemes"), "2185-*").size(), 1u);
        EXPECT_EQ(platform::readFileText(project("Conf/GraphicSchemes/2185- Old.gart")), oldScheme);
        EXPECT_EQ(platform::readFileText(project("Conf/item_inven.mes")), inven);
        EXPECT_TRUE(platform::listFolder(project("Pack/Current/art/item")).empty());
    }

    list->Edit1->clear();
    protofix::typeText(list->Edit1, QString::fromUtf8("Bleu \xC3\xA9t\xC3\xA9"));
    list->Button1->click();
    EXPECT_EQ(dialogs.last()->caption, "Art Saved");
    EXPECT_EQ(list->ListBox1->currentItem()->text(), QString::fromUtf8("2185- Bleu \xC3\xA9t\xC3\xA9"));
    // The name inside the scheme is in the game's code page, the scheme's file is named in the file
    // system's encoding, and the list built anew from the files shows the name as typed.
    const GraphicScheme s = readGraphicScheme(project("Conf/GraphicSchemes/2185- Bleu \xC3\xA9t\xC3\xA9.gart"));
    EXPECT_EQ(s.name, "Bleu \xE9t\xE9");
    editor.EditSets1Click();
    list->ListBox1->setCurrentRow(5);
    EXPECT_EQ(list->ListBox1->currentItem()->text(), QString::fromUtf8("2185- Bleu \xC3\xA9t\xC3\xA9"));
}

// A chosen art file's name goes into the art-name lists, which the game reads in Windows-1252. A
// name holding a letter of another script is refused on Save, naming it: no list changes and
// nothing is copied. A name the code page holds is listed in it, the copy keeps the file's name.
TEST_F(ArtSetForms, AnArtFileNameTheGameCodePageCannotHoldIsRefusedOnSave)
{
    TFormPotArt items;
    items.FormActivate();
    items.GroupBox1->CheckBox1->setChecked(true);  // "apple"
    chooseFiles(items.GroupBox2, "\xD0\xBC\xD1\x91\xD0\xB4");
    items.EditSets1Click();
    ArtSetSlotList* list = items.slotList();
    const std::string inven = platform::readFileText(project("Conf/item_inven.mes"));
    const std::string ground = platform::readFileText(project("Conf/item_ground.mes"));
    dialogs.clear();
    list->Button1->click();
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->caption, "Art Not Saved");
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);
    EXPECT_TRUE(dialogs.last()->text.contains(QString::fromUtf8("\"\xD0\xBC\" (U+043C)"))) << dialogs.last()->text.toStdString();
    EXPECT_EQ(list->ListBox1->currentItem()->text(), "4100- needart.art");
    EXPECT_EQ(platform::readFileText(project("Conf/item_inven.mes")), inven);
    EXPECT_EQ(platform::readFileText(project("Conf/item_ground.mes")), ground);
    EXPECT_TRUE(platform::listFolder(project("Pack/Current/art/item")).empty());

    chooseFiles(items.GroupBox2, "p\xC3\xA2t\xC3\xA9");
    list->Button1->click();
    EXPECT_EQ(dialogs.last()->caption, "Art Saved");
    EXPECT_EQ(entry("item_inven.mes", 4100), "p\xE2t\xE9.art");
    EXPECT_EQ(list->ListBox1->currentItem()->text(), QString::fromUtf8("4100- p\xC3\xA2t\xC3\xA9.art"));
    EXPECT_TRUE(fs::exists(project("Pack/Current/art/item/p\xC3\xA2t\xC3\xA9.art")));
}

TEST_F(ArtSetForms, DeletingAsksFirstAndPutsTheLineRight)
{
    TFormArtManager editor;
    editor.FormActivate();
    editor.EditSets1Click();
    ArtSetSlotList* list = editor.slotList();
    list->ListBox1->setCurrentRow(5);

    dialogs.answer(MsgResult::No);
    list->Button2Click();
    EXPECT_EQ(dialogs.last()->caption, "Confirm");
    EXPECT_EQ(dialogs.last()->text, "Delete this art set?\n\rYou may need to change items using this.");
    EXPECT_EQ(dialogs.last()->buttons, platform::MsgButtons::YesNo);
    EXPECT_TRUE(fs::exists(project("Conf/GraphicSchemes/2185- Old.gart")));

    dialogs.answer(MsgResult::Yes);
    list->Button2Click();
    EXPECT_FALSE(fs::exists(project("Conf/GraphicSchemes/2185- Old.gart")));
    EXPECT_EQ(list->ListBox1->currentItem()->text(), "2185-");
}

TEST_F(ArtSetForms, WeaponItemAndSchematicSetsRoundTrip)
{
    // Weapon: slot 305 from its line, scheme from the weapon skin.
    TFormArtWeap weapons;
    weapons.FormActivate();
    chooseFiles(weapons.GroupBox1, "axe_gr");
    chooseFiles(weapons.GroupBox2, "axe_inv");
    chooseFiles(weapons.GroupBox3, "axe_pd");
    weapons.EditSets1Click();
    ArtSetSlotList* wlist = weapons.slotList();
    EXPECT_EQ(wlist->windowTitle(), "Weapon Art Sets");
    EXPECT_EQ(wlist->GroupBox1->title(), "  Chose a name and slot  ");
    wlist->ListBox1->setCurrentRow(5);
    wlist->Edit1->setText("Axe");
    wlist->Button1Click();
    EXPECT_EQ(dialogs.last()->caption, "Art Saved");
    EXPECT_EQ(wlist->ListBox1->currentItem()->text(), "305- Axe");
    EXPECT_TRUE(fs::exists(project("Conf/GraphicSchemes/Weapon/305- Axe.gart")));
    EXPECT_EQ(entry("item_paper.mes", 305), "axe_pd.art");

    // Item: ground from the game, inventory new; the line shows the inventory art.
    TFormPotArt items;
    items.FormActivate();
    items.GroupBox1->CheckBox1->setChecked(true);  // "apple"
    chooseFiles(items.GroupBox2, "jam");
    items.EditSets1Click();
    ArtSetSlotList* ilist = items.slotList();
    EXPECT_EQ(ilist->GroupBox1->title(), "  Potion Art  ");
    EXPECT_EQ(ilist->ListBox1->item(1)->text(), "4101- cheese.art");
    ilist->Button1Click();  // the set name box is not read
    EXPECT_EQ(dialogs.last()->text,
              "Item Art has been saved successfully!\n\rYour new art won't appear until you restart the Atelier.");
    EXPECT_EQ(ilist->ListBox1->currentItem()->text(), "4100- jam.art");
    EXPECT_EQ(entry("item_ground.mes", 4100), "apple.art");

    // Schematic: saved, then deleted back to the placeholder.
    TFormSchemaArt schematics;
    schematics.FormActivate();
    EXPECT_EQ(schematics.views.size(), 1u);
    EXPECT_EQ(schematics.GroupBox1->CheckBox1, nullptr);
    schematics.EditSets1Click();
    ArtSetSlotList* slist = schematics.slotList();
    EXPECT_EQ(slist->Edit1, nullptr);
    EXPECT_EQ(slist->Label1->text(), "Edit your schematics art :");
    slist->Button1Click();
    EXPECT_EQ(dialogs.last()->caption, "Missing File");
    EXPECT_EQ(dialogs.last()->text, "Please select a Schematic Art ...");
    chooseFiles(schematics.GroupBox1, "drawing");
    slist->Button1Click();
    EXPECT_EQ(slist->ListBox1->currentItem()->text(), "850- drawing.art");
    EXPECT_TRUE(fs::exists(project("Pack/Current/art/interface/drawing.art")));
    EXPECT_TRUE(fs::exists(project("Conf/Pics/Interface/drawing_0_0_0.bmp")));
    dialogs.answer(MsgResult::Yes);
    slist->Button2Click();
    EXPECT_EQ(dialogs.last()->text, "Delete this art set?\n\rYou may need to change items using this set.");
    EXPECT_EQ(slist->ListBox1->currentItem()->text(), "850- blank_scheme.art");
    EXPECT_EQ(entry("interface.mes", 850), "blank_scheme.art");
    EXPECT_FALSE(fs::exists(project("Pack/Current/art/interface/drawing.art")));
}

TEST_F(ArtSetForms, UnreadableSkinIsReportedAndTheSkinStays)
{
    testsupport::writeFile(project("Conf/GraphicSchemes/8005 - Broken.gart"), "Broken\r\n1\r\nx\r\n");
    TFormArtManager editor;
    editor.FormActivate();
    ASSERT_EQ(editor.ComboBox4->itemText(1), "8005 - Broken");
    editor.ComboBox4->setCurrentIndex(1);
    EXPECT_EQ(dialogs.last()->caption, "Skin");
    EXPECT_EQ(editor.Skin.words[0], 578);
}

TEST_F(ArtSetForms, DropDownListsTakeNoTypedText)
{
    TFormArtManager editor;
    editor.FormActivate();
    TFormPortraitArt portraits;
    editor.GroupBox1->CheckBox1->setChecked(true);
    for (QComboBox* box : {editor.ComboBox4, editor.GroupBox1->ComboBox1, portraits.ComboBox1}) {
        const int before = box->currentIndex();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z");
        QApplication::sendEvent(box, &press);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(box, &down);  // keys that type nothing still move
        EXPECT_EQ(box->currentIndex(), before + 1);
    }
}

// ---- names from the table of odd names ---------------------------------------------------------

namespace {

// Whether a name made of these bytes can be a file name of the project's folders: a single name
// that a Windows folder can hold too, within the file system's 255 bytes.
bool fitsAFolder(const std::string& fileName)
{
    if (fileName.empty() || fileName == "." || fileName == ".." || fileName.size() > 255) return false;
    for (char c : fileName)
        if (static_cast<unsigned char>(c) < 32 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
            return false;
    return fileName.back() != ' ' && fileName.back() != '.';
}

} // namespace

// A skin scheme is listed as its file is named on disk (through the file-name encoding, never a
// code page) and chosen by the file its row keeps: each odd name that can be a file name, and one
// whose bytes are not UTF-8, is listed as named and, chosen, gives its own skin.
TEST_F(ArtSetForms, SkinsOfOddNamesAreListedAsOnDiskAndChosenByTheirFile)
{
    std::vector<std::string> files;  // each without ".gart", numbers 8100 on
    for (const testsupport::OddName& odd : testsupport::oddNames()) {
        const std::string file = std::to_string(8100 + files.size()) + " " + odd.text;
        if (file.find('/') == std::string::npos && file.size() + 5 <= 255) files.push_back(file);
    }
    files.push_back(std::to_string(8100 + files.size()) + " " + testsupport::nonUtf8FileName());
    // Gloves skins, each with its own third word, written under their names' very bytes.
    for (std::size_t i = 0; i < files.size(); ++i) {
        GraphicScheme s;
        s.name = "Skin";
        s.kind = 1;
        s.words = {49152, 0, std::uint16_t(1000 + i), 11, 12, 13, 14, 15, 16, 17};
        arttest::writeNamedByBytes(project("Conf/GraphicSchemes") / (files[i] + ".gart"), graphicSchemeText(s));
    }
    writeScheme(project("Conf/GraphicSchemes/Weapon/6010 \xD0\x9A\xD0\xBE\xD0\xBB\xD1\x8C\xD1\x87\xD1\x83\xD0\xB3\xD0\xB0.gart"),
                "Mail", 2, 960, 24576);

    TFormArtManager editor;
    editor.FormActivate();
    ASSERT_EQ(editor.ComboBox4->currentText(), "8000 - Chest");
    for (std::size_t i = 0; i < files.size(); ++i) {
        const QString shown = platform::fromFileName(files[i]);
        SCOPED_TRACE(shown.toStdString());
        const int row = editor.ComboBox4->findText(shown, Qt::MatchExactly);
        ASSERT_GE(row, 0) << "listed as: " << items(editor.ComboBox4).join(" | ").toStdString();
        editor.ComboBox4->setCurrentIndex(0);
        editor.ComboBox4->setCurrentIndex(row);
        EXPECT_EQ(editor.Skin.words[2], 1000 + i);
        editor.EditSets1Click();
        EXPECT_EQ(editor.slotList()->GroupBox1->title(), "  Gloves Art  ");
    }

    // Weapon skins are listed and chosen the same way.
    TFormArtWeap weapons;
    weapons.FormActivate();
    const int row = weapons.ComboBox4->findText(
        QString::fromUtf8("6010 \xD0\x9A\xD0\xBE\xD0\xBB\xD1\x8C\xD1\x87\xD1\x83\xD0\xB3\xD0\xB0"));
    ASSERT_GE(row, 0) << items(weapons.ComboBox4).join(" | ").toStdString();
    weapons.ComboBox4->setCurrentIndex(row);
    EXPECT_EQ(weapons.Skin.kind, 2);
    EXPECT_EQ(weapons.Skin.words[0], 960);
}

// A set name becomes the scheme's file name through the platform's game-text pair: each odd name
// typed into "Set Name :" is either saved (the scheme named after it in the file-name encoding,
// the name inside in the game's code page, the slot list showing it before and after a reload) or
// refused with a message before anything is written.
TEST_F(ArtSetForms, SetNamesFromTheOddNamesTableAreSavedOrRefusedWhole)
{
    TFormArtManager editor;
    editor.FormActivate();
    for (ArtSetViewBox* v : editor.views) v->CheckBox1->setChecked(true);  // game arts g1, i1, p1
    editor.EditSets1Click();
    ArtSetSlotList* list = editor.slotList();
    const fs::path schemes = project("Conf/GraphicSchemes");

    for (const testsupport::OddName& odd : testsupport::oddNames()) {
        SCOPED_TRACE(odd.label);
        const QString typed = QString::fromUtf8(odd.text);
        const std::string gameText = odd.inCodePage ? platform::toCp1252(typed) : std::string();
        const std::string fileName = "2185- " + odd.text + ".gart";
        const bool saved = odd.inCodePage && fitsAFolder(fileName);
        const std::vector<fs::path> before = platform::listFolder(schemes, "2185-*.gart");
        const std::string inven = platform::readFileText(project("Conf/item_inven.mes"));
        const QString lineBefore = list->ListBox1->item(5)->text();

        list->ListBox1->setCurrentRow(5);
        list->Edit1->setText(typed);
        dialogs.clear();
        list->Button1->click();
        ASSERT_NE(dialogs.last(), nullptr);
        if (saved) {
            EXPECT_EQ(dialogs.last()->caption, "Art Saved") << dialogs.last()->text.toStdString();
            EXPECT_EQ(list->ListBox1->currentItem()->text(), "2185- " + typed);
            ASSERT_EQ(platform::listFolder(schemes, "2185-*.gart"), std::vector<fs::path>{schemes / fileName});
            EXPECT_EQ(readGraphicScheme(schemes / fileName).name, gameText);
            EXPECT_TRUE(fs::exists(project("Conf/NewContent/Schemes") / fileName));
            editor.EditSets1Click();
            EXPECT_EQ(list->ListBox1->item(5)->text(), "2185- " + typed);
        } else {
            EXPECT_EQ(dialogs.last()->caption, "Wrong Name") << dialogs.last()->text.toStdString();
            EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Warning);
            EXPECT_TRUE(dialogs.last()->text.contains(typed)) << dialogs.last()->text.toStdString();
            EXPECT_EQ(list->ListBox1->currentItem()->text(), lineBefore);
            EXPECT_EQ(platform::listFolder(schemes, "2185-*.gart"), before);
            EXPECT_EQ(platform::readFileText(project("Conf/item_inven.mes")), inven);
        }
    }

    // A name that differs only in letter case: one scheme for the slot, holding the new name.
    for (const char* name : {testsupport::caseOnlyLower(), testsupport::caseOnlyUpper()}) {
        list->ListBox1->setCurrentRow(5);
        list->Edit1->setText(name);
        list->Button1->click();
        EXPECT_EQ(dialogs.last()->caption, "Art Saved");
    }
    const std::vector<fs::path> left = platform::listFolder(schemes, "2185-*.gart");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(readGraphicScheme(left[0]).name, testsupport::caseOnlyUpper());
    editor.EditSets1Click();
    EXPECT_EQ(list->ListBox1->item(5)->text(), QString("2185- ") + testsupport::caseOnlyUpper());
}

// A chosen art file whose name is not valid in the file-name encoding cannot be named in the
// art-name lists (game text): the save is refused before anything is written.
TEST_F(ArtSetForms, AnArtFileWhoseNameIsNotUtf8IsRefusedBeforeAnythingIsWritten)
{
    const fs::path art = dir / "input" / (testsupport::nonUtf8FileName() + ".art");
    writeBmp(dir / "input" / "cafe.bmp", qRgb(1, 2, 3));
    arttest::writeNamedByBytes(art, "ART");
    ASSERT_TRUE(fs::is_regular_file(art));
    ArtSetRequest rq;
    rq.kind = ArtSetKind::Item;
    rq.slot = 4100;
    rq.views = {ArtSetView{true, {}, {}, "apple"}, ArtSetView{false, dir / "input" / "cafe.bmp", art, {}}};
    rq.slotLine = "4100- needart.art";
    const std::string inven = platform::readFileText(project("Conf/item_inven.mes"));
    EXPECT_THROW(SaveArtSet(rq), platform::FormatError);
    EXPECT_EQ(platform::readFileText(project("Conf/item_inven.mes")), inven);
    EXPECT_TRUE(platform::listFolder(project("Pack/Current/art/item")).empty());
}
