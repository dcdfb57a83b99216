// The other programs on the demo world: their first start raises no box, Runeslate opens a
// game script from the archive, Parleyer opens a dialog file; and the start command's settings
// reach only settings that are not set yet.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextEdit>

#include "parleyer/forms/MainWindow.h"
#include "platform/Files.h"
#include "vorlane-edit/forms/MainWindow.h"
#include "runeslate/core/IniFile.h"
#include "runeslate/core/ScriptFile.h"
#include "runeslate/core/ScriptText.h"
#include "runeslate/core/Words.h"
#include "runeslate/forms/SmallForms.h"
#include "runeslate/forms/MainWindow.h"
#include "runeslate/forms/StatementForms.h"
#include "tests/demo/ReadmeMenus.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/DemoWorld.h"

namespace {

namespace fs = std::filesystem;
using parleyer::TMainForm;

// Tests copy files from this folder into a temporary one, so what they write while running lands
// in the copy and not beside the shipped files.
fs::path shippedUtilities() { return fs::path(VORLANE_DIST_DIR) / "Atelier" / "Utilities"; }

// GoogleTest builds a new fixture object for each test, so every test gets its own demo world and
// its own Runeslate folder, and settings written by one test are not there for the next.
class DemoPrograms : public ::testing::Test {
protected:
    void SetUp() override
    {
        world = testsupport::makeDemoWorld(tmp / "game");
        dist = tmp / "dist";
        runeslateFolder = dist / "Atelier" / "Utilities" / "runeslate_beta_26";
        fs::create_directories(runeslateFolder);
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs with one
        // of these files not copied.
        for (const char* f : {"opcode_macros.ini", "override_consts.cfg", "protoenum.ini"})
            ASSERT_TRUE(platform::copyFile(shippedUtilities() / "runeslate_beta_26" / f, runeslateFolder / f)) << f;
    }
    // Declared before the other members because members are destroyed in reverse order: the folder
    // object outlives the world and the paths that lie below it.
    testsupport::TempDir tmp;
    testsupport::DemoWorld world;
    fs::path dist, runeslateFolder;
};

TEST_F(DemoPrograms, RuneslateStartsQuietlyAndOpensAGameScriptFromTheArchive)
{
    // This has to come before FormCreate: it puts the demo world's path into Runeslate.ini in the
    // folder the form is given.
    testsupport::pointSettingsAtDemoWorld(world.game.root, dist);
    testsupport::ScriptedDialogs dialogs;
    TForm1 w(runeslateFolder);
    ASSERT_TRUE(w.FormCreate());
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list. The same holds for the problems check below.
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.asked().front().text.toStdString();
    EXPECT_TRUE(w.TablesLoaded);

    int i = vordat::FindDatEntry(w.GameDatDirectory, "scr\\00100Ferryman.scr");
    // A negative index stops the test here; cast to std::size_t below, it would become a huge
    // entry number.
    ASSERT_GE(i, 0);
    runeslate::scriptrec script;
    runeslate::ReadScriptBytes(vordat::ExtractDatMember(w.GameDatDirectory, static_cast<std::size_t>(i)), script);
    EXPECT_EQ(script.descriptionText(), "Ferryman at the Ashfen crossing");
    std::vector<std::string> problems;
    std::vector<std::string> text = runeslate::ScriptTextLines(script, w.Tables, w.Macros, &problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    bool talk = false;
    // The wanted words may stand in any line of the text, so the test does not depend on where the
    // statement lies in the script.
    for (const std::string& line : text) talk = talk || line.find("start the talk of Attachee at line 1") != std::string::npos;
    EXPECT_TRUE(talk);
}

// Every script of the demo module opens and compiles back without an error: its text uses only
// wording the compiler can read.
TEST_F(DemoPrograms, RuneslateCompilesEveryScriptOfTheDemoModule)
{
    testsupport::pointSettingsAtDemoWorld(world.game.root, dist);
    for (const char* name : {"00100Ferryman.scr", "00101Ferry Gate.scr"}) {
        SCOPED_TRACE(name);
        testsupport::ScriptedDialogs dialogs;
        // Each script gets a new window and a new set of scripted dialogs, so neither the loaded
        // script nor the message log of the first can colour the result of the second.
        TForm1 w(runeslateFolder);
        ASSERT_TRUE(w.FormCreate());
        // The answer is queued before the click because the file dialog is asked and answered
        // inside LoadScript1Click.
        dialogs.answerFile(QString::fromStdString((world.module / "scr" / name).string()));
        w.LoadScript1Click();
        w.Compile1Click();
        EXPECT_EQ(w.Form6->StatusPanel->text(), "Status: OK") << w.MessageLog->toPlainText().toStdString();
    }
}

// Every template that Add statement offers on the demo world compiles once its placeholders are
// filled: values as numbers, objects by name, each read back into its argument.
TEST_F(DemoPrograms, RuneslateCompilesEveryTemplateOfTheDemoWordingWithItsArgumentsFilled)
{
    testsupport::pointSettingsAtDemoWorld(world.game.root, dist);
    testsupport::ScriptedDialogs dialogs;
    TForm1 w(runeslateFolder);
    ASSERT_TRUE(w.FormCreate());
    // Pairs a list of the Add statement form with the kind its templates are looked up under, so
    // one loop body serves actions and conditions.
    struct Offered {
        QComboBox* list;
        runeslate::OpcodeKind kind;
    };
    int tried = 0;
    for (const Offered& offered : {Offered{w.Form13->ComboBox2, runeslate::OpcodeKind::Action},
                                   Offered{w.Form13->ComboBox1, runeslate::OpcodeKind::Condition}}) {
        for (int row = 0; row < offered.list->count(); ++row) {
            const std::string templ = offered.list->itemText(row).toStdString();
            SCOPED_TRACE(templ);
            const bool condition = offered.kind == runeslate::OpcodeKind::Condition;
            // The opcode is taken from the template before it is filled; after compiling, the
            // statement must carry this same number.
            const int opcode = w.Tables.findTemplate(templ, offered.kind);
            // The k-th placeholder gets the number 7 + k, or the k-th of two object names.
            const char* objects[] = {"Player", "Attachee"};
            std::string filled;
            int k = 0;
            for (const std::string& word : runeslate::SplitWords(templ, " ")) {
                // Only the branch taken advances k, and numbers and objects share the one counter.
                // A template with (obj) first and (num) second is filled with Player and 8; in the
                // other order it gets 7 and Attachee. The checks after compiling count the same
                // way.
                const std::string part = word == "(num)"   ? std::to_string(7 + k++)
                                         : word == "(obj)" ? objects[k++ % 2]
                                                           : word;
                filled += (filled.empty() ? "" : " ") + part;
            }
            // Clearing the log leaves only this template's messages to be printed if its compile
            // fails.
            w.MessageLog->clear();
            // The smallest script around one statement. An action stands alone on the fourth line;
            // a condition needs IF before it and a THEN line after it to be a whole statement.
            w.setViewLines({"description \"\"", "MAX_LINES_ALLOCATED 10", "",
                            condition ? "IF " + filled : filled, condition ? "THEN end the script" : ""});
            w.Compile1Click();
            ASSERT_EQ(w.Form6->StatusPanel->text(), "Status: OK") << filled << "\n"
                                                                   << w.MessageLog->toPlainText().toStdString();
            // The script holds one statement, so it is lines[0]; a condition is kept in its
            // condition part, and an action without IF in thenAction.
            const runeslate::ScriptStatement& st = condition ? w.Script.lines[0].condition : w.Script.lines[0].thenAction;
            EXPECT_EQ(st.opcode, opcode);
            // Here a is the placeholder's place in the template, equal to k when it was filled: a
            // number at place 2 must read back as 9. For an object, the type is the index of its
            // name in FocusNames.
            for (int a = 0; a < runeslate::CountPlaceholders(templ); ++a) {
                if (runeslate::PlaceholderKind(a, templ) == "(num)") {
                    EXPECT_EQ(st.types[a], runeslate::kNumber) << a;
                    EXPECT_EQ(st.values[a], 7 + a) << a;
                } else {
                    EXPECT_EQ(w.Tables.FocusNames[st.types[a]], objects[a % 2]) << a;
                }
            }
            ++tried;
        }
    }
    // Counts the templates tried, so an empty or shortened list cannot pass unnoticed. Actions are
    // numbered from 0, hence lastAction + 1 of them.
    EXPECT_EQ(tried, w.Tables.lastAction + 1 + runeslate::kLastCondition);
}

TEST_F(DemoPrograms, ParleyerOpensTheModulesDialogFiles)
{
    testsupport::TempDir program;
    for (const char* f : {"parleyer.ctl", "english.lng"})
        ASSERT_TRUE(platform::copyFile(shippedUtilities() / "dlgedit2" / f, program / f)) << f;
    // The program folder is set through platform and not on the form, so the old one is kept here
    // and put back at the end. The inner block destroys the form and dialogs before that.
    fs::path previous = platform::programFolder();
    platform::setProgramFolder(program.path());
    {
        testsupport::ScriptedDialogs dialogs;
        TMainForm form;
        form.FormShow();
        for (const fs::path& dlg : world.dialogs) {
            dialogs.answerFile(QString::fromStdString(dlg.string()));
            form.OpenItemClick();
            ASSERT_GT(form.grid().rowCount(), 4) << dlg;
            EXPECT_FALSE(form.grid().row(1).cell(parleyer::ColText).empty()) << dlg;
        }
        EXPECT_EQ(dialogs.asked().size(), world.dialogs.size());  // the open dialogs only
        // The ferryman's paying line names the module's flag and area.
        ASSERT_TRUE(form.LoadDlg(world.dialogs.front()));
        form.setCurrentRow(5);  // line 11
        QString desc = form.LineDesc->toPlainText();
        EXPECT_TRUE(desc.contains("Ferry fare paid")) << desc.toStdString();
        EXPECT_TRUE(desc.contains("Ashfen Crossing")) << desc.toStdString();
    }
    platform::setProgramFolder(previous);
}

TEST_F(DemoPrograms, VorlaneEditOpensTheSaveWithTheMainCharacterAndTwoCompanions)
{
    testsupport::ScriptedDialogs dialogs;
    frmVorEdit form;
    dialogs.answerFile(QString::fromStdString(world.save.string()));
    // Both answers are queued before the one call that uses them: the file dialog takes the first,
    // the question for the character's name the second.
    dialogs.answerText(QString::fromStdString(world.mainCharacter));
    form.mnuitmOpenClick();
    ASSERT_TRUE(form.shownRecord().has_value());
    EXPECT_EQ(form.TxtCName->text().toStdString(), world.mainCharacter);
    EXPECT_EQ(form.Txtlevel->text(), "7");
    EXPECT_EQ(form.TxtStat1->text(), "12");
    for (std::size_t c = 0; c < world.companions.size(); ++c) {
        form.companionItems[c]->trigger();
        ASSERT_TRUE(form.shownRecord().has_value()) << world.companions[c];
        // The demo's companions have rising levels, 3 for the first and 4 for the second, so
        // showing the wrong one is noticed.
        EXPECT_EQ(form.Txtlevel->text().toStdString(), std::to_string(3 + c));
    }
    EXPECT_EQ(dialogs.asked().size(), 2u);  // the open dialog and the name only
}

// The README tells a newcomer the name Vorlane Edit asks for, whether the main character is a
// woman or a man, and the menu items of her companions: the name opens the demo's save on a
// character of that gender, and each companion's item shows that companion.
TEST_F(DemoPrograms, TheReadmeNamesTheDemoSavesCharacterHerGenderAndCompanions)
{
    // Group 1 is the name, group 2 the pronoun, groups 3 and 4 the companions' menu paths. The raw
    // string needs its own delimiter because the pattern itself contains a bracket followed by a
    // quote, which would end a plain one.
    const QRegularExpressionMatch said =
        QRegularExpression(R"re(main character's name, "([^"]+)"; (her|his) companions in that save are "([^"]+)" and "([^"]+)")re")
            .match(demotest::readmeText());
    ASSERT_TRUE(said.hasMatch()) << "the README's demo paragraph names no characters";

    testsupport::ScriptedDialogs dialogs;
    frmVorEdit form;
    dialogs.answerFile(QString::fromStdString(world.save.string()));
    dialogs.answerText(said.captured(1));
    form.mnuitmOpenClick();
    ASSERT_TRUE(form.shownRecord().has_value()) << said.captured(1).toStdString();
    EXPECT_EQ(form.CmbGender->currentText(), said.captured(2) == "her" ? "Female" : "Male");
    // The pattern captures two companions, so the world must have exactly two; this also keeps the
    // index in the loop within range.
    ASSERT_EQ(world.companions.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const QString path = said.captured(3 + k);
        SCOPED_TRACE(path.toStdString());
        // Each step of the README's path becomes one menu level. The README must name the
        // companions in the order of world.companions, since item k is compared with companion k.
        QAction* item = demotest::findMenuCommand(form, path.split(" > "));
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_TRUE(form.shownRecord().has_value());
        EXPECT_EQ(form.TxtCName->text().toStdString(), world.companions[static_cast<std::size_t>(k)]);
    }
    EXPECT_EQ(dialogs.asked().size(), 2u);  // the open dialog and the name: nothing was not found
}

struct SettingsCase {
    const char* what;
    std::string before;         // Runeslate.ini before ("" = no file)
    bool pointsAtDemo;          // DATPath becomes the demo world
    std::string module;         // LastModuleDir after
};

// GoogleTest finds this function by argument lookup and prints the case's description in place of
// the raw bytes of the struct.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.what; }

// Takes the demo world and Runeslate folder from DemoPrograms::SetUp and adds GetParam for the
// case.
class DemoSettings : public DemoPrograms, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(DemoSettings, OnlySettingsNotSetYetArePointedAtTheDemoWorld)
{
    const SettingsCase& c = GetParam();
    fs::path ini = runeslateFolder / "Runeslate.ini";
    if (!c.before.empty()) testsupport::writeFile(ini, c.before);
    testsupport::pointSettingsAtDemoWorld(world.game.root, dist);
    // Loaded only after the settings call, so the checks see what is on disk and not an earlier
    // state.
    runeslate::IniFile after = runeslate::IniFile::load(ini);
    if (c.pointsAtDemo) {
        EXPECT_EQ(after.readString("General", "DATPath"), world.game.root.string());
        EXPECT_TRUE(fs::exists(runeslateFolder / "vorlane2.inf"));
    } else {
        EXPECT_EQ(platform::readFileText(ini), c.before);  // untouched, byte for byte
        EXPECT_FALSE(fs::exists(runeslateFolder / "vorlane2.inf"));
    }
    // The module is judged apart from the data path: in the third case the empty DATPath is filled
    // in, yet LastModuleDir stays Big.
    EXPECT_EQ(after.readString("Files", "LastModuleDir"), c.module);
}

// The cases are named by index because GoogleTest allows only letters, digits and underscores in a
// test name, and the descriptions hold spaces and commas.
INSTANTIATE_TEST_SUITE_P(
    Cases, DemoSettings,
    ::testing::Values(SettingsCase{"no settings file", "", true, testsupport::kDemoModule},
                      SettingsCase{"a data path the user set", "[General]\r\nDATPath=/games/mine\r\n[Files]\r\nLastModuleDir=Big\r\n",
                                   false, "Big"},
                      SettingsCase{"an empty data path, the user's module kept",
                                   "[General]\r\nDATPath=\r\n[Files]\r\nLastModuleDir=Big\r\n", true, "Big"}),
    [](const auto& info) { return std::to_string(info.index); });

} // namespace
