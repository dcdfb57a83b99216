// The package builder form and the install and restore commands, driven through their handlers
// with scripted dialogs.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "atelier/shell/core/Package.h"
#include "atelier/shell/core/Packer.h"
#include "atelier/shell/forms/PackageBuilderForm.h"
#include "tests/atelier/shell/install_fixture.h"
#include "tests/support/OddNames.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using namespace installtest;
using platform::MsgResult;

class PackageForm : public InstallWorld {
protected:
    // Declared before the form, so the scripted answers are in place when the form is built and
    // outlive it.
    testsupport::ScriptedDialogs dialogs;
    TForm20 form;
};

TEST_F(PackageForm, StartsWithTheDefaultFields)
{
    EXPECT_EQ(form.windowTitle(), "Vorlane Package Manager");
    EXPECT_EQ(form.Edit2->text(), "MyMod");
    // The same 64 characters that the core accepts at most for a name.
    EXPECT_EQ(form.Edit2->maxLength(), 64);
    EXPECT_EQ(form.RichEdit1->toPlainText(), "MyModName\n\nMy Mod Details\n\n-XXX\n-XXX\n-XXX");
    form.RichEdit1->setPlainText(QString(300, 'x'));
    // The limit of 255 holds for text set by the program too, not just for typing: 300 characters
    // go in and 255 stay.
    EXPECT_EQ(form.RichEdit1->toPlainText().size(), 255);
}

TEST_F(PackageForm, PreviewPickerFillsThePath)
{
    dialogs.answerFile(QString("/pics/shot.png"));
    form.SpeedButton3Click();
    EXPECT_EQ(form.Edit1->text(), "/pics/shot.png");
    EXPECT_EQ(dialogs.last()->caption, "Select Preview PNG");
    // No value stands for a cancelled picker, which must leave the earlier path alone.
    dialogs.answerFile(std::nullopt);
    form.SpeedButton3Click();
    EXPECT_EQ(form.Edit1->text(), "/pics/shot.png");
}

TEST_F(PackageForm, CreatePackageAsksThenBuildsAndReports)
{
    form.Edit2->setText("Knights");
    // The line feed at the end does not count as a further empty line: the description file
    // checked below has three lines, each with its CR LF.
    form.RichEdit1->setPlainText("Knights\n\nNew armour\n");
    // Just the question needs an answer. The report that follows it is recorded without one.
    dialogs.answer(MsgResult::Ok);
    form.SpeedButton2Click();
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[0].caption, "Creating Package");
    EXPECT_EQ(dialogs.asked()[0].buttons, platform::MsgButtons::OkCancel);
    EXPECT_EQ(dialogs.asked()[1].caption, "Package Created");
    EXPECT_EQ(dialogs.asked()[1].text,
              "Vorlane Package created successfuly!\n\rSaved to \\VorlaneAtelier\\Pack\\Compiled\\\n\r");
    EXPECT_EQ(read(project / "Pack/Compiled/Knights/Knights.txt"), "Knights\r\n\r\nNew armour\r\n");
    EXPECT_TRUE(fs::exists(project / "Pack/Compiled/Knights/content/modules/Vorlane.PATCH6"));
    EXPECT_TRUE(log.has(" - Vorlane Package Created..."));
}

// Three ways to build nothing, one after the other on the same form. The first ends at the
// question; the other two are told to the user without an answer being scripted for them.
TEST_F(PackageForm, CancelExistingOrBadNameBuildsNothing)
{
    dialogs.answer(MsgResult::Cancel);
    form.SpeedButton2Click();
    EXPECT_FALSE(fs::exists(project / "Pack/Compiled/MyMod"));

    // An empty folder is enough for the name to be taken.
    fs::create_directories(project / "Pack/Compiled/MyMod");
    form.SpeedButton2Click();
    EXPECT_EQ(dialogs.last()->caption, "Package Already Exists");
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Warning);

    form.Edit2->setText("..\\..\\Game");
    form.SpeedButton2Click();
    EXPECT_EQ(dialogs.last()->caption, "Package Name");
    // Covers all three tries together: the packer was not started in any of them.
    EXPECT_TRUE(runner.calls().empty());
}

TEST_F(PackageForm, FailedStepsAreShownInsteadOfSuccess)
{
    runner.onRun(testsupport::stubPacker({.exitCode = 2}));
    dialogs.answer(MsgResult::Ok);
    form.SpeedButton2Click();
    // The question and the failure share this caption, so the warning icon is what tells them
    // apart.
    EXPECT_EQ(dialogs.last()->caption, "Creating Package");
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Warning);
    EXPECT_TRUE(dialogs.last()->text.contains("exit code 2"));
    EXPECT_FALSE(dialogs.saw("Package Created"));
}

TEST_F(PackageForm, ABadNameIsRefusedWithTheCoresRule)
{
    form.Edit2->setText("a|b");
    // Goes through the button's own click instead of calling the handler, so the connection
    // between the two is tested as well.
    form.SpeedButton2->click();
    // A single dialog means that the refusal came in place of the question, not after it.
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last()->caption, "Package Name");
    EXPECT_EQ(dialogs.last()->text.toStdString(), atelier::PackageNameRule());
    atelier::PackageRequest bad;
    bad.name = "a|b";
    // The core is asked directly with the same name. The form and the core must give the same
    // words, so that the rule is kept in one place.
    EXPECT_EQ(dialogs.last()->text.toStdString(), atelier::CreatePackage(bad).refusal);
}

// Install and package building say what stands against them before they ask their question.
struct MissingBeforeAsking {
    const char* name;
    // Damages the finished project so that one thing stands in the way.
    std::function<void(const fs::path& project)> prepare;
    // A piece of the message that must appear in both warnings and in both log lines.
    const char* says;
};

// PackageForm already is a test fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in the test base class a second time.
class SaidBeforeAsking : public PackageForm, public ::testing::WithParamInterface<MissingBeforeAsking> {};

TEST_P(SaidBeforeAsking, InstallAndPackageBuilding)
{
    // Has to come before the snapshot, or the damage itself would count as a change made by the
    // commands.
    GetParam().prepare(project);
    auto before = snapshot(tmp.path());
    atelier::ApplyModToVorlane(nullptr);
    form.SpeedButton2->click();
    // Two commands and two dialogs: one warning each and no question. The install comes first, so
    // index 0 belongs to it in the dialogs and in the log.
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[0].caption, "Applying Changes");
    EXPECT_EQ(dialogs.asked()[1].caption, "Creating Package");
    for (const auto& asked : dialogs.asked()) {
        EXPECT_EQ(asked.icon, platform::MsgIcon::Warning);
        EXPECT_TRUE(asked.text.contains(GetParam().says)) << asked.text.toStdString();
    }
    // Each refusal is written to the log too.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find(" - Vorlane Content Update Refused: "), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[1].find(" - Vorlane Package Refused: "), std::string::npos) << log.lines[1];
    for (const std::string& line : log.lines)
        EXPECT_NE(line.find(GetParam().says), std::string::npos) << line;
    EXPECT_EQ(snapshot(tmp.path()), before);
    EXPECT_TRUE(runner.calls().empty());
}

// Removing the packing folder removes the packer with it, yet the message has to name the folder,
// the larger cause. A packer that is there but holds plain text must be told from a missing one.
// The Cyrillic script name lies outside the game's code page and has to be shown to the user as it
// is written.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaidBeforeAsking,
    ::testing::Values(
        MissingBeforeAsking{"NoPacker", [](const fs::path& p) { fs::remove(p / "Pack/Current/Kegmaker.exe"); }, "packer"},
        MissingBeforeAsking{"NoPackingFolder", [](const fs::path& p) { fs::remove_all(p / "Pack/Current"); },
                            "packing folder"},
        MissingBeforeAsking{"PackerIsNoProgram",
                            [](const fs::path& p) { testsupport::writeFile(p / "Pack/Current/Kegmaker.exe", "text"); },
                            "not a Windows program"},
        MissingBeforeAsking{"MissingWorkingFile", [](const fs::path& p) { fs::remove(p / "Conf/effect.mes"); },
                            "effect.mes"},
        MissingBeforeAsking{"NameOutsideTheCodePage",
                            [](const fs::path& p) { testsupport::writeFile(p / "Scr/\u0434\u043e\u043c.scr", "SCR"); },
                            "\u0434\u043e\u043c.scr"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PackageForm, AMissingGameIsReportedAsSuchBesideACompletePackage)
{
    // The package itself needs nothing from this path, but the build also copies the description
    // files into the game. So the package is complete while that part fails.
    atelier::GameExePath = (tmp / "Moved" / "Vorlane.exe").string();
    form.Edit2->setText("Bob's Mod v1..2");
    dialogs.answer(MsgResult::Ok);
    form.SpeedButton2Click();
    EXPECT_TRUE(dialogs.saw("Package Created"));
    // The user must not read that the package failed when it is ready to use: the warning is about
    // the game and names the path that was tried.
    EXPECT_FALSE(dialogs.saw("The package was not built"));
    ASSERT_EQ(dialogs.last()->icon, platform::MsgIcon::Warning);
    EXPECT_TRUE(dialogs.last()->text.contains(QString::fromStdString(atelier::GameExePath)));
    EXPECT_TRUE(fs::exists(project / "Pack/Compiled/Bob's Mod v1..2/content/modules/Vorlane.PATCH6"));
    EXPECT_TRUE(log.has(" - Vorlane Package Created..."));
}

// The mod name and description follow the game-text rule: letters the game's code page holds are
// written in it; any other is refused, naming it, before the question and with nothing written.
// The odd names of every place that makes a name from game text are typed into both boxes.
class PackageOddNames : public PackageForm {
protected:
    // The bytes of a name in Windows-1252, for the names of the table that it holds.
    static std::string windows1252(const std::string& utf8)
    {
        // Three letters are translated and the rest is passed through unchanged. A further
        // non-ASCII letter in the table of names that the code page holds would need its own pair
        // below, or the comparison of the description file fails.
        std::string out = utf8;
        for (auto [from, to] : {std::pair<std::string, std::string>{"\u00e8", "\xE8"},
                                {"\u0152", "\x8C"}, {"\u20ac", "\x80"}})
            for (std::size_t at; (at = out.find(from)) != std::string::npos;) out.replace(at, from.size(), to);
        return out;
    }
};

TEST_F(PackageOddNames, NameAndDescriptionAreGameText)
{
    for (const testsupport::OddName& odd : testsupport::oddNames()) {
        for (bool asName : {true, false}) {
            SCOPED_TRACE(std::string(odd.label) + (asName ? " as the name" : " in the description"));
            // The dialogs are counted afresh for each name, so those of the turn before have to
            // go.
            dialogs.clear();
            // The odd text goes into one box at a time and the other gets a plain one, so a
            // refusal can be traced to the box under test.
            form.Edit2->setText(QString::fromStdString(asName ? odd.text : "Described " + std::string(odd.label)));
            form.RichEdit1->setPlainText(asName ? QString("A mod") : QString::fromStdString(odd.text));
            // What the boxes keep of it (they limit the length).
            const std::string name = form.Edit2->text().toStdString();
            const std::string description = form.RichEdit1->toPlainText().toStdString();
            // False just for a name refused for a reason other than the code page, such as a
            // forbidden character. A name with a foreign letter counts as true here, because
            // `odd.inCodePage` already rules it out and its message is a different one.
            const bool folderName = !asName || atelier::PackageNameProblem(name).find("code page") != std::string::npos ||
                                    atelier::IsValidPackageName(name);
            const auto before = snapshot(project / "Pack");
            const bool made = odd.inCodePage && folderName;
            // An answer is scripted just where a question is expected. Left over from a refusal,
            // it would wait for a question that does not come.
            if (made) dialogs.answer(MsgResult::Ok);
            form.SpeedButton2->click();
            const fs::path package = project / "Pack/Compiled" / name;
            if (made) {
                ASSERT_TRUE(dialogs.saw("Package Created")) << dialogs.last()->text.toStdString();
                EXPECT_EQ(read(package / (name + ".txt")), windows1252(asName ? "A mod" : description) + "\r\n");
                // Clears the way for the next turn, which would otherwise find this package in its
                // snapshot.
                fs::remove_all(package);
                continue;
            }
            ASSERT_EQ(dialogs.asked().size(), 1u) << "a question was asked before the refusal";
            EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Warning);
            EXPECT_EQ(snapshot(project / "Pack"), before);
            if (!folderName) {
                // A name that cannot be a folder gets the general rule, whereas a foreign letter
                // is named by itself, as checked below.
                EXPECT_EQ(dialogs.last()->text.toStdString(), atelier::PackageNameRule());
                continue;
            }
            // The letter the code page lacks is named.
            QChar letter;
            // Takes the first UTF-16 unit above 0xFF as the letter that the message must show
            // between quotation marks.
            for (QChar c : QString::fromStdString(odd.text))
                if (c.unicode() > 0xFF) {
                    letter = c;
                    break;
                }
            EXPECT_TRUE(dialogs.last()->text.contains(QString("\"") + letter + "\"")) << dialogs.last()->text.toStdString();
        }
    }
}

// Install and restore are free functions, so these tests need the scripted dialogs but no form.
class InstallCommands : public InstallWorld {
protected:
    testsupport::ScriptedDialogs dialogs;
};

TEST_F(InstallCommands, ApplyAsksAndReportsSuccess)
{
    dialogs.answer(MsgResult::Ok);
    atelier::ApplyModToVorlane(nullptr);
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[0].caption, "Applying Changes");
    EXPECT_EQ(dialogs.asked()[0].icon, platform::MsgIcon::Question);
    EXPECT_TRUE(dialogs.asked()[0].text.startsWith("The Atelier will overwrite Vorlane\\data\\ folder"));
    EXPECT_EQ(dialogs.asked()[1].caption, "Vorlane is Ready");
    EXPECT_EQ(dialogs.asked()[1].text, "Vorlane Content has been updated successfully!\n\r\n\r");
    // An install writes 6380 into this word of the game executable; after a package build the same
    // word is still 0.
    EXPECT_EQ(wordAt(game.exe, 0x1B3860), 6380u);
}

TEST_F(InstallCommands, ApplyCancelledChangesNothing)
{
    auto before = snapshot(game.root);
    dialogs.answer(MsgResult::Cancel);
    atelier::ApplyModToVorlane(nullptr);
    EXPECT_EQ(snapshot(game.root), before);
    // The question comes before the packer is started, so a Cancel costs no packer run.
    EXPECT_TRUE(runner.calls().empty());
}

TEST_F(InstallCommands, ApplyToAnotherBuildIsRefusedWithAWarning)
{
    // Replaces the game's executable before the command runs: the command must look at the file's
    // content, since its path and name are unchanged.
    testsupport::writeFile(game.exe, testsupport::makeGameExecutable(testsupport::kGameExeSize, 1));
    atelier::ApplyModToVorlane(nullptr);
    // Said before the question, which is not asked.
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last()->caption, "Applying Changes");
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Warning);
    EXPECT_TRUE(dialogs.last()->text.contains("not Vorlane 1074"));
    EXPECT_FALSE(dialogs.saw("Vorlane is Ready"));
}

TEST_F(InstallCommands, RestoreAsksAndReports)
{
    dialogs.answer(MsgResult::Ok);
    atelier::RestoreVorlaneContent(nullptr);
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[0].caption, "Restoring Vorlane Content");
    EXPECT_EQ(dialogs.asked()[1].caption, "Vorlane Restored");
    EXPECT_EQ(dialogs.asked()[1].text, "Vorlane content has been restored.");
    // The restore runs here without an install before it and still writes its own number, 6179. It
    // does not put back whatever stood there earlier.
    EXPECT_EQ(wordAt(game.exe, 0x1B3860), 6179u);

    // The core is called directly, which asks nothing, so the game is installed again without
    // using up an answer.
    ASSERT_TRUE(atelier::InstallProject().succeeded());
    dialogs.answer(MsgResult::Cancel);
    // Written after the install, so the file differs from what an install puts there. If the
    // cancelled restore touched it, the text would no longer be "kept".
    testsupport::writeFile(gamePath("data/mes/gamedesc.mes"), "kept");
    atelier::RestoreVorlaneContent(nullptr);
    EXPECT_EQ(read(gamePath("data/mes/gamedesc.mes")), "kept");
}

TEST_F(InstallCommands, RefusedWithAMessageWhileAnotherRuns)
{
    TForm20 form;
    // The object marks the packer as taken for as long as it lives, here until the end of the
    // test. It has to exist before the three commands are called.
    atelier::PackerSession running;  // an install or package build in progress
    auto before = snapshot(game.root);
    atelier::ApplyModToVorlane(nullptr);
    atelier::RestoreVorlaneContent(nullptr);
    form.SpeedButton2Click();
    // One message for each of the three commands and no question among them, so none got as far as
    // asking.
    ASSERT_EQ(dialogs.asked().size(), 3u);
    for (const auto& asked : dialogs.asked()) EXPECT_EQ(asked.caption, "Packer Busy");
    EXPECT_EQ(snapshot(game.root), before);
    EXPECT_FALSE(fs::exists(project / "Pack/Compiled/MyMod"));
}

} // namespace
