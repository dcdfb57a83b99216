// Vorlane Edit, Parleyer and Runeslate as the README shows them to a newcomer: the menu paths it
// gives lead to their commands, and their file dialogs start in the configured game's folders
// (the demo world's save folder, its modules), never in the program's own folder.
#include <gtest/gtest.h>

#include <QAction>

#include "parleyer/forms/MainWindow.h"
#include "platform/Files.h"
#include "runeslate/forms/MainWindow.h"
#include "tests/demo/ReadmeMenus.h"
#include "tests/demo/SuiteLayout.h"
#include "tests/support/OddNames.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/DemoWorld.h"
#include "vorlane-edit/forms/MainWindow.h"

namespace {

namespace fs = std::filesystem;
using demotest::folderText;
using demotest::homeFolder;

fs::path shippedUtilities() { return fs::path(VORLANE_DIST_DIR) / "Atelier" / "Utilities"; }

QString q(const fs::path& p) { return platform::fromFileName(p.string()); }

std::string oddName(const char* label)
{
    for (const testsupport::OddName& n : testsupport::oddNames())
        if (std::string(n.label) == label) return n.text;
    ADD_FAILURE() << "no odd name " << label;
    return label;
}

// The start folder of the last file dialog the program showed.
QString lastStart(const testsupport::ScriptedDialogs& dialogs)
{
    return dialogs.last() ? dialogs.last()->options.initialDir : QString("(no dialog)");
}

class DemoDialogFolders : public ::testing::Test {
protected:
    void SetUp() override { world = testsupport::makeDemoWorld(tmp / "game"); }
    testsupport::TempDir tmp;
    testsupport::DemoWorld world;
};

TEST_F(DemoDialogFolders, TheReadmesMenuPathsLeadToCommandsOfVorlaneEditParleyerAndRuneslate)
{
    testsupport::ScriptedDialogs dialogs;
    {
        frmVorEdit form;
        demotest::expectReadmePathsLeadToCommands("Vorlane Edit", form);
    }
    {
        demotest::ToolInSuite tool(tmp / "dist", "dlgedit2");
        for (const char* f : {"parleyer.ctl", "english.lng"})
            ASSERT_TRUE(platform::copyFile(shippedUtilities() / "dlgedit2" / f, tool.folder() / f)) << f;
        parleyer::TMainForm form;
        form.FormShow();
        demotest::expectReadmePathsLeadToCommands("Parleyer", form);
    }
    {
        const fs::path runeslate = tmp / "dist" / "Atelier" / "Utilities" / "runeslate_beta_26";
        fs::create_directories(runeslate);
        for (const char* f : {"opcode_macros.ini", "override_consts.cfg", "protoenum.ini"})
            ASSERT_TRUE(platform::copyFile(shippedUtilities() / "runeslate_beta_26" / f, runeslate / f)) << f;
        testsupport::pointSettingsAtDemoWorld(world.game.root, tmp / "dist");
        TForm1 form(runeslate);
        ASSERT_TRUE(form.FormCreate());
        demotest::expectReadmePathsLeadToCommands("Runeslate", form);
    }
}

enum class Start { SaveFolder, Game, Home };

struct SaveFolderCase {
    const char* what;
    std::string gameFolder;      // the name of the demo world's folder
    std::string saveFolder;      // its save folder on disk, below the game ("" = none yet)
    std::string before, after;   // around the game executable's path on line 1 of the configuration
    std::string line;            // line 1 as it stands, in place of the executable's path
    bool configured = true;      // there is a configuration at all
    Start expected = Start::SaveFolder;
};

// Vorlane Edit's Open and Save As name the Windows folder "C:\Pellard\Vorlane\Modules\Vorlane\Save";
// here they start in the configured game's save folder, else the game's folder, else at home.
TEST_F(DemoDialogFolders, VorlaneEditsOpenAndSaveAsStartInTheConfiguredGamesSaveFolder)
{
    const std::vector<SaveFolderCase> cases = {
        {"the demo world", "game", "modules/Vorlane/Save", "", "", ""},
        {"line 1 with a byte-order mark and trailing blanks", "game", "modules/Vorlane/Save", "\xEF\xBB\xBF", " \t", ""},
        {"the save folder in other letter case", "game", "modules/VORLANE/save", "", "", ""},
        {"a game folder with a Windows-1252 letter", oddName("e acute"), "modules/Vorlane/Save", "", "", ""},
        {"a game folder with Cyrillic letters", oddName("Cyrillic"), "modules/Vorlane/Save", "", "", ""},
        {"a game folder whose name is not UTF-8", testsupport::nonUtf8FileName(), "modules/Vorlane/Save", "", "", ""},
        {"a game with no save folder yet", "game", "", "", "", "", true, Start::Game},
        {"no configuration", "game", "modules/Vorlane/Save", "", "", "", false, Start::Home},
        {"no game chosen", "game", "modules/Vorlane/Save", "", "", "NONE", true, Start::Home},
        {"a Windows path", "game", "modules/Vorlane/Save", "", "", "C:\\Games\\Vorlane\\Vorlane.exe", true, Start::Home},
        {"a control character in line 1", "game", "modules/Vorlane/Save", "", "\x01", "", true, Start::Home},
    };
    // A copy of the save to open, wherever the case leaves the demo's own.
    const fs::path copy = tmp / "copy.tfaf";
    ASSERT_TRUE(platform::copyFile(world.save, copy));
    const fs::path original = world.game.root;
    for (const SaveFolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path game = tmp / c.gameFolder;
        fs::rename(original, game);
        const fs::path save = game / "modules" / "Vorlane" / "Save";
        const fs::path moved = c.saveFolder.empty() ? fs::path() : game / c.saveFolder;
        if (moved.empty()) {
            fs::rename(save, tmp / "set aside");
        } else if (moved != save) {
            fs::rename(game / "modules" / "Vorlane", moved.parent_path());
            fs::rename(moved.parent_path() / "Save", moved);
        }
        demotest::ToolInSuite tool(tmp / "dist", "voreditor1_8");
        tool.configure(!c.configured        ? std::string()
                       : !c.line.empty()    ? c.line
                                            : c.before + (game / "Vorlane.exe").string() + c.after);
        const QString expected = c.expected == Start::SaveFolder ? folderText(moved)
                                 : c.expected == Start::Game     ? folderText(game)
                                                                 : homeFolder();
        {
            testsupport::ScriptedDialogs dialogs;
            frmVorEdit form;
            QAction* open = demotest::findMenuCommand(form, {"File", "Open"});
            ASSERT_NE(open, nullptr);
            dialogs.answerFile(std::nullopt);
            open->trigger();
            EXPECT_EQ(lastStart(dialogs), expected);
            dialogs.answerFile(q(copy));
            dialogs.answerText(QString::fromStdString(world.mainCharacter));
            open->trigger();
            dialogs.answerFile(std::nullopt);
            form.mnuitmSaveas->trigger();
            EXPECT_EQ(lastStart(dialogs), expected);
            EXPECT_EQ(dialogs.asked().size(), 4u);  // no box beside the dialogs and the name
        }
        // The demo world as it was, for the next case.
        if (moved.empty()) {
            fs::rename(tmp / "set aside", save);
        } else if (moved != save) {
            fs::rename(moved, moved.parent_path() / "Save");
            fs::rename(moved.parent_path(), game / "modules" / "Vorlane");
        }
        fs::rename(game, original);
    }
}

// Parleyer's Open and the Save of a new dialog start in the folder of the open file; with none,
// in the configured game's modules, where the modules' dialog folders lie; without a game, at
// home. The program's own folder, where it was started, is never one.
TEST_F(DemoDialogFolders, ParleyersOpenAndSaveStartInTheGamesModulesOrBesideTheOpenFile)
{
    demotest::ToolInSuite tool(tmp / "dist", "dlgedit2");
    for (const char* f : {"parleyer.ctl", "english.lng"})
        ASSERT_TRUE(platform::copyFile(shippedUtilities() / "dlgedit2" / f, tool.folder() / f)) << f;
    tool.configure(world.game.exe.string());
    const QString modules = folderText(world.game.root / "modules");

    testsupport::ScriptedDialogs dialogs;
    parleyer::TMainForm form;
    form.FormShow();
    QAction* open = demotest::findMenuCommand(form, {"File", "Open..."});
    ASSERT_NE(open, nullptr);
    dialogs.answerFile(std::nullopt);
    open->trigger();
    EXPECT_EQ(lastStart(dialogs), modules);

    dialogs.answerFile(q(world.dialogs.front()));
    open->trigger();
    ASSERT_EQ(form.fileName(), world.dialogs.front());
    dialogs.answerFile(std::nullopt);
    open->trigger();
    EXPECT_EQ(lastStart(dialogs), folderText(world.dialogs.front().parent_path()));

    form.NewItemClick();
    dialogs.answerFile(std::nullopt);
    form.N4Click();  // Save of a dialog with no file yet asks for one
    EXPECT_EQ(lastStart(dialogs), modules);

    tool.configure("");
    dialogs.answerFile(std::nullopt);
    open->trigger();
    EXPECT_EQ(lastStart(dialogs), homeFolder());
}

} // namespace
