// The first start on a game whose message files lie only inside its data archives: the settings
// form's Apply runs the shipped extraction script (and gather_mes beside it) for real, the
// message files reach the project's Conf folder, and the next Apply enables the main window.
#include "tests/atelier/shell/forms_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>

#include "atelier/objects/core/ProtoRecord.h"
#include "atelier/objects/forms/ArmorAtelierForm.h"
#include "atelier/objects/forms/ArmorSaveSlotsForm.h"
#include "atelier/objects/forms/ArmorEditSlotsForm.h"
#include "atelier/objects/forms/ItemAtelierForm.h"
#include "atelier/objects/forms/WeaponAtelierForm.h"
#include "atelier/art/forms/WeaponArtForm.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/MesFiles.h"
#include "atelier/shell/core/Extraction.h"
#include "platform/Bytes.h"
#include "atelier/shell/tools/MesGather.h"
#include "tests/support/builders/DemoWorld.h"

namespace {

namespace fs = std::filesystem;

fs::path shippedConf() { return fs::path(VORLANE_DIST_DIR) / "Atelier" / "Conf"; }

class FirstStart : public shelltest::FormsTest {};

TEST_F(FirstStart, MessageFilesOnlyInArchivesReachTheProjectAndTheMainWindowOpens)
{
    for (const char* f : {atelier::kExtractScript, atelier::kExtractShellScript, atelier::kExtractTool})
        ASSERT_TRUE(platform::copyFile(shippedConf() / f, project / "Conf" / f)) << f;
    testsupport::DemoWorld world = testsupport::makeDemoWorld(tmp / "Demo Game");
    ASSERT_FALSE(fs::exists(world.game.root / "data" / "oemes" / "oname.mes"));  // only in the archive

    testsupport::ScriptedDialogs dialogs;
    Form16->FormActivate();
    ASSERT_TRUE(Form10->isVisible());
    dialogs.answerFile(QString::fromStdString(world.game.exe.string()));
    Form10->SpeedButton1Click();
    Form10->SpeedButton3Click();
    Form10->waitForExtraction();

    for (const mesgather::Wanted& w : mesgather::ProjectMesFiles())
        EXPECT_TRUE(fs::is_regular_file(project / "Conf" / w.output)) << w.output;
    EXPECT_FALSE(fs::exists(world.game.root / "EXTRACTED_MES"));
    EXPECT_FALSE(fs::exists(world.game.root / atelier::kExtractTool));
    QString log = Form10->RichEdit1->toPlainText();
    EXPECT_TRUE(log.contains("Extracted oname.mes from vorlane1.dat")) << log.toStdString();
    EXPECT_FALSE(log.contains("Not found")) << log.toStdString();

    Form10->SpeedButton3Click();
    EXPECT_FALSE(Form10->isVisible());
    EXPECT_TRUE(Form16->isEnabled());
    // The only box was the notice that the extraction starts.
    ASSERT_EQ(dialogs.asked().size(), 2u);  // the picker and the notice
    EXPECT_EQ(dialogs.asked()[1].text, "Vorlane Atelier will extract language files, it can take some time.");
}

// The project on the demo world after the first start: its message files gathered, the
// shipped templates and pictures in place, the game configured.
class OnTheDemoWorld : public FirstStart {
protected:
    void SetUp() override
    {
        FirstStart::SetUp();
        world = testsupport::makeDemoWorld(tmp / "Demo Game");
        ASSERT_EQ(mesgather::Gather(world.game.root, project / "Conf", mesgather::ProjectMesFiles(), {}), 0);
        ASSERT_TRUE(platform::copyTree(fs::path(VORLANE_DIST_DIR) / "Atelier" / "Template", project / "Template"));
        for (const char* f : {"Pics", "GraphicSchemes"})
            ASSERT_TRUE(platform::copyTree(shippedConf() / f, project / "Conf" / f)) << f;
        testsupport::writeFile(project / "Conf" / "Config.conf", world.game.exe.string() + "\r\n");
        fs::create_directories(project / "Armors");  // shipped with the project
    }
    testsupport::DemoWorld world;
};

TEST_F(OnTheDemoWorld, EveryAtelierOpensWithoutABox)
{
    testsupport::ScriptedDialogs dialogs;
    Form16->FormActivate();
    ASSERT_TRUE(Form16->isEnabled());
    // Weapons, Armors, Schematics, Backgrounds, Effects, Items, Containers.
    for (auto button : {&TForm16::SpeedButton2Click, &TForm16::SpeedButton3Click, &TForm16::SpeedButton4Click,
                        &TForm16::SpeedButton5Click, &TForm16::SpeedButton6Click, &TForm16::SpeedButton8Click,
                        &TForm16::SpeedButton9Click}) {
        (Form16->*button)();
        QCoreApplication::processEvents();
    }
    // The armor atelier's Load opens the game's own armor chosen by its name.
    const testsupport::DemoPrototype& armor = world.prototypes.front();
    int row = Form1->ComboBox2->findText(QString::fromStdString(std::to_string(armor.description) + "- " + armor.name));
    ASSERT_GE(row, 0);
    Form1->ComboBox2->setCurrentIndex(row);
    Form1->Button5Click();
    EXPECT_EQ(Form1->CurrentArmorFile, platform::join(world.game.root / "data", armor.file));
    EXPECT_EQ(Form1->ComboBox2->currentText().toStdString(), std::to_string(armor.description) + "- " + armor.name);
    for (const auto& asked : dialogs.asked()) ADD_FAILURE() << asked.caption.toStdString() << ": " << asked.text.toStdString();
}

TEST_F(OnTheDemoWorld, TheGameArmorSavedIntoAProjectSlotReadsBackAndReopens)
{
    testsupport::ScriptedDialogs dialogs;
    Form16->FormActivate();
    Form16->SpeedButton3Click();  // Armors
    const testsupport::DemoPrototype& armor = world.prototypes.front();
    const QString name = QString::fromStdString(std::to_string(armor.description) + "- " + armor.name);
    Form1->ComboBox2->setCurrentIndex(Form1->ComboBox2->findText(name));
    Form1->Button5Click();
    platform::Bytes game = platform::readFile(platform::join(world.game.root / "data", armor.file));

    Form1->SaveWeapon1Click();
    ASSERT_TRUE(Form11->isVisible());
    QList<QListWidgetItem*> rows = Form11->ListBox1->findItems("8400-", Qt::MatchStartsWith);
    ASSERT_EQ(rows.size(), 1);
    Form11->ListBox1->setCurrentItem(rows[0]);
    dialogs.answer(platform::MsgResult::Ok);
    Form11->SaveClick();
    EXPECT_FALSE(Form11->isVisible());

    // The file takes the slot's number and the internal name; the record is the game's own with
    // the slot's prototype number.
    std::vector<fs::path> saved = platform::listFolder(project / "Armors", "*.pro");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].filename().string().rfind("008400 - ", 0), 0u) << saved[0].filename();
    platform::Bytes back = platform::readFile(saved[0]);
    ASSERT_EQ(back.size(), game.size());
    EXPECT_EQ(platform::getU32(back, atelier::kProtoNumberOffset, "number"), 8400u);
    atelier::ItemProtoRecord r = atelier::readItemProto(back), g = atelier::readItemProto(game);
    for (std::size_t offset : {0x13Fu, 0x143u})  // name and description numbers
        EXPECT_EQ(r.commonInt(offset), g.commonInt(offset)) << offset;

    // Reopened through "Edit your Armors".
    Form1->OpenWeapon1Click();
    ASSERT_EQ(Form12->ListBox1->count(), 1);
    Form12->ListBox1->setCurrentRow(0);
    Form12->LoadClick();
    EXPECT_EQ(Form1->CurrentArmorFile, saved[0]);
    EXPECT_EQ(Form1->EditId->text(), "8400");
    // Only the overwrite question and the notice of the save.
    for (const auto& asked : dialogs.asked())
        if (!asked.text.startsWith("Your armor will overwrite") && !asked.text.endsWith("Prototype has been saved sucessfully!"))
            ADD_FAILURE() << asked.caption.toStdString() << ": " << asked.text.toStdString();
}

// The picture a label shows is the preview picture the project holds for the art of `number`
// in the art-name list `list`: its name up to the first "." and "_0_0_0.bmp".
void expectShows(QLabel* label, const fs::path& project, int number, const char* list, const char* pics)
{
    SCOPED_TRACE(std::string(list) + " " + std::to_string(number));
    const std::string art = atelier::ReadMesEntry(project / "Conf" / list, number, false);
    ASSERT_GT(art.size(), 4u);
    EXPECT_NE(art, "needart.art");
    const fs::path preview = project / "Conf" / "Pics" / pics / (art.substr(0, art.find('.')) + "_0_0_0.bmp");
    const QImage expected(QString::fromStdString(preview.string()));
    ASSERT_FALSE(expected.isNull()) << preview;
    EXPECT_EQ(label->pixmap().toImage().convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
}

// The number of the art a prototype file names in its two words at `at` and `at + 2`.
int artNumberAt(const fs::path& proto, std::size_t at)
{
    const platform::Bytes b = platform::readFile(proto);
    atelier::ArtIdFields f{};
    return atelier::DecodeArtId(f, platform::getU16(b, at, "art word"), platform::getU16(b, at + 2, "art word"));
}

// Opened as a newcomer opens them: the weapon atelier's art list and the weapon art editor's
// lists hold the demo's weapons; every armor and item template shows the picture of its art.
TEST_F(OnTheDemoWorld, TheArtListsHoldTheDemosArtAndEveryTemplateShowsItsPicture)
{
    testsupport::ScriptedDialogs dialogs;
    Form16->FormActivate();
    Form16->SpeedButton2Click();  // Weapons
    QCoreApplication::processEvents();
    ASSERT_GE(FormWeapon1->ComboBox5->count(), 2);
    EXPECT_EQ(FormWeapon1->ComboBox5->itemText(0), "6020 Short Sword.gart");

    Form16->NewArmorArt1->trigger();  // Art, "New Weapon Set"
    QCoreApplication::processEvents();
    EXPECT_GE(FormArtWeap->ComboBox4->count(), 2);  // the skins
    for (ArtSetViewBox* view : FormArtWeap->views) EXPECT_GT(view->ComboBox1->count(), 0) << view->title().toStdString();

    // Armor templates, chosen from the Template menu: the upper picture is the inventory art,
    // the lower one the ground art (read from the file the template is).
    Form16->SpeedButton3Click();  // Armors
    QCoreApplication::processEvents();
    for (std::size_t i = 0; i < Form1->TemplateActions.size(); ++i) {
        Form1->TemplateActions[i]->trigger();
        SCOPED_TRACE(Form1->CurrentArmorFile.filename().string());
        expectShows(Form1->Image1, project, artNumberAt(Form1->CurrentArmorFile, 0x32D + 0x1F), "item_inven.mes", "Inventory");
        expectShows(Form1->Image2, project, artNumberAt(Form1->CurrentArmorFile, 0x48), "item_ground.mes", "Ground");
    }

    // Item templates: the picture and the art list's text name the inventory art.
    Form16->SpeedButton8Click();  // Items
    QCoreApplication::processEvents();
    EXPECT_GT(Form18->ComboBox6->count(), 1);
    for (std::size_t i = 0; i < Form18->TemplateActions.size(); ++i) {
        Form18->TemplateActions[i]->trigger();
        SCOPED_TRACE(Form18->CurrentItemFile.filename().string());
        const int number = artNumberAt(Form18->CurrentItemFile, 0x32D + 0x1F);
        expectShows(Form18->Image1, project, number, "item_inven.mes", "Inventory");
        EXPECT_TRUE(Form18->ComboBox6->currentText().startsWith(QString::number(number) + "- "))
            << Form18->ComboBox6->currentText().toStdString();
    }
    for (const auto& asked : dialogs.asked()) ADD_FAILURE() << asked.caption.toStdString() << ": " << asked.text.toStdString();
}

} // namespace
