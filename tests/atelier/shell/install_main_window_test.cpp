// The main window's "Vorlane" menu reaches install, restore and the package builder.
#include <QAction>
#include <QTextEdit>

#include <gtest/gtest.h>

#include "atelier/shell/forms/Forms.h"
#include "atelier/shell/forms/MainWindow.h"
#include "atelier/shell/forms/PackageBuilderForm.h"
#include "tests/atelier/shell/install_fixture.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using namespace installtest;
using platform::MsgResult;

class MainWindowInstall : public InstallWorld {
protected:
    void SetUp() override
    {
        InstallWorld::SetUp();
        createForms();
    }
    void TearDown() override
    {
        destroyForms();
        InstallWorld::TearDown();
    }
    testsupport::ScriptedDialogs dialogs;
};

TEST_F(MainWindowInstall, ApplyAndRestoreRunFromTheMenuAndLog)
{
    dialogs.answer(MsgResult::Ok);
    Form16->ApplyModToVorlane1->trigger();
    EXPECT_TRUE(dialogs.saw("Vorlane is Ready"));
    EXPECT_EQ(wordAt(game.exe, 0x1B3860), 6380u);
    EXPECT_TRUE(Form16->LogEdit->toPlainText().contains(" - Vorlane Content Updated..."));

    dialogs.answer(MsgResult::Ok);
    Form16->RestoreVorlane1->trigger();
    EXPECT_TRUE(dialogs.saw("Vorlane Restored"));
    EXPECT_EQ(wordAt(game.exe, 0x1B3860), 6179u);
    EXPECT_TRUE(Form16->LogEdit->toPlainText().contains(" - Vorlane Content Restored..."));
}

// The log names files and folders as they are on disk, as the boxes do.
TEST_F(MainWindowInstall, TheLogNamesAFileOutsideAsciiAsItIsOnDisk)
{
    const std::string name = "00002Schwert M\u00fcller.scr";
    testsupport::writeFile(project / "Scr" / name, "SCR");
    const fs::path installed = game.root / "data" / "scr" / name;
    testsupport::writeFile(installed, "old");
    markReadOnly(installed);
    Form16->ApplyModToVorlane1->trigger();
    EXPECT_TRUE(dialogs.saw(QString::fromUtf8(name + " is read-only")));
    const QString log = Form16->LogEdit->toPlainText();
    EXPECT_TRUE(log.contains(" - Vorlane Content Update Refused")) << log.toStdString();
    EXPECT_TRUE(log.contains(QString::fromUtf8(name + " is read-only"))) << log.toStdString();
}

TEST_F(MainWindowInstall, CreateModInstallerShowsThePackageBuilder)
{
    ASSERT_NE(Form20, nullptr);
    EXPECT_FALSE(Form20->isVisible());
    Form16->CreateModPackage1->trigger();
    EXPECT_TRUE(Form20->isVisible());
    EXPECT_TRUE(Form20->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    dialogs.answer(MsgResult::Ok);
    Form20->SpeedButton2Click();
    EXPECT_TRUE(Form16->LogEdit->toPlainText().contains(" - Vorlane Package Created..."));
    Form20->SpeedButton1Click();
    EXPECT_FALSE(Form20->isVisible());
}

TEST_F(MainWindowInstall, ClosingWhileInstallOrPackageBuildingRunsIsRefused)
{
    Form16->show();
    Form16->CreateModPackage1->trigger();
    auto packer = testsupport::stubPacker();
    bool mainStayed = false, builderStayed = false;
    runner.onRun([&](const testsupport::RunCall& call) {
        // The user presses Exit, the window's close button and the builder's Exit meanwhile.
        Form16->SpeedButton1Click();
        Form16->close();
        mainStayed = Form16->isVisible();
        Form20->SpeedButton1Click();
        builderStayed = Form20->isVisible();
        return packer(call);
    });
    dialogs.answer(MsgResult::Ok);
    Form16->ApplyModToVorlane1->trigger();
    EXPECT_TRUE(mainStayed);
    EXPECT_TRUE(builderStayed);
    EXPECT_TRUE(dialogs.saw("Vorlane is Ready"));
    EXPECT_TRUE(dialogs.saw("Please wait"));

    dialogs.clear();
    mainStayed = builderStayed = false;
    dialogs.answer(MsgResult::Ok);
    Form20->SpeedButton2Click();
    EXPECT_TRUE(mainStayed);
    EXPECT_TRUE(builderStayed);
    EXPECT_TRUE(dialogs.saw("Package Created"));
    // Afterwards both close as usual.
    Form20->SpeedButton1Click();
    EXPECT_FALSE(Form20->isVisible());
}

} // namespace
