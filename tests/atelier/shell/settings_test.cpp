// "General Settings": pickers, Apply, Cancel, closing and the extraction worker.
#include <future>

#include "forms_fixture.h"
#include "atelier/shell/core/Extraction.h"
#include "atelier/shell/core/Packer.h"

using namespace atelier;
using shelltest::FormsTest;

namespace {

// Compared character by character with the text of the box, so the odd "\n\r" order and the
// closing line break are part of the expectation. A rewording in the form has to be repeated here.
const QString kPathNeeded = "The Atelier needs a valid path to Vorlane 1074 + QXT 1.4.\n\r\n\rAdjust settings now?\n\r";

// Each test drives the real forms through their handlers: Form16's activation brings up the
// settings when no game is configured, SpeedButton1 picks a game into Edit1, SpeedButton3 applies
// it and SpeedButton4 cancels. Results are read from GameExePath, the files in "Conf", the enabled
// state of Form16 and the questions recorded by dialogs. Whether "Conf" already holds "oname.mes"
// decides if Apply closes the form or starts the extraction, so a test that wants no extraction
// writes that file first.
class SettingsTest : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        // Both scripts have to be in the project, because the extraction test expects to find the
        // pair in the game folder while the script runs.
        testsupport::writeFile(project / "Conf" / "extract_mes_files.bat", std::string("@echo off\r\n"));
        testsupport::writeFile(project / "Conf" / "extract_mes_files.sh", std::string("#!/bin/sh\n"));
    }
    // Meant for a project that has no "Config.conf" yet. With a valid game on its first line the
    // same call enables the main window and leaves the settings closed.
    void activateWithoutGame() { Form16->FormActivate(); }
    void pickGame(const std::filesystem::path& exe)
    {
        // The answer is queued before the click because the picker asks for it inside the handler.
        // Clicking first would leave the picker without its answer.
        dialogs.answerFile(QString::fromStdString(exe.string()));
        Form10->SpeedButton1Click();
    }
    testsupport::ScriptedDialogs dialogs;
};

TEST_F(SettingsTest, PickingDoesNotChangeTheGamePathBeforeApply)
{
    activateWithoutGame();
    auto g = testsupport::makeGameFolder(tmp / "Game");
    pickGame(g.exe);
    EXPECT_EQ(dialogs.asked().back().text, "Path to Vorlane.exe Version 1074");
    EXPECT_EQ(Form10->Edit1->text().toStdString(), g.exe.string());
    EXPECT_EQ(GameExePath, "NONE");
    // An answer without a file stands for a picker left without a choice, so Edit2 has to keep its
    // "NONE".
    dialogs.answerFile(std::nullopt);
    Form10->SpeedButton2Click();
    EXPECT_EQ(dialogs.asked().back().text, "Path to WorldEd");
    EXPECT_EQ(Form10->Edit2->text(), "NONE");
    // "NONE" stands for no path: the picker does not offer it as the file's name.
    EXPECT_EQ(dialogs.asked().back().options.fileName, "");
    EXPECT_EQ(dialogs.asked().front().options.fileName, "");
}

// The straight path through Apply: a compatible game and message files already in place, so the
// configuration is written and the form closes in a single click.
TEST_F(SettingsTest, ApplyWithExtractedFilesWritesTheConfigurationAndEnablesTheWindow)
{
    activateWithoutGame();
    testsupport::GameFolderOptions o;
    // Without a world editor in the game folder the configuration has to end after its first line,
    // which the exact comparison below checks.
    o.worldEditor = false;
    auto g = testsupport::makeGameFolder(tmp / "My Game", o);
    // This file is what keeps Apply from extracting. Without it the click would start the script,
    // the stub would record a call and the form would stay open.
    testsupport::writeFile(project / "Conf" / "oname.mes", std::string("{1}{x}\r\n"));
    pickGame(g.exe);
    testsupport::StubRunner stub;
    Form10->SpeedButton3Click();
    EXPECT_EQ(read(project / "Conf" / "Config.conf"), g.exe.string() + "\r\n");  // no world editor line
    EXPECT_EQ(GameExePath, g.exe.string());
    EXPECT_TRUE(Form16->isEnabled());
    EXPECT_FALSE(Form10->isVisible());
    EXPECT_TRUE(stub.calls().empty());
    EXPECT_EQ(Form10->RichEdit1->toPlainText(), "Checking game offsets ...\nVorlane version is compatible.");
}

TEST_F(SettingsTest, ApplyWithAnotherBuildAsksAndWritesNothing)
{
    activateWithoutGame();
    testsupport::GameFolderOptions o;
    // The builder's default build passes the offset check in the other tests. This one fails it,
    // so Apply has to stop before it writes the configuration or changes GameExePath.
    o.buildWord = 8041;
    auto g = testsupport::makeGameFolder(tmp / "Game", o);
    pickGame(g.exe);
    // Yes means "adjust the settings now" and keeps the form open. No would take the path that
    // ends the program.
    dialogs.answer(platform::MsgResult::Yes);
    Form10->SpeedButton3Click();
    EXPECT_EQ(dialogs.last()->caption, "Path Needed");
    EXPECT_EQ(dialogs.last()->text, kPathNeeded);
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Question);
    EXPECT_FALSE(std::filesystem::exists(project / "Conf" / "Config.conf"));
    EXPECT_EQ(GameExePath, "NONE");
    EXPECT_TRUE(Form10->isVisible());
    EXPECT_FALSE(Form16->isEnabled());
}

TEST_F(SettingsTest, ClosingWithoutAValidGameKeepsTheMainWindowDisabled)
{
    activateWithoutGame();
    dialogs.answer(platform::MsgResult::Yes);
    // QWidget::close() returns false when the close event is refused. The title bar and the Cancel
    // button further down must lead to the same question, and each attempt uses up one queued
    // answer.
    EXPECT_FALSE(Form10->close());
    EXPECT_TRUE(Form10->isVisible());
    EXPECT_FALSE(Form16->isEnabled());
    dialogs.answer(platform::MsgResult::Yes);
    Form10->SpeedButton4Click();
    EXPECT_FALSE(Form16->isEnabled());
}

TEST_F(SettingsTest, AnsweringNoToPathNeededEndsTheProgram)
{
    // The main window has to be visible first, otherwise the check that it is hidden at the end
    // would pass without the program having ended.
    Form16->show();
    activateWithoutGame();
    dialogs.answer(platform::MsgResult::No);
    Form10->SpeedButton4Click();
    EXPECT_FALSE(Form16->isVisible());
    EXPECT_FALSE(Form10->isVisible());
}

TEST_F(SettingsTest, NoToPathNeededWhileAnInstallRunsLeavesTheFormUsable)
{
    // The modder opens the settings while an install or package build runs and answers No
    // to "Path Needed", by Cancel with no game or by Apply on a game of another build.
    struct Case { const char* name; bool configured; };
    // The order of the cases matters: configureGame() leaves a valid game behind, so the case
    // without a game has to run first.
    for (const Case c : {Case{"Cancel with no game", false}, Case{"Apply on another build", true}}) {
        SCOPED_TRACE(c.name);
        if (c.configured) {
            configureGame();
            testsupport::writeFile(project / "Conf" / "oname.mes", std::string("{1}{x}\r\n"));
        }
        // Activation does its start-up work once, guarded by this flag. Setting it again lets the
        // second round start like a new program, although the forms are the same objects.
        Form16->FirstActivation = true;
        Form16->show();
        Form16->FormActivate();
        if (c.configured) {
            // With a configured game the activation does not open the settings, so they are opened
            // from the menu. Without a game they are already on the screen.
            Form16->GeneralSettings1Click();
            testsupport::GameFolderOptions other;
            other.buildWord = 8041;
            pickGame(testsupport::makeGameFolder(tmp / "Other", other).exe);
        }
        ASSERT_TRUE(Form10->isVisible());
        {
            // Holding the session makes the shell believe that an install is running. The inner
            // block ends it before the last Cancel, which has to find the shell free again.
            atelier::PackerSession install;
            ASSERT_TRUE(install.acquired());
            dialogs.clear();
            dialogs.answer(platform::MsgResult::No);
            if (c.configured)
                Form10->SpeedButton3Click();
            else
                Form10->SpeedButton4Click();
            EXPECT_TRUE(dialogs.saw("Path Needed"));
            ASSERT_NE(dialogs.last(), nullptr);
            // The order of the boxes is the point: "Path Needed" is asked first, its No would end
            // the program, and the running install turns that into "Please wait" as the last box.
            EXPECT_EQ(dialogs.last()->caption, "Please wait");
            // Nothing was hidden: the settings form is there to be used, over the main window.
            EXPECT_TRUE(Form10->isVisible());
            EXPECT_TRUE(Form10->SpeedButton3->isEnabled());
            EXPECT_TRUE(Form10->SpeedButton4->isEnabled());
            EXPECT_TRUE(Form16->isVisible());
        }
        // The install over, the form still works: with no game "No" now ends the program; with
        // the applied game Cancel closes the form and enables the main window.
        if (!c.configured) dialogs.answer(platform::MsgResult::No);
        Form10->SpeedButton4Click();
        EXPECT_FALSE(Form10->isVisible());
        // False for the case without a game, where the second No ended the program, and true for
        // the configured one, where the earlier game is still valid and Cancel needs no answer.
        EXPECT_EQ(Form16->isVisible(), c.configured);
        if (c.configured) {
            EXPECT_TRUE(Form16->isEnabled());
        }
    }
}

TEST_F(SettingsTest, ConfigurationLineOneWithMarkBlanksOrControlCharacters)
{
    auto g = testsupport::makeGameFolder(tmp / "My Game");
    testsupport::writeFile(project / "Conf" / "oname.mes", std::string("{1}{x}\r\n"));
    // A byte-order mark and trailing blanks: the game is taken as it is meant.
    testsupport::writeFile(project / "Conf" / "Config.conf", "\xEF\xBB\xBF" + g.exe.string() + "  \r\n");
    Form16->FormActivate();
    EXPECT_TRUE(Form16->isEnabled());
    EXPECT_FALSE(Form10->isVisible());
    EXPECT_EQ(Form10->Edit1->text().toStdString(), g.exe.string());
    Form16->GeneralSettings1Click();
    // Apply writes the file anew from the path held by the form, so the mark and the two trailing
    // blanks put in above are gone from the exact comparison below.
    Form10->SpeedButton3Click();  // Apply sends the clean path back
    EXPECT_FALSE(dialogs.saw("Path Needed"));
    EXPECT_EQ(read(project / "Conf" / "Config.conf"), g.exe.string() + "\r\n");
    EXPECT_TRUE(Form16->isEnabled());

    // A NUL after the path: no game, and the settings say why.
    testsupport::writeFile(project / "Conf" / "Config.conf", g.exe.string() + std::string("\0\r\n", 3));
    Form16->FirstActivation = true;
    // Drops the questions of the first half, so the warning examined below can only come from this
    // activation.
    dialogs.clear();
    Form16->FormActivate();
    EXPECT_FALSE(Form16->isEnabled());
    EXPECT_TRUE(Form10->isVisible());
    // The valid path of the first half was still in GameExePath, so this also shows that a refused
    // line replaces the old game instead of leaving it in use.
    EXPECT_EQ(GameExePath, "NONE");
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Warning);
    EXPECT_TRUE(dialogs.last()->text.contains("control character 0x00")) << dialogs.last()->text.toStdString();
    EXPECT_TRUE(Form10->RichEdit1->toPlainText().contains("Conf\\Config.conf"));
}

TEST_F(SettingsTest, CancelDropsAnUnappliedPick)
{
    auto g = configureGame();
    testsupport::writeFile(project / "Conf" / "oname.mes", std::string("{1}{x}\r\n"));
    Form16->FormActivate();
    Form16->GeneralSettings1Click();
    // The picked file is never created and no answer is queued. Cancel has to go through without a
    // question, put the applied path back into Edit1 and leave GameExePath alone.
    pickGame(tmp / "elsewhere.exe");
    Form10->SpeedButton4Click();
    EXPECT_FALSE(Form10->isVisible());
    EXPECT_TRUE(Form16->isEnabled());
    EXPECT_EQ(GameExePath, g.exe.string());
    EXPECT_EQ(Form10->Edit1->text().toStdString(), g.exe.string());
}

TEST_F(SettingsTest, ApplyRunsTheExtractionOnceAndBringsTheMessageFilesIn)
{
    activateWithoutGame();
    auto g = testsupport::makeGameFolder(tmp / "My Game");
    pickGame(g.exe);
    testsupport::StubRunner stub;
    // Set inside the stubbed run and read after waitForExtraction(), when the worker has finished
    // with it.
    bool scriptsWereThere = false;
    std::promise<void> release;
    // A shared_future can be copied, so the callback keeps its own copy, while the test keeps the
    // promise and decides when the script may go on.
    std::shared_future<void> released = release.get_future().share();
    stub.onRun([&, released](const testsupport::RunCall& call) {
        released.wait();  // the script "runs" until the test has tried a second Apply
        scriptsWereThere = std::filesystem::exists(call.workDir / "extract_mes_files.bat") &&
                           std::filesystem::exists(call.workDir / "extract_mes_files.sh");
        // Every file the project keeps (the names a folder of none lacks).
        for (const std::string& name : MissingMesFiles(call.workDir / "none"))
            testsupport::writeFile(call.workDir / "EXTRACTED_MES" / name, "{1}{" + name + "}\r\n");
        // Has to come after the loop, which also writes an "oname.mes". The different text lets
        // the test recognise this file again in "Conf".
        testsupport::writeFile(call.workDir / "EXTRACTED_MES" / "oname.mes", std::string("{1}{game name}\r\n"));
        return testsupport::StubRunner::Outcome{0, "Extracted oname.mes\r\nExtracted description.mes\r\nDone."};
    });
    // Returns while the stubbed script still waits for the promise, so the extraction has to run
    // outside the test's own thread. A handler that waited here would hang the test.
    Form10->SpeedButton3Click();
    EXPECT_TRUE(dialogs.saw("Vorlane Atelier will extract language files, it can take some time."));
    EXPECT_TRUE(Form10->extractionRunning());
    EXPECT_FALSE(Form10->SpeedButton3->isEnabled());
    EXPECT_FALSE(Form10->SpeedButton4->isEnabled());
    // Neither a second Apply nor closing the form starts another extraction meanwhile; closing
    // offers to stop the script, and the modder lets it run.
    Form10->SpeedButton3Click();
    // The answer is meant for the question asked by close(). The second Apply just above calls the
    // handler directly, past the disabled button, so the handler itself has to refuse; the single
    // recorded call below proves it.
    dialogs.answer(platform::MsgResult::No);
    EXPECT_FALSE(Form10->close());
    EXPECT_TRUE(dialogs.saw("Stop it now?"));
    // Must come before waitForExtraction(): the worker waits for this promise and the test would
    // wait for the worker, so neither would ever go on.
    release.set_value();
    Form10->waitForExtraction();
    ASSERT_EQ(stub.calls().size(), 1u);
    EXPECT_EQ(stub.calls()[0].kind, "run");
    EXPECT_EQ(stub.calls()[0].program, g.root / "extract_mes_files.bat");
    EXPECT_TRUE(stub.calls()[0].args.empty());
    EXPECT_EQ(stub.calls()[0].workDir, g.root);
    // The scripts were in the game folder during the run, and the checks below find them and
    // "EXTRACTED_MES" removed afterwards, so the game folder is left without traces of the
    // extraction.
    EXPECT_TRUE(scriptsWereThere);
    EXPECT_EQ(read(project / "Conf" / "oname.mes"), "{1}{game name}\r\n");
    EXPECT_TRUE(std::filesystem::exists(project / "Conf" / "description.mes"));
    EXPECT_FALSE(std::filesystem::exists(g.root / "EXTRACTED_MES"));
    EXPECT_FALSE(std::filesystem::exists(g.root / "extract_mes_files.bat"));
    EXPECT_FALSE(std::filesystem::exists(g.root / "extract_mes_files.sh"));
    EXPECT_TRUE(Form10->SpeedButton3->isEnabled());
    EXPECT_TRUE(Form10->SpeedButton4->isEnabled());
    QString log = Form10->RichEdit1->toPlainText();
    // The script's "\r\n" line ends appear as single "\n" in the log, and the last line is shown
    // even though the script ended without a line break.
    EXPECT_TRUE(log.endsWith("Retrieving language specific mes files ...\nExtracted oname.mes\nExtracted "
                             "description.mes\nDone."))
        << log.toStdString();
    // The form stays; the next Apply finds the files and closes it.
    EXPECT_TRUE(Form10->isVisible());
    Form10->SpeedButton3Click();
    EXPECT_FALSE(Form10->isVisible());
    EXPECT_TRUE(Form16->isEnabled());
    EXPECT_EQ(stub.calls().size(), 1u);
}

// An extraction script that never ends (a wine that hangs) is shown with "Stop": stopped, it takes
// none of what it gathered, and the form can be closed. Ending the program stops it too.
TEST_F(SettingsTest, AnExtractionScriptThatNeverEndsIsShownAndStopped)
{
    activateWithoutGame();
    auto g = testsupport::makeGameFolder(tmp / "My Game");
    pickGame(g.exe);
    testsupport::StubRunner stub;
    stub.onRun([](const testsupport::RunCall& call) {
        // A half result is written before the hang, so that there is something in "EXTRACTED_MES"
        // that the stopped extraction could wrongly bring into "Conf".
        testsupport::writeFile(call.workDir / "EXTRACTED_MES" / "oname.mes", std::string("{1}{half}\r\n"));
        return testsupport::runUntilStopped(call);
    });
    Form10->SpeedButton3Click();
    ASSERT_TRUE(Form10->extractionRunning());
    EXPECT_TRUE(Form14->isVisible());
    EXPECT_TRUE(Form14->Label1->text().contains("extract_mes_files.bat")) << Form14->Label1->text().toStdString();
    Form14->StopButton->click();
    // The button asks for the stop; the worker still has to return and clean up. The checks below
    // would be too early without this wait.
    Form10->waitForExtraction();
    EXPECT_FALSE(Form14->isVisible());
    EXPECT_FALSE(std::filesystem::exists(project / "Conf" / "oname.mes"));
    EXPECT_FALSE(std::filesystem::exists(g.root / "EXTRACTED_MES"));
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_TRUE(dialogs.last()->text.contains("The extraction was stopped")) << dialogs.last()->text.toStdString();
    // An extraction that was stopped counts as tried, so closing is accepted and does not start
    // the script again.
    EXPECT_TRUE(Form10->close());

    // The program ends while the script hangs: the script is stopped, the program not held.
    Form16->GeneralSettings1Click();
    Form10->SpeedButton3Click();
    ASSERT_TRUE(Form10->extractionRunning());
    // The stubbed script returns once it is stopped. A destructor that waited for the worker
    // without stopping it would keep the test on this line for good.
    destroyForms();
    createForms();
    // One call for each of the two Apply clicks; the close() between them added none.
    EXPECT_EQ(stub.calls().size(), 2u);
}

TEST_F(SettingsTest, ClosingBeforeTheFirstExtractionStartsItInstead)
{
    configureGame();
    Form16->FormActivate();
    Form16->GeneralSettings1Click();
    // Has to exist before close(), which starts the extraction by itself because the game is
    // configured and "oname.mes" was not written. This stub gathers nothing, so the form stays
    // open afterwards.
    testsupport::StubRunner stub;
    EXPECT_FALSE(Form10->close());
    Form10->waitForExtraction();
    EXPECT_EQ(stub.calls().size(), 1u);
    EXPECT_TRUE(Form10->isVisible());
}

TEST_F(SettingsTest, AnExtractionThatGatheredNothingIsReportedAndTheFormCanBeClosed)
{
    struct Case {
        const char* name;
        bool startFails;
        int exitCode;
        const char* logged;  // part of the settings log
    };
    // The three ways to end without files. In the second the script reports success with exit code
    // 0, so the missing files themselves have to be noticed, not just a bad exit code.
    const Case cases[] = {
        {"batch not started", true, 0, "stub: could not start"},
        {"nothing gathered", false, 0, "oname.mes"},
        {"batch failed", false, 3, "exit code 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form16->FirstActivation = true;
        activateWithoutGame();
        auto g = testsupport::makeGameFolder(tmp / c.name);
        pickGame(g.exe);
        testsupport::StubRunner stub;
        stub.failToStart(c.startFails);
        stub.onRun([&](const testsupport::RunCall&) { return testsupport::StubRunner::Outcome{c.exitCode, "Not found\r\n"}; });
        dialogs.clear();
        Form10->SpeedButton3Click();
        Form10->waitForExtraction();
        // A start that fails is recorded by the stub as well, so the count is 1 in each of the
        // three cases and later checks can show that no second attempt was made.
        ASSERT_EQ(stub.calls().size(), 1u);
        EXPECT_TRUE(Form10->RichEdit1->toPlainText().contains(c.logged)) << Form10->RichEdit1->toPlainText().toStdString();
        ASSERT_NE(dialogs.last(), nullptr);
        EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Warning);
        EXPECT_TRUE(dialogs.last()->text.contains("Conf\\oname.mes")) << dialogs.last()->text.toStdString();
        // Cancel closes the form without running the extraction again.
        Form10->SpeedButton4Click();
        EXPECT_FALSE(Form10->isVisible());
        EXPECT_EQ(stub.calls().size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(project / "Conf" / "oname.mes"));
        Form16->GeneralSettings1Click();
        // The failed attempt is still remembered after the form was closed and opened again, so
        // closing does not turn into a new extraction.
        EXPECT_TRUE(Form10->close());
        EXPECT_EQ(stub.calls().size(), 1u);
    }
}

TEST_F(SettingsTest, APartialExtractionNamesEveryMissingFile)
{
    activateWithoutGame();
    auto g = testsupport::makeGameFolder(tmp / "My Game");
    pickGame(g.exe);
    testsupport::StubRunner stub;
    stub.onRun([&](const testsupport::RunCall& call) {
        testsupport::writeFile(call.workDir / "EXTRACTED_MES" / "oname.mes", std::string("{1}{game name}\r\n"));
        testsupport::writeFile(call.workDir / "EXTRACTED_MES" / "effect.mes", std::string("{50}{st +1}\r\n"));
        // Two files arrive although the script fails with exit code 1. The box has to report both
        // the exit code and what is missing.
        return testsupport::StubRunner::Outcome{1, "Extracted oname.mes\r\nNot found: data\\mes\\description.mes\r\n"};
    });
    Form10->SpeedButton3Click();
    Form10->waitForExtraction();
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->caption, "Language Files");
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Warning);
    const QString box = dialogs.last()->text;
    EXPECT_TRUE(box.contains("exit code 1")) << box.toStdString();
    const std::size_t all = GatheredMesFileCount();
    // Two files were written, so with a list of 20, for example, the box would have to say "18 of
    // the 20".
    EXPECT_TRUE(box.contains(QString("%1 of the %2 message files were not gathered").arg(all - 2).arg(all)))
        << box.toStdString();
    // The folder "none" does not exist, so the function returns the whole list. The comparison
    // works both ways: missing files must be named, and the two gathered ones must not.
    for (const std::string& name : MissingMesFiles(tmp / "none")) {
        const bool gathered = name == "oname.mes" || name == "effect.mes";
        EXPECT_EQ(box.contains(QString::fromStdString("Conf\\" + name)), !gathered) << name;
        EXPECT_EQ(Form10->RichEdit1->toPlainText().contains(QString::fromStdString("Conf\\" + name)), !gathered) << name;
    }
    // A fixed name that does not come from the list, so the test still checks something if the
    // loop above had nothing to go through.
    EXPECT_TRUE(box.contains("Conf\\SpellList.mes"));
}

TEST_F(SettingsTest, CancelAfterPickingAValidGameAsksToApplyIt)
{
    activateWithoutGame();
    auto g = testsupport::makeGameFolder(tmp / "Game");
    testsupport::writeFile(project / "Conf" / "oname.mes", std::string("{1}{x}\r\n"));
    pickGame(g.exe);
    // Answers are used in the order they are queued: No refuses to apply the picked game, which
    // leaves the program without one and leads to "Path Needed".
    dialogs.answer(platform::MsgResult::No);
    dialogs.answer(platform::MsgResult::Yes);  // then "Path Needed": stay
    Form10->SpeedButton4Click();
    // Guards the index below: size() is unsigned, so subtracting 2 from a smaller count would wrap
    // around to a huge index.
    ASSERT_GE(dialogs.asked().size(), 2u);
    const auto& asked = dialogs.asked()[dialogs.asked().size() - 2];
    EXPECT_NE(asked.text, kPathNeeded);
    EXPECT_TRUE(asked.text.contains(QString::fromStdString(g.exe.string())));
    EXPECT_EQ(dialogs.last()->caption, "Path Needed");
    EXPECT_TRUE(Form10->isVisible());
    // This Yes answers the question about the picked game, not "Path Needed". The game is applied
    // and, with "oname.mes" in place, the form closes in the same click.
    dialogs.answer(platform::MsgResult::Yes);
    Form10->SpeedButton4Click();
    EXPECT_EQ(GameExePath, g.exe.string());
    EXPECT_FALSE(Form10->isVisible());
    EXPECT_TRUE(Form16->isEnabled());
}

TEST_F(SettingsTest, GameFoldersWithLettersOutsideAsciiWorkFromPickerToRestart)
{
    for (const char* folder : {"gam\xC3\xA9", "\xD0\xB8\xD0\xB3\xD1\x80\xD0\xB0", "\xE6\xB8\xB8\xE6\x88\x8F"}) {
        SCOPED_TRACE(folder);
        // Removes the configuration of the previous folder so that this round has to write its
        // own. In the first round there is no file, which remove() reports by returning false.
        std::filesystem::remove(project / "Conf" / "Config.conf");
        Form16->FirstActivation = true;
        activateWithoutGame();
        auto g = testsupport::makeGameFolder(tmp / folder);
        testsupport::writeFile(project / "Conf" / "oname.mes", std::string("{1}{x}\r\n"));
        dialogs.answerFile(QString::fromUtf8(g.exe.string()));
        Form10->SpeedButton1Click();
        EXPECT_EQ(Form10->Edit1->text(), QString::fromUtf8(g.exe.string()));
        Form10->SpeedButton3Click();
        EXPECT_FALSE(dialogs.saw("Path Needed"));
        EXPECT_EQ(GameExePath, g.exe.string());
        // The configuration keeps the file-system name; the next start reads it back.
        EXPECT_EQ(read(project / "Conf" / "Config.conf").substr(0, g.exe.string().size()), g.exe.string());
        // Wiping the path stands in for a restart: the value found after the activation must have
        // come from the file.
        GameExePath = "NONE";
        Form16->FirstActivation = true;
        Form16->FormActivate();
        EXPECT_EQ(GameExePath, g.exe.string());
        EXPECT_TRUE(Form16->isEnabled());
        EXPECT_EQ(Form10->Edit1->text(), QString::fromUtf8(g.exe.string()));
        // Import from the accented folder.
        testsupport::writeFile(g.root / "00321.scr", std::string("script"));
        dialogs.answerFile(QString::fromUtf8((g.root / "00321.scr").string()));
        Form16->Script1->trigger();
        EXPECT_EQ(read(project / "Scr" / "00321.scr"), "script");
        // Without this the next folder's import could seem to work because the script of this
        // round was still in the project.
        std::filesystem::remove(project / "Scr" / "00321.scr");
    }
}

} // namespace
