// Install, restore, a mod package and the campaign extraction on the demo world, from a project
// laid out as the runnable tree ships it, through the main window's menus with the real program
// runner: the Atelier's own packer does the packing and extracting, since the demo world has no
// "Kegmaker.exe". The modules are read back with the test's own archive reader.
#include "tests/atelier/shell/forms_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QTextEdit>

#include "atelier/shell/forms/PackageBuilderForm.h"
#include "atelier/shell/tools/MesGather.h"
#include "tests/atelier/shell/install_fixture.h"
#include "tests/support/DatReader.h"
#include "tests/support/builders/DemoWorld.h"

namespace {

namespace fs = std::filesystem;
using platform::MsgResult;

class DemoInstall : public shelltest::FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        world = testsupport::makeDemoWorld(tmp / "Demo Game");
        // The project folder as shipped (the programs of Utilities aside).
        const fs::path shipped = fs::path(VORLANE_DIST_DIR) / "Atelier";
        for (const fs::path& entry : platform::listFolder(shipped, "*", platform::ListKind::Both)) {
            if (entry.filename() != "Utilities") {
                ASSERT_TRUE(platform::copyTree(entry, project / entry.filename())) << entry;
            }
        }
        ASSERT_FALSE(fs::exists(project / "Pack" / "Current" / "Kegmaker.exe"));
        // The first start's extraction, then the settings.
        ASSERT_EQ(mesgather::Gather(world.game.root, project / "Conf", mesgather::ProjectMesFiles(), {}), 0);
        configure();
        ASSERT_TRUE(Form16->isEnabled());
    }
    // As the start command does it: the configuration written beside the program.
    virtual void configure()
    {
        testsupport::writeFile(project / "Conf" / "Config.conf",
                               world.game.exe.string() + "\r\n" + world.game.worldEditor.string() + "\r\n");
        Form16->FormActivate();
    }
    QString log() const { return Form16->LogEdit->toPlainText(); }
    // The members a module built from the project holds: the packing folder's files.
    std::map<std::string, std::string> packedFiles() const
    {
        std::map<std::string, std::string> out;
        for (const char* f : {"gamedesc.mes", "gameitemeffect.mes"}) out[std::string("mes\\") + f] = read(project / "Conf" / f);
        out["oemes\\gameoname.mes"] = read(project / "Conf" / "gameoname.mes");
        out["art\\item\\knife_inv.art"] = knifeArt;
        return out;
    }
    static std::map<std::string, std::string> members(const fs::path& module)
    {
        const dattest::ReadArchive a = dattest::readArchive(module);
        dattest::expectWellFormed(a);
        return a.memberFiles();
    }

    testsupport::DemoWorld world;
    testsupport::ScriptedDialogs dialogs;
    std::string knifeArt;
};

TEST_F(DemoInstall, InstallRestoreAndPackageRunWithTheAtelierPacker)
{
    // An art of the project's own, as the art ateliers keep them in the packing folder.
    ASSERT_EQ(world.arts.front().filename(), "knife_inv.art");
    knifeArt = read(world.arts.front());
    testsupport::writeFile(project / "Pack" / "Current" / "art" / "item" / "knife_inv.art", knifeArt);

    dialogs.answer(MsgResult::Ok);
    Form16->ApplyModToVorlane1->trigger();
    ASSERT_TRUE(dialogs.saw("Vorlane is Ready")) << dialogs.last()->text.toStdString();
    EXPECT_TRUE(log().contains("Packing Vorlane.PATCH6 with the Atelier's own packer")) << log().toStdString();
    EXPECT_TRUE(log().contains(" - Vorlane Content Updated..."));
    const fs::path module = world.game.root / "modules" / "Vorlane.PATCH6";
    EXPECT_EQ(members(module), packedFiles());
    EXPECT_FALSE(fs::exists(project / "Pack" / "Current" / "Vorlane.PATCH6"));
    EXPECT_EQ(read(world.game.root / "data" / "mes" / "gamedesc.mes"), read(project / "Conf" / "gamedesc.mes"));
    EXPECT_EQ(read(world.game.root / "data" / "art" / "item" / "knife_inv.art"), knifeArt);

    dialogs.answer(MsgResult::Ok);
    Form16->RestoreVorlane1->trigger();
    ASSERT_TRUE(dialogs.saw("Vorlane Restored")) << dialogs.last()->text.toStdString();
    EXPECT_FALSE(fs::exists(module));

    Form16->CreateModPackage1->trigger();
    Form20->Edit2->setText("Ashfen Tales");
    dialogs.answer(MsgResult::Ok);
    Form20->SpeedButton2->click();
    ASSERT_TRUE(dialogs.saw("Package Created")) << dialogs.last()->text.toStdString();
    const fs::path package = project / "Pack" / "Compiled" / "Ashfen Tales";
    EXPECT_EQ(members(package / "content" / "modules" / "Vorlane.PATCH6"), packedFiles());
    EXPECT_EQ(read(package / "content" / "data" / "rules" / "effect.mes"), read(project / "Conf" / "effect.mes"));
    EXPECT_TRUE(log().contains(" - Vorlane Package Created..."));
}

// The files that differ between two trees, by name (their bytes are too long to show).
std::vector<std::string> differences(const std::map<std::string, std::string>& a,
                                     const std::map<std::string, std::string>& b)
{
    std::vector<std::string> out;
    for (const auto& [name, bytes] : a)
        if (auto it = b.find(name); it == b.end() || it->second != bytes) out.push_back(name);
    for (const auto& [name, bytes] : b)
        if (!a.contains(name)) out.push_back(name);
    return out;
}

TEST_F(DemoInstall, InstallThenRestoreGivesTheDemoWorldBack)
{
    // The start command's settings step puts the demo's clean prototypes where Restore takes them.
    fs::create_directories(project / "Utilities" / "runeslate_beta_26");
    testsupport::pointSettingsAtDemoWorld(world.game.root, tmp.path());
    ASSERT_EQ(platform::listFolder(project / "Conf" / "CleanBackup", "*.pro").size(), world.prototypes.size());
    const auto shipped = installtest::snapshot(world.game.root);

    dialogs.answer(MsgResult::Ok);
    Form16->ApplyModToVorlane1->trigger();
    ASSERT_TRUE(dialogs.saw("Vorlane is Ready")) << dialogs.last()->text.toStdString();
    EXPECT_FALSE(differences(shipped, installtest::snapshot(world.game.root)).empty());

    dialogs.answer(MsgResult::Ok);
    Form16->RestoreVorlane1->trigger();
    ASSERT_TRUE(dialogs.saw("Vorlane Restored")) << dialogs.last()->text.toStdString();
    EXPECT_EQ(differences(shipped, installtest::snapshot(world.game.root)), std::vector<std::string>{});
}

// The game chosen in the settings form, as the ReadMe's first start tells the modder to: no
// clean prototypes of the demo world are in "Conf\CleanBackup", so the game's own prototypes
// are put back from the copy the first install kept.
class DemoInstallThroughTheSettings : public DemoInstall {
protected:
    void configure() override
    {
        Form16->FormActivate();
        ASSERT_TRUE(Form10->isVisible());
        dialogs.answerFile(QString::fromStdString(world.game.exe.string()));
        Form10->SpeedButton1->click();
        dialogs.answerFile(QString::fromStdString(world.game.worldEditor.string()));
        Form10->SpeedButton2->click();
        Form10->SpeedButton3->click();
        ASSERT_FALSE(Form10->isVisible());
    }
};

TEST_F(DemoInstallThroughTheSettings, InstallThenRestoreGivesTheDemoWorldBack)
{
    ASSERT_TRUE(platform::listFolder(project / "Conf" / "CleanBackup", "*.pro").empty());
    ASSERT_FALSE(world.prototypes.empty());
    const auto shipped = installtest::snapshot(world.game.root);

    dialogs.answer(MsgResult::Ok);
    Form16->ApplyModToVorlane1->trigger();
    ASSERT_TRUE(dialogs.saw("Vorlane is Ready")) << dialogs.last()->text.toStdString();
    dialogs.answer(MsgResult::Ok);
    Form16->ApplyModToVorlane1->trigger();

    dialogs.answer(MsgResult::Ok);
    Form16->RestoreVorlane1->trigger();
    ASSERT_TRUE(dialogs.saw("Vorlane Restored")) << dialogs.last()->text.toStdString();
    EXPECT_EQ(differences(shipped, installtest::snapshot(world.game.root)), std::vector<std::string>{});
    for (const testsupport::DemoPrototype& p : world.prototypes)
        EXPECT_TRUE(fs::exists(platform::join(world.game.root / "data", p.file))) << p.file;
}

TEST_F(DemoInstall, CampaignExtractionFillsTheWorkingModule)
{
    dialogs.answer(MsgResult::Yes);
    Form16->ExtractVorlaneCampaignEditinWorldEd1->trigger();
    const fs::path working = world.game.root / "modules" / "Vorlane.PATCH5";
    for (const auto& [name, bytes] : world.campaignMembers)
        EXPECT_EQ(read(platform::join(working, name)), bytes) << name;
    // The main campaign's folder is copied in too.
    EXPECT_EQ(read(working / "Save" / "Slot0001.tfaf"), read(world.save));
    EXPECT_TRUE(log().contains("with the Atelier's own packer datpack")) << log().toStdString();
    EXPECT_TRUE(log().contains("Done. Open the module Vorlane.PATCH5 in WorldEd.")) << log().toStdString();
}

TEST_F(DemoInstall, CampaignExtractionReportsAPackerThatFailed)
{
    testsupport::writeFile(world.campaign, std::string("no archive at all, only words"));
    dialogs.answer(MsgResult::Yes);
    Form16->ExtractVorlaneCampaignEditinWorldEd1->trigger();
    EXPECT_TRUE(log().contains("Failed: the packer could not extract modules/Vorlane.dat")) << log().toStdString();
    EXPECT_FALSE(log().contains("Done.")) << log().toStdString();
}

} // namespace
