// Bundlesmith as the README shows it to a newcomer: the menu paths it gives lead to its commands,
// and its file dialogs and folder lists start in the current folder, unless that is the program's
// own (a start from VorlaneAtelier): then in the configured game's folder, beside its archives,
// else at home.
#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QLineEdit>

#include "archive/forms/AddByWildcards.h"
#include "archive/forms/ExtractFile.h"
#include "archive/forms/FolderLists.h"
#include "archive/forms/MainWindow.h"
#include "tests/demo/ReadmeMenus.h"
#include "tests/demo/SuiteLayout.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/DemoWorld.h"

namespace {

namespace fs = std::filesystem;

// The process's current folder for the test's span.
class CurrentFolder {
public:
    explicit CurrentFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
    ~CurrentFolder() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

class BundlesmithOnTheDemoWorld : public ::testing::Test {
protected:
    void SetUp() override { world = testsupport::makeDemoWorld(tmp / "game"); }
    testsupport::TempDir tmp;
    testsupport::DemoWorld world;
};

TEST_F(BundlesmithOnTheDemoWorld, TheReadmesMenuPathsLeadToItsCommands)
{
    testsupport::ScriptedDialogs dialogs;
    TForm1 form;
    demotest::expectReadmePathsLeadToCommands("Bundlesmith", form);
}

enum class Start { Current, Game, Home };

struct FolderCase {
    const char* what;
    bool inProgramFolder;  // started from VorlaneAtelier, which starts a tool in its own folder
    bool configured;
    Start expected;
};

TEST_F(BundlesmithOnTheDemoWorld, DialogsAndFolderListsStartInTheCurrentFolderOrTheGamesNeverTheProgramsOwn)
{
    const FolderCase cases[] = {
        {"started from VorlaneAtelier on the demo world", true, true, Start::Game},
        {"started from VorlaneAtelier with no game configured", true, false, Start::Home},
        {"started in a folder of the user's", false, true, Start::Current},
        {"started in a folder of the user's with no game configured", false, false, Start::Current},
    };
    const fs::path mods = tmp / "my mods";
    fs::create_directories(mods);
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        demotest::ToolInSuite tool(tmp / "dist", "Bundlesmith");
        tool.configure(c.configured ? world.game.exe.string() : std::string());
        CurrentFolder current(c.inProgramFolder ? tool.folder() : mods);
        const QString expected = c.expected == Start::Game      ? demotest::folderText(world.game.root)
                                 : c.expected == Start::Current ? demotest::folderText(mods)
                                                                : demotest::homeFolder();
        testsupport::ScriptedDialogs dialogs;
        TForm1 form;
        QAction* newDat = demotest::findMenuCommand(form, {"File", "New DAT"});
        QAction* openDat = demotest::findMenuCommand(form, {"File", "Open DAT"});
        ASSERT_TRUE(newDat && openDat);
        struct Command {
            const char* name;
            std::function<void()> run;
            bool severalFiles;  // the add dialog chooses several files
        };
        const Command commands[] = {
            {"New DAT", [&] { newDat->trigger(); }, false},
            {"Open DAT", [&] { openDat->trigger(); }, false},
            {"Add, Normal", [&] { form.Normal1Click(); }, true},
            {"Add, From listfile", [&] { form.Fromlistfile1Click(); }, true},
        };
        for (const Command& command : commands) {
            SCOPED_TRACE(command.name);
            if (command.severalFiles)
                dialogs.answerFiles(std::nullopt);
            else
                dialogs.answerFile(std::nullopt);
            command.run();
            ASSERT_NE(dialogs.last(), nullptr);
            EXPECT_EQ(dialogs.last()->options.initialDir, expected);
            dialogs.clear();
        }
        // The folder lists of "Extract Files" and "Add files by wildcards", and the path boxes
        // they fill.
        EXPECT_EQ(form.Form2->DirectoryListBox1->directory(), expected);
        EXPECT_EQ(form.Form2->Edit1->text(), expected);
        EXPECT_EQ(form.wildcardadd->DirectoryListBox1->directory(), expected);
        EXPECT_EQ(form.wildcardadd->Edit1->text(), expected);
    }
}

} // namespace
