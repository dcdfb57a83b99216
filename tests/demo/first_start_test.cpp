// The first start on a game whose message files lie only inside its data archives: the settings
// form's Apply runs the shipped extraction script (and gather_mes beside it) for real, the
// message files reach the project's Conf folder, and the next Apply enables the main window.
#include "tests/atelier/shell/FormsFixture.h"

#include <QComboBox>
#include <QCoreApplication>

#include "atelier/objects/forms/TForm1.h"
#include "atelier/shell/core/Extraction.h"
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

TEST_F(FirstStart, EveryAtelierOpensOnTheDemoWorldWithoutABox)
{
    testsupport::DemoWorld world = testsupport::makeDemoWorld(tmp / "Demo Game");
    ASSERT_EQ(mesgather::Gather(world.game.root, project / "Conf", mesgather::ProjectMesFiles(), {}), 0);
    ASSERT_TRUE(platform::copyTree(fs::path(VORLANE_DIST_DIR) / "Atelier" / "Template", project / "Template"));
    for (const char* f : {"Pics", "GraphicSchemes"})
        ASSERT_TRUE(platform::copyTree(shippedConf() / f, project / "Conf" / f)) << f;
    testsupport::writeFile(project / "Conf" / "Config.conf", world.game.exe.string() + "\r\n");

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

} // namespace
