// The first start on a game whose message files lie only inside its data archives: the settings
// form's Apply runs the shipped extraction script (and gather_mes beside it) for real, the
// message files reach the project's Conf folder, and the next Apply enables the main window.
#include "tests/atelier/shell/forms_fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>

#include "atelier/objects/core/ProtoRecord.h"
#include "atelier/objects/forms/ArmorAtelierForm.h"
#include "atelier/objects/forms/ArmorSaveSlotsForm.h"
#include "atelier/objects/forms/ArmorEditSlotsForm.h"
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

} // namespace
