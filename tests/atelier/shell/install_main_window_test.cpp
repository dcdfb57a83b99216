// The main window's "Vorlane" menu reaches install, restore and the package builder.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include "atelier/shell/forms/Forms.h"
#include "atelier/shell/forms/MainWindow.h"
#include "atelier/shell/forms/PackageBuilderForm.h"
#include "atelier/shell/forms/ProgressForm.h"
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
    // Each close offers to stop the packer; the user lets it run.
    auto letItRun = [&] {
        for (int i = 0; i < 3; ++i) dialogs.answer(MsgResult::No);
    };
    dialogs.answer(MsgResult::Ok);
    letItRun();
    Form16->ApplyModToVorlane1->trigger();
    EXPECT_TRUE(mainStayed);
    EXPECT_TRUE(builderStayed);
    EXPECT_TRUE(dialogs.saw("Vorlane is Ready"));
    EXPECT_TRUE(dialogs.saw("Please wait"));

    dialogs.clear();
    mainStayed = builderStayed = false;
    dialogs.answer(MsgResult::Ok);
    letItRun();
    Form20->SpeedButton2Click();
    EXPECT_TRUE(mainStayed);
    EXPECT_TRUE(builderStayed);
    EXPECT_TRUE(dialogs.saw("Package Created"));
    // Afterwards both close as usual.
    Form20->SpeedButton1Click();
    EXPECT_FALSE(Form20->isVisible());
}

// A packer that never ends (a wine that hangs in its first-run set-up) is shown while install or
// the package builder waits for it, and the user stops it there: the command ends as a failure,
// the game as it was and no package made.
TEST_F(MainWindowInstall, APackerThatNeverEndsIsShownAndStopped)
{
    const auto gameBefore = snapshot(game.root);
    QString shown;
    bool stopOffered = false;
    runner.onRun([&](const testsupport::RunCall& call) {
        shown = Form14->Label1->text();
        stopOffered = Form14->isVisible() && Form14->StopButton->isVisible();
        QTimer::singleShot(0, Form14->StopButton, &QPushButton::click);  // the user presses "Stop"
        return testsupport::runUntilStopped(call);
    });
    dialogs.answer(MsgResult::Ok);
    Form16->ApplyModToVorlane1->trigger();
    EXPECT_TRUE(shown.contains("Kegmaker.exe")) << shown.toStdString();
    EXPECT_TRUE(stopOffered);
    EXPECT_FALSE(Form14->isVisible());
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->caption, "Applying Changes");
    EXPECT_TRUE(dialogs.last()->text.contains("was stopped")) << dialogs.last()->text.toStdString();
    EXPECT_FALSE(dialogs.saw("Vorlane is Ready"));
    EXPECT_EQ(snapshot(game.root), gameBefore);
    EXPECT_FALSE(fs::exists(project / "Pack/Current/Vorlane.PATCH6"));
    EXPECT_TRUE(Form16->LogEdit->toPlainText().contains(" - The packer was stopped.")) << Form16->LogEdit->toPlainText().toStdString();

    shown.clear();
    Form16->CreateModPackage1->trigger();
    dialogs.answer(MsgResult::Ok);
    Form20->SpeedButton2->click();
    EXPECT_TRUE(shown.contains("Kegmaker.exe")) << shown.toStdString();
    EXPECT_EQ(dialogs.last()->caption, "Creating Package");
    EXPECT_TRUE(dialogs.last()->text.contains("was stopped")) << dialogs.last()->text.toStdString();
    EXPECT_FALSE(fs::exists(project / "Pack/Compiled" / Form20->Edit2->text().toStdString()));
    EXPECT_EQ(snapshot(game.root), gameBefore);
}

// Work elsewhere that shows its own status while the packer hangs (an atelier opened meanwhile
// loads its lists) leaves the packer in sight with its "Stop" once it is done.
TEST_F(MainWindowInstall, AStatusShownElsewhereWhileThePackerHangsLeavesItsStopInSight)
{
    bool stopOffered = false;
    QString shown;
    runner.onRun([&](const testsupport::RunCall& call) {
        atelier::showProgress("Loading Containers...");
        atelier::closeProgress();
        shown = Form14->Label1->text();
        stopOffered = Form14->isVisible() && Form14->StopButton->isVisible();
        QTimer::singleShot(0, Form14->StopButton, &QPushButton::click);
        return testsupport::runUntilStopped(call);
    });
    dialogs.answer(MsgResult::Ok);
    Form16->ApplyModToVorlane1->trigger();
    EXPECT_TRUE(stopOffered);
    EXPECT_TRUE(shown.contains("Kegmaker.exe")) << shown.toStdString();
    EXPECT_FALSE(Form14->isVisible());
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_TRUE(dialogs.last()->text.contains("was stopped")) << dialogs.last()->text.toStdString();
}

// Closing the program while the packer hangs offers to stop it instead of only asking to wait;
// once it has ended the program closes.
TEST_F(MainWindowInstall, ClosingWhileThePackerHangsOffersToStopIt)
{
    // The fixture has set the project and the game up: no start-up work while the packer runs.
    Form16->FirstActivation = false;
    Form16->show();
    bool stayed = false;
    runner.onRun([&](const testsupport::RunCall& call) {
        QTimer::singleShot(0, Form16, [&] {
            Form16->close();
            stayed = Form16->isVisible();
        });
        return testsupport::runUntilStopped(call);
    });
    const auto gameBefore = snapshot(game.root);
    dialogs.answer(MsgResult::Ok);   // the install's question
    dialogs.answer(MsgResult::Yes);  // stop the packer
    Form16->ApplyModToVorlane1->trigger();
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(dialogs.saw("Stop it now?"));
    EXPECT_TRUE(dialogs.saw("was stopped"));
    EXPECT_EQ(snapshot(game.root), gameBefore);
    Form16->close();
    EXPECT_FALSE(Form16->isVisible());
}

} // namespace
