// The main window's "WorldEd" menu through its handlers, with the clipboard capture worker.
#include "forms_fixture.h"

#include <QPushButton>
#include <QTimer>

#include "atelier/shell/core/WorldEd.h"
#include "atelier/shell/forms/WorldEdCommands.h"
#include "platform/Desktop.h"

using namespace atelier;
using shelltest::FormsTest;
namespace fs = std::filesystem;

namespace {

class WorldEdMenu : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        g = configureGame();
        // These two settings lead the handlers to the test's own folders: the batch files are
        // taken from Conf below project, and the game folder is the one holding the configured
        // program.
        AtelierFolder = project;
        GameExePath = g.exe.string();
    }
    fs::path working(const std::string& rel) const { return g.root / "modules" / "Vorlane.PATCH5" / rel; }
    fs::path clean(const std::string& rel) const { return g.root / "modules" / "Vorlane.PATCH_CLEAN" / rel; }

    testsupport::GameFolder g;
    testsupport::ScriptedDialogs dialogs;
    testsupport::StubRunner runner;
};

TEST_F(WorldEdMenu, ExtractAsksThenCopiesTheBatchAndOpensIt)
{
    testsupport::writeFile(project / "Conf" / "VorlaneCampaignEditor.bat", std::string("bat"));
    dialogs.answer(platform::MsgResult::No);
    Form16->ExtractVorlaneCampaignEditinWorldEd1Click();
    // Answering No has to stop the handler before its first step, so neither the copying nor the
    // start may have happened.
    EXPECT_TRUE(runner.calls().empty());
    EXPECT_FALSE(fs::exists(g.root / "VorlaneCampaignEditor.bat"));
    EXPECT_EQ(dialogs.last()->caption, "Extract Vorlane Campaign");
    EXPECT_EQ(dialogs.last()->text, "This will exract the main module to modules\\Vorlane.PATCH5, proceed?");

    dialogs.answer(platform::MsgResult::Yes);
    Form16->ExtractVorlaneCampaignEditinWorldEd1Click();
    EXPECT_EQ(read(g.root / "VorlaneCampaignEditor.bat"), "bat");
    ASSERT_EQ(runner.calls().size(), 1u);
    EXPECT_EQ(runner.calls()[0].program, g.root / "VorlaneCampaignEditor.bat");
    // The batch is started from the game folder, where it was just copied.
    EXPECT_EQ(runner.calls()[0].workDir, g.root);
    EXPECT_TRUE(runner.calls()[0].args.empty());
}

TEST_F(WorldEdMenu, TheBatchsMessagesGoToTheLogAndAFailedStartIsShown)
{
    testsupport::writeFile(project / "Conf" / "VorlaneCampaignEditor.bat", std::string("bat"));
    runner.onRun([](const testsupport::RunCall&) {
        return testsupport::StubRunner::Outcome{1, "Vorlane.PATCH5 already exists: delete it first\r\n"};
    });
    dialogs.answer(platform::MsgResult::Yes);
    Form16->ExtractVorlaneCampaignEditinWorldEd1Click();
    EXPECT_TRUE(Form16->LogEdit->toPlainText().contains("already exists: delete it first"));

    runner.failToStart(true);
    // Dropping the boxes of the first half makes the positions checked below start from zero.
    dialogs.clear();
    dialogs.answer(platform::MsgResult::Yes);
    Form16->ExtractVorlaneCampaignEditinWorldEd1Click();
    Form16->LaunchWorldEd1Click();
    // The three boxes are the extraction question, the error for the batch and the error for
    // WorldEd.exe. The loop starts at 1 because position 0 is the question.
    ASSERT_EQ(dialogs.asked().size(), 3u);
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(dialogs.asked()[i].icon, platform::MsgIcon::Error);
        EXPECT_TRUE(dialogs.asked()[i].text.contains("stub: could not start"));
    }
    EXPECT_TRUE(dialogs.asked()[1].text.contains("VorlaneCampaignEditor.bat"));
    EXPECT_TRUE(dialogs.asked()[2].text.contains("WorldEd.exe"));
}

// The packer the campaign batch runs may never end (a wine that hangs): the extraction is shown
// with "Stop", and a working module it had only begun is removed; one that was there stays.
TEST_F(WorldEdMenu, AnExtractionThatNeverEndsIsShownAndStopped)
{
    testsupport::writeFile(project / "Conf" / "VorlaneCampaignEditor.bat", std::string("bat"));
    QString shown;
    runner.onRun([&](const testsupport::RunCall& call) {
        // This leaves a working module that was only just begun, as a packer halted midway would.
        // The folder did not exist before the run, which is what allows it to be removed
        // afterwards.
        testsupport::writeFile(call.workDir / "modules/Vorlane.PATCH5/maps/m1/00000001.sec", std::string("half"));
        // The label is read while the run is going on. If the form were not visible, the text
        // would stay empty and the check after the click would fail.
        shown = Form14->isVisible() ? Form14->Label1->text() : QString();
        // The zero timer queues the click instead of making it here, so the callback can go on to
        // runUntilStopped and the stop reaches a run that is under way.
        QTimer::singleShot(0, Form14->StopButton, &QPushButton::click);
        return testsupport::runUntilStopped(call);
    });
    dialogs.answer(platform::MsgResult::Yes);
    Form16->ExtractVorlaneCampaignEditinWorldEd1Click();
    EXPECT_TRUE(shown.contains("VorlaneCampaignEditor.bat")) << shown.toStdString();
    // An empty relative path gives the module folder itself, so this checks that the whole folder
    // is gone and not just the sector.
    EXPECT_FALSE(fs::exists(working("")));
    EXPECT_TRUE(dialogs.last()->text.contains("The extraction was stopped")) << dialogs.last()->text.toStdString();
    EXPECT_TRUE(Form16->LogEdit->toPlainText().contains(" - The extraction was stopped."));

    // The callback above is still in force, so this second run is stopped as well. The difference
    // is that the module was there before the run began, and so it must survive the stop.
    testsupport::writeFile(working("maps/m1/00000001.sec"), std::string("the modder's"));
    dialogs.answer(platform::MsgResult::Yes);
    Form16->ExtractVorlaneCampaignEditinWorldEd1Click();
    EXPECT_TRUE(fs::exists(working("maps/m1/00000001.sec")));
}

TEST_F(WorldEdMenu, DeleteAsksOnlyWhenTheWorkingModuleExists)
{
    // With no working module there is nothing to delete, and the handler returns without asking.
    Form16->DeleteVorlaneModule1Click();
    EXPECT_TRUE(dialogs.asked().empty());
    testsupport::writeFile(working("maps/a.sec"), std::string("a"));
    testsupport::writeFile(g.root / "modules" / "last_time_check.txt", std::string("x"));
    dialogs.answer(platform::MsgResult::No);
    Form16->DeleteVorlaneModule1Click();
    EXPECT_TRUE(fs::exists(working("maps/a.sec")));
    dialogs.answer(platform::MsgResult::Yes);
    Form16->DeleteVorlaneModule1Click();
    EXPECT_EQ(dialogs.last()->caption, "Delete Vorlane Module");
    EXPECT_FALSE(fs::exists(working("")));
    // The reference goes together with the module it belongs to. If it stayed, files of a later
    // extraction would be compared with a time from the deleted one.
    EXPECT_FALSE(fs::exists(g.root / "modules" / "last_time_check.txt"));
}

TEST_F(WorldEdMenu, SaveNewFilesSetsTheReferenceFirstThenReportsTheCount)
{
    Form16->Listmodifiedsectorsandmobilefiles1Click();  // no working module: nothing
    EXPECT_TRUE(dialogs.asked().empty());
    testsupport::writeFile(working("maps/a.sec"), std::string("a"));
    dialogs.answer(platform::MsgResult::Yes);
    Form16->Listmodifiedsectorsandmobilefiles1Click();
    // On a first run the question is followed by an information box, because the handler has only
    // set the reference and has no count to report.
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[0].caption, "Retrieve Modded Files");
    EXPECT_EQ(dialogs.asked()[1].caption, "WorldEd Sector File");
    EXPECT_EQ(dialogs.asked()[1].icon, platform::MsgIcon::Information);

    testsupport::writeFile(g.root / "modules" / "last_time_check.txt", std::string("2001-01-01 00:00:00\r\n"));
    dialogs.answer(platform::MsgResult::Yes);
    Form16->Listmodifiedsectorsandmobilefiles1Click();
    EXPECT_EQ(dialogs.last()->caption, "Modified Game Files");
    // There is one file but two findings: against a reference from 2001, a.sec is both new and
    // modified.
    EXPECT_EQ(dialogs.last()->text, "Vorlane Atelier has detected 2 new files or modified sectors.");

    // A reference that is no date and time is reported as an error.
    testsupport::writeFile(g.root / "modules" / "last_time_check.txt", std::string("soon\r\n"));
    dialogs.answer(platform::MsgResult::Yes);
    Form16->Listmodifiedsectorsandmobilefiles1Click();
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);
}

TEST_F(WorldEdMenu, UpdateReportsHowManySavedFilesWereRefreshed)
{
    testsupport::writeFile(working("maps/a.sec"), std::string("a2"));
    Form16->RetrieveLatestVersionOfTheseFiles1Click();  // no stripped-down copy yet: nothing
    EXPECT_TRUE(dialogs.asked().empty());
    testsupport::writeFile(clean("maps/a.sec"), std::string("a1"));
    // The saved copy was written last, so without this shift the working file would not be the
    // newer one and nothing would be updated.
    fs::last_write_time(working("maps/a.sec"), fs::file_time_type::clock::now() + std::chrono::hours(1));
    dialogs.answer(platform::MsgResult::Yes);
    Form16->RetrieveLatestVersionOfTheseFiles1Click();
    EXPECT_EQ(dialogs.last()->caption, "Modded Files Updated");
    EXPECT_EQ(dialogs.last()->text, "Vorlane Atelier has updated 1 files.");
    EXPECT_EQ(read(clean("maps/a.sec")), "a2");
}

TEST_F(WorldEdMenu, CaptureToggleStartsAWorkerThatOffersCopiedObjectNames)
{
    QAction* item = Form16->CaptureWorldEdClipBoard1;
    Form16->CaptureWorldEdClipBoard1Click();
    EXPECT_TRUE(Form16->CaptureOn);
    EXPECT_EQ(item->text(), "Capture mob files from WorlEd's clipboard    [ ON ]");
    EXPECT_TRUE(item->font().bold());
    // The menu handler creates the worker, and the test reaches it through current() to drive it
    // by hand.
    MobCaptureThread* worker = MobCaptureThread::current();
    ASSERT_NE(worker, nullptr);

    testsupport::writeFile(working("maps/m1/mobile/G_DOOR_7.mob"), std::string("door"));
    platform::setClipboardText("G_DOOR_7");
    // The answer has to be lined up before the poll, because the box appears during the wait that
    // follows.
    dialogs.answer(platform::MsgResult::Yes);
    worker->poll();
    // The search runs off the user-interface thread; its box comes back to it.
    EXPECT_TRUE(dialogs.asked().empty());
    // When this returns, the search is over, the box has been answered and the file is saved, so
    // the checks below can rely on all three.
    worker->waitForLookup();
    ASSERT_FALSE(dialogs.asked().empty());
    EXPECT_TRUE(dialogs.last()->text.endsWith("\r\n\r\nG_DOOR_7.mob"));
    EXPECT_EQ(read(clean("maps/m1/mobile/G_DOOR_7.mob")), "door");
    worker->poll();  // the same text again: nothing more
    worker->waitForLookup();
    EXPECT_EQ(dialogs.asked().size(), 1u);
    // No mob file has this name, so the worker shows a warning in place of the question.
    platform::setClipboardText("G_TREE");
    worker->poll();
    worker->waitForLookup();
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Warning);
    EXPECT_EQ(dialogs.last()->caption, "WorldEd Mob File");

    // Switching off changes the menu item and raises CaptureStop, but does not end the worker
    // itself. That happens at its next poll, after which current() is null and the test no longer
    // uses its pointer.
    Form16->CaptureWorldEdClipBoard1Click();
    EXPECT_FALSE(Form16->CaptureOn);
    EXPECT_TRUE(Form16->CaptureStop);
    EXPECT_EQ(item->text(), "Capture mob files from WorlEd's clipboard    [ OFF ]");
    EXPECT_FALSE(item->font().bold());
    worker->poll();  // the worker sees the flag and ends
    EXPECT_EQ(MobCaptureThread::current(), nullptr);
}

TEST_F(WorldEdMenu, MapsCacheAndWorldEditorLaunch)
{
    testsupport::writeFile(g.root / "modules" / "Vorlane" / "maps" / "a.map", std::string("1"));
    // Clearing the cache works without a question or a closing message, so the deleted file is the
    // only sign that it ran.
    Form16->ClearMapsCache1Click();
    EXPECT_FALSE(fs::exists(g.root / "modules" / "Vorlane" / "maps" / "a.map"));
    EXPECT_TRUE(dialogs.asked().empty());
    Form16->LaunchWorldEd1Click();
    // Clearing the cache starts no program, so the single call belongs to WorldEd.exe.
    ASSERT_EQ(runner.calls().size(), 1u);
    EXPECT_EQ(runner.calls()[0].program, g.root / "WorldEd.exe");
    EXPECT_EQ(runner.calls()[0].args, std::vector<std::string>{"-unassigned"});
    EXPECT_EQ(runner.calls()[0].workDir, g.root);
}

} // namespace
