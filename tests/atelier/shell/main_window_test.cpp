// The main window: its first activation, its layout and the commands it owns.
#include <QMenuBar>

#include "forms_fixture.h"
#include "platform/OpenLink.h"

using namespace atelier;
using shelltest::FormsTest;

namespace {

TEST_F(FormsTest, FirstActivationWithAGameEnablesTheWindowAndLogsTheStart)
{
    auto g = configureGame();
    Form16->FormActivate();
    EXPECT_EQ(AtelierFolder, project);
    EXPECT_EQ(LanguageTable[2], "hint 2");
    EXPECT_EQ(GameExePath, g.exe.string());
    EXPECT_EQ(WorldEditorPath, g.worldEditor.string());
    EXPECT_EQ(Form10->Edit1->text().toStdString(), g.exe.string());
    EXPECT_TRUE(Form16->isEnabled());
    EXPECT_FALSE(Form10->isVisible());
    EXPECT_EQ(ProtoRanges.armor.first, 8313);
    EXPECT_EQ(EffectCount, 2000);
    QString log = Form16->LogEdit->toPlainText();
    EXPECT_TRUE(log.endsWith(" - Vorlane Atelier Started...")) << log.toStdString();
    // No line break in the log means that exactly one entry was written; the check before it
    // compares only the end, so other text may stand in front of the message.
    EXPECT_EQ(log.count('\n'), 0);
    // Later activations do nothing more.
    logEvent(" - second");
    Form16->FormActivate();
    // The entry would be gone if a second activation cleared the log and started over.
    EXPECT_TRUE(Form16->LogEdit->toPlainText().contains(" - second"));
}

// A foreign build does not lock the window at start-up; commands that patch the game, such as
// RestoreGame, check the build themselves and refuse there.
TEST_F(FormsTest, GameOfAnotherBuildStillEnablesTheWindowAtStartUp)
{
    testsupport::GameFolderOptions o;
    o.buildWord = 1;
    configureGame(o);
    Form16->FormActivate();
    EXPECT_TRUE(Form16->isEnabled());
}

// configureGame() is left out on purpose, so activation finds no game. The paths then hold the
// word "NONE" and not an empty string, which code asking whether a game is set must compare with.
TEST_F(FormsTest, WithoutConfigurationTheSettingsOpenAndTheWindowStaysDisabled)
{
    Form16->FormActivate();
    EXPECT_EQ(GameExePath, "NONE");
    EXPECT_EQ(WorldEditorPath, "NONE");
    EXPECT_FALSE(Form16->isEnabled());
    EXPECT_TRUE(Form10->isVisible());
    EXPECT_EQ(Form10->Edit1->text(), "NONE");
}

TEST_F(FormsTest, MissingLanguageFileWarnsAndEndsTheProgram)
{
    configureGame();
    // Removed before the activation, which is the step that misses the file.
    std::filesystem::remove(project / "Conf" / "LanguageUS.lang");
    // The window has to be visible first; otherwise the later check that it is hidden would pass
    // without anything having closed it.
    Form16->show();
    testsupport::ScriptedDialogs dialogs;
    Form16->FormActivate();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    const auto& box = dialogs.asked()[0];
    EXPECT_EQ(box.caption, "No language file");
    EXPECT_EQ(box.text, "No Language file found, please re-intall or copy\n\r your language file to the install folder !");
    EXPECT_EQ(box.icon, platform::MsgIcon::Warning);
    EXPECT_FALSE(Form16->isVisible());
    // An empty log shows that the activation stopped before it wrote its start message.
    EXPECT_TRUE(Form16->LogEdit->toPlainText().isEmpty());
}

// Neither a game nor an activation is needed here, so captions, menus and shortcuts must be in
// place before FormActivate() runs.
TEST_F(FormsTest, LayoutHasTheButtonsMenusAndLog)
{
    EXPECT_EQ(Form16->windowTitle(), "Vorlane Atelier 1.4.1");
    const std::pair<QPushButton*, const char*> buttons[] = {
        {Form16->SpeedButton1, "Exit"},        {Form16->SpeedButton2, "Weapons"},
        {Form16->SpeedButton3, "Armors"},      {Form16->SpeedButton4, "Schematics"},
        {Form16->SpeedButton5, "Backgrounds"}, {Form16->SpeedButton6, "Effects"},
        {Form16->SpeedButton7, "Descriptions"}, {Form16->SpeedButton8, "Items"},
        {Form16->SpeedButton9, "Containers"}};
    for (auto [b, caption] : buttons) EXPECT_EQ(b->text(), caption);
    EXPECT_EQ(Form16->GroupBox1->title(), "   Logs  ");
    EXPECT_TRUE(Form16->LogEdit->isReadOnly());
    QStringList menus;
    for (QAction* a : Form16->menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, (QStringList{"Atelier", "Vorlane", "WorldEd", "Tools", "Options", "Help"}));
    // Headings and separators are disabled items.
    for (QMenu* m : {Form16->File1, Form16->Package1, Form16->Tools1, Form16->Options1, Form16->Help1}) {
        QAction* first = m->actions().first();
        EXPECT_TRUE(first->text().startsWith("[ ")) << first->text().toStdString();
        EXPECT_FALSE(first->isEnabled());
    }
    EXPECT_EQ(Form16->Quit1->shortcut(), QKeySequence("Ctrl+Q"));
    EXPECT_TRUE(Form16->RestoreVorlane1->font().bold());
    // The caption carries the state of the switch, so this also pins that capturing is off until
    // someone turns it on.
    EXPECT_EQ(Form16->CaptureWorldEdClipBoard1->text(), "Capture Mob Files from WorlEd's clipboard    [ OFF ]");
}

// The window is locked while the settings are open, the same state as a start without a
// configuration.
TEST_F(FormsTest, SettingsCommandDisablesTheWindowAndShowsTheSettings)
{
    configureGame();
    Form16->FormActivate();
    Form16->GeneralSettings1->trigger();
    EXPECT_FALSE(Form16->isEnabled());
    EXPECT_TRUE(Form10->isVisible());
}

TEST_F(FormsTest, ToolLaunchersOpenTheProgramsOfTheUtilitiesFolder)
{
    configureGame();
    Form16->FormActivate();
    testsupport::StubRunner stub;
    Form16->DatUtility1->trigger();
    Form16->Runeslate1->trigger();
    Form16->DialogueEditor2->trigger();
    Form16->SaveGameEditor1->trigger();
    ASSERT_EQ(stub.calls().size(), 4u);
    // In the order of the triggers above, since calls are compared by index. The paths are
    // relative to the project folder and carry no file extension.
    const char* expected[] = {"Utilities/Bundlesmith/Bundlesmith", "Utilities/runeslate_beta_26/runeslate",
                              "Utilities/dlgedit2/parleyer", "Utilities/voreditor1_8/Vorlane Edit"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(stub.calls()[i].kind, "open");
        EXPECT_EQ(stub.calls()[i].program, project / expected[i]);
        EXPECT_TRUE(stub.calls()[i].args.empty());
    }
}

TEST_F(FormsTest, LaunchVorlaneStartsTheGameFoldersExecutable)
{
    auto g = configureGame();
    testsupport::writeFile(g.root / "Other.exe", std::string("MZ"));
    // Names another program in the game's folder, and is written before the activation that reads
    // it. The launch must still pick the game's own executable, so only the folder of the
    // configured path counts.
    testsupport::writeFile(project / "Conf" / "Config.conf", (g.root / "Other.exe").string() + "\r\n");
    Form16->FormActivate();
    testsupport::StubRunner stub;
    Form16->LaunchVorlane1->trigger();
    ASSERT_EQ(stub.calls().size(), 1u);
    EXPECT_EQ(stub.calls()[0].program, g.exe);
    // Nothing in the test asks for these arguments; the command supplies them itself.
    EXPECT_EQ(stub.calls()[0].args, (std::vector<std::string>{"-no3d", "-doublebuffer"}));
}

TEST_F(FormsTest, ImportCopiesIntoTheProjectAndKeepsAnExistingFile)
{
    configureGame();
    Form16->FormActivate();
    testsupport::writeFile(tmp / "in" / "00123.scr", std::string("new script"));
    testsupport::writeFile(tmp / "in" / "00200.scr", std::string("other"));
    testsupport::writeFile(project / "Scr" / "00123.scr", std::string("project copy"));
    testsupport::ScriptedDialogs dialogs;
    dialogs.answerFile(QString::fromStdString((tmp / "in" / "00123.scr").string()));
    dialogs.answerFile(QString::fromStdString((tmp / "in" / "00200.scr").string()));
    // An empty answer stands for a cancelled file dialog, after which no message may follow.
    dialogs.answerFile(std::nullopt);
    Form16->Script1->trigger();
    Form16->Script1->trigger();
    Form16->Dialog1->trigger();
    EXPECT_EQ(read(project / "Scr" / "00123.scr"), "project copy");
    EXPECT_EQ(read(project / "Scr" / "00200.scr"), "other");
    // File dialogs and message boxes share one list: the dialog for 00123.scr, its warning, the
    // dialog for 00200.scr, which is copied silently, and the cancelled dialog for Dlg make four.
    ASSERT_EQ(dialogs.asked().size(), 4u);
    EXPECT_EQ(dialogs.asked()[0].text, "Import Script");
    // The file that was not imported is named, with the reason.
    EXPECT_EQ(dialogs.asked()[1].icon, platform::MsgIcon::Warning);
    EXPECT_TRUE(dialogs.asked()[1].text.contains("00123.scr"));
    EXPECT_TRUE(dialogs.asked()[1].text.contains("already"));
    EXPECT_EQ(dialogs.asked()[2].text, "Import Script");
    EXPECT_EQ(dialogs.asked()[3].text, "Import Dialog");
    // A file that went away before the copy is reported too.
    dialogs.clear();
    // gone.dlg is never written, so the copy fails although the dialog returned a path.
    dialogs.answerFile(QString::fromStdString((tmp / "in" / "gone.dlg").string()));
    Form16->Dialog1->trigger();
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_TRUE(dialogs.asked()[1].text.contains("gone.dlg"));
    EXPECT_FALSE(std::filesystem::exists(project / "Dlg" / "gone.dlg"));
}

// Install and the package builder put imported files into the game, which reads names in its
// code page: a name it cannot hold is refused at import, naming the letter, and not copied.
TEST_F(FormsTest, ImportRefusesANameTheGamesCodePageLacks)
{
    configureGame();
    Form16->FormActivate();
    // In the first name every letter before the dot is foreign and the first of them is the one
    // named. In the second, K fits and only the letter after it does not, so the message has to
    // find the offending letter and not just quote the start of the name.
    const struct {
        std::string name;
        const char* letter;  // the one named, or nullptr when imported
    } cases[] = {
        {"\u0434\u043e\u043c.scr", "\u0434"},
        {"K\u0151.scr", "\u0151"},
        {"Caf\u00e9.scr", nullptr},
    };
    testsupport::ScriptedDialogs dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below are for one case, so earlier dialogs must be dropped.
        dialogs.clear();
        testsupport::writeFile(tmp / "in" / c.name, std::string("script"));
        dialogs.answerFile(QString::fromStdString((tmp / "in" / c.name).string()));
        Form16->Script1->trigger();
        EXPECT_EQ(std::filesystem::exists(project / "Scr" / c.name), c.letter == nullptr);
        if (!c.letter) {
            // Only the file dialog was shown; an accepted import says nothing.
            EXPECT_EQ(dialogs.asked().size(), 1u);
            continue;
        }
        ASSERT_EQ(dialogs.asked().size(), 2u);
        EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Warning);
        // The letter must stand alone between quotation marks. A message that merely quotes the
        // whole file name would not match, because its closing mark comes after the extension.
        EXPECT_TRUE(dialogs.last()->text.contains(QString::fromUtf8("\"") + QString::fromUtf8(c.letter) + "\""))
            << dialogs.last()->text.toStdString();
    }
}

TEST_F(FormsTest, InstallD3DDllsReportsHowManyWereCopied)
{
    auto g = configureGame();
    Form16->FormActivate();
    testsupport::ScriptedDialogs dialogs;
    Form16->InstallWineD3DDlls1->trigger();  // the shipped folder is empty
    // Ends the test here if no dialog came up, as the next lines dereference last().
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Warning);
    EXPECT_FALSE(dialogs.last()->text.contains("have been installed"));
    EXPECT_FALSE(std::filesystem::exists(g.root / "ddraw.dll"));
    testsupport::writeFile(project / "Dll" / "ddraw.dll", std::string("d"));
    Form16->InstallWineD3DDlls1->trigger();
    // One library out of three is still a warning, and the message has to give both the count and
    // the name of a missing file.
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Warning);
    EXPECT_TRUE(dialogs.last()->text.contains("1 of 3"));
    EXPECT_TRUE(dialogs.last()->text.contains("wined3d.dll"));
}

TEST_F(FormsTest, ProgramsThatCannotStartAreShown)
{
    configureGame();
    Form16->FormActivate();
    testsupport::StubRunner stub;
    // Makes the recorded starts fail, so each command has to show an error instead of ending
    // quietly.
    stub.failToStart(true);
    testsupport::ScriptedDialogs dialogs;
    Form16->LaunchVorlane1->trigger();
    Form16->ReadMe1->trigger();
    Form16->DatUtility1->trigger();
    Form16->SaveGameEditor1->trigger();
    ASSERT_EQ(dialogs.asked().size(), 4u);
    const char* names[] = {"Vorlane.exe", "ReadMe.txt", "Bundlesmith", "Vorlane Edit"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(dialogs.asked()[i].icon, platform::MsgIcon::Error);
        EXPECT_TRUE(dialogs.asked()[i].text.contains(names[i])) << dialogs.asked()[i].text.toStdString();
        // The runner's own reason must reach the user, beside the name of the program.
        EXPECT_TRUE(dialogs.asked()[i].text.contains("stub: could not start"));
    }
}

TEST_F(FormsTest, InstallD3DDllsCopiesTheThreeLibrariesIntoTheGame)
{
    auto g = configureGame();
    // Each library holds its own name as content, so a copy under the wrong name would be noticed.
    for (const char* dll : {"ddraw.dll", "wined3d.dll", "libwine.dll"})
        testsupport::writeFile(project / "Dll" / dll, std::string(dll));
    // Unlike an import into the project, this command replaces a file that is already there.
    testsupport::writeFile(g.root / "ddraw.dll", std::string("old"));
    Form16->FormActivate();
    testsupport::ScriptedDialogs dialogs;
    Form16->InstallWineD3DDlls1->trigger();
    for (const char* dll : {"ddraw.dll", "wined3d.dll", "libwine.dll"}) EXPECT_EQ(read(g.root / dll), dll);
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->caption, "Wine D3D Dlls");
    // The information icon is kept for the case where all three were copied.
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Information);
}

TEST_F(FormsTest, HelpLinksComeFromTheSettingsAndOpenOnlyWebAndMailLinks)
{
    configureGame();
    // One link to a line, the caption before the bar and the target behind it. The second target
    // is a plain path, neither a web nor a mail link.
    testsupport::writeFile(project / "Conf" / "HelpLinks.conf",
                           std::string("Board|https://board.example.org\r\nBad|/bin/sh\r\n"));
    Form16->FormActivate();
    std::vector<std::string> opened;
    platform::setLinkOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_EQ(Form16->Forum1->text(), "Board");
    EXPECT_FALSE(Form16->Forum2->isEnabled());
    // The handlers are called directly, which bypasses the disabled menu item; Forum2Click()
    // therefore has to refuse the target by itself.
    Form16->Forum1Click();
    Form16->Forum2Click();
    // The opener holds a reference to the local list, so it must be taken out before the list goes
    // out of scope.
    platform::setLinkOpener({});
    EXPECT_EQ(opened, (std::vector<std::string>{"https://board.example.org"}));
}

// The progress window works through two free functions and needs neither a game nor the main
// window's activation.
TEST_F(FormsTest, ProgressWindowShowsTheStatusAndCloses)
{
    showProgress("Loading Effects ...");
    EXPECT_TRUE(Form14->isVisible());
    EXPECT_EQ(Form14->Label1->text(), "Loading Effects ...");
    EXPECT_EQ(Form14->windowTitle(), "Progress");
    closeProgress();
    EXPECT_FALSE(Form14->isVisible());
}

TEST_F(FormsTest, ExitClosesTheMainWindow)
{
    configureGame();
    // Shown first, so that being hidden afterwards proves the button closed it.
    Form16->show();
    Form16->FormActivate();
    Form16->SpeedButton1->click();
    EXPECT_FALSE(Form16->isVisible());
}

} // namespace
