// Runeslate's windows driven through their handlers: start-up and the first start's
// Preferences, loading, compiling and saving scripts, the dialogs, the module commands, the
// dialogue commands and the external editors, and the browse boxes.
#include <gtest/gtest.h>

#include <map>

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTextBlock>
#include <QToolTip>
#include <QTextCursor>

#include "archive/core/DatLib.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/Screen.h"
#include "platform/Text.h"
#include "runeslate/core/IniFile.h"
#include "runeslate/core/ModuleCommands.h"
#include "runeslate/core/ScriptFile.h"
#include "runeslate/forms/ListForms.h"
#include "runeslate/forms/Modal.h"
#include "runeslate/forms/SmallForms.h"
#include "runeslate/forms/StatementForms.h"
#include "runeslate/forms/Startup.h"
#include "runeslate/forms/MainWindow.h"
#include "runeslate/forms/PreferencesForm.h"
#include "runeslate/forms/ZRControls.h"
#include "tests/runeslate/ScriptGenerator.h"
#include "tests/runeslate/SyntheticWording.h"
#include "tests/support/Keys.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/StubRunner.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using platform::MsgResult;
using testsupport::pressKey;
using testsupport::typeText;
using testsupport::writeFile;

// Two lines: "always" with THEN "end the script", and "float line 7 over Attachee".
runeslate::scriptrec sampleScript()
{
    runeslate::scriptrec s;
    s.setDescription("hermit");
    s.maxLinesAllocated = 10;
    s.lineCount = 2;
    s.lines[0].condition.opcode = 12;
    s.lines[0].thenAction.opcode = 13;
    s.lines[1].thenAction.opcode = 3;
    s.lines[1].thenAction.types[0] = runeslate::kNumber;
    s.lines[1].thenAction.values[0] = 7;
    s.lines[1].thenAction.types[1] = 9;   // Attachee
    return s;
}

const Lines kSampleText = {"description \"hermit\"", "MAX_LINES_ALLOCATED 10", "", "0. IF always",
                           "    THEN end the script", "", "1. float line 7 over Attachee", ""};

QString qs(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

bool logHas(const TForm1& w, const std::string& part)
{
    return w.MessageLog->toPlainText().contains(QString::fromStdString(part));
}

fs::path makeArchive(const fs::path& archive, const fs::path& from, const std::vector<std::string>& names)
{
    fs::create_directories(archive.parent_path());
    vordat::datfileheader dat;
    vordat::NewDatFile(dat, archive.string());
    for (const auto& n : names) vordat::AddDatFile(dat, vordat::DatAddItemFor(n, from));
    vordat::WriteDatDirectory(dat);
    return archive;
}

class RuneslateWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        game = root / "game";
        startup = root / "start";
        rstest::writeSyntheticWording(game / "semes");
        fs::create_directories(startup);
        writeSettings("Use Compressed Data=0\r\n");
        writeFile(startup / "override_consts.cfg", "GREETING,1,\"Hello there\"\r\n");
        writeFile(startup / "protoenum.ini", "[Weapons]\r\nSword=6001\r\nAxe=6002\r\n[Armor]\r\nPlate=8001\r\n");
        platform::setRegistryFile(qs(root / "registry.ini"));
    }
    void TearDown() override
    {
        runeslate::forms::setModalRunner({});
        platform::setRegistryFile({});
    }
    void writeSettings(const std::string& extra)
    {
        writeFile(startup / "Runeslate.ini", "[General]\r\nDATPath=" + game.string() +
                                                 "\r\nDLG_Editor=parleyer\r\nMES_Editor=mesedit\r\n" + extra);
    }
    std::unique_ptr<TForm1> start()
    {
        auto w = std::make_unique<TForm1>(startup);
        EXPECT_TRUE(w->FormCreate());
        return w;
    }
    fs::path saveSample(const fs::path& path)
    {
        fs::create_directories(path.parent_path());
        runeslate::SaveScriptFile(sampleScript(), path);
        return path;
    }
    // The sample saved into the scripts folder and opened through Load Script, as the user
    // does; `before` is the file as it was saved, before the window read it.
    struct OpenedSample {
        fs::path file;
        platform::Bytes before;
    };
    OpenedSample openSample(TForm1& w)
    {
        OpenedSample opened{saveSample(root / "scripts" / "00042hermit.scr"), {}};
        opened.before = platform::readFile(opened.file);
        dialogs.answerFile(qs(opened.file));
        w.LoadScript1Click();
        return opened;
    }
    // Answers the next Save dialog of scripts as the user does: picks the filter in its
    // file-type box, types the name and presses Save; an empty path cancels. The name the
    // dialog proposed is kept in `proposedSaveName`.
    void answerSave(const fs::path& path, const QString& filter = runeslate::forms::kScriptSaveFilter)
    {
        runeslate::forms::setModalRunner([=, this](QDialog& d) {
            auto* dialog = qobject_cast<QFileDialog*>(&d);
            if (!dialog) {
                ADD_FAILURE() << "expected the Save dialog";
                return int(QDialog::Rejected);
            }
            ++saveDialogs;
            proposedSaveName = fs::path(dialog->selectedFiles().value(0).toStdString()).filename().string();
            if (path.empty()) return int(QDialog::Rejected);
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            const int i = types->findText(filter);
            EXPECT_GE(i, 0);
            types->setCurrentIndex(i);
            emit types->activated(i);
            emit types->textActivated(filter);
            dialog->setDirectory(qs(path.parent_path()));
            dialog->selectFile(qs(path.filename()));
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);   // the Save button
            return dialog->result();
        });
    }
    // Selects the module in the Select Module window.
    void selectModule(TForm1& w, const std::string& name)
    {
        w.Setcurrentmodule1Click();
        auto rows = w.SelectModule->ListView1->findItems(QString::fromStdString(name), Qt::MatchExactly, 0);
        ASSERT_EQ(rows.size(), 1);
        w.SelectModule->ListView1->setCurrentItem(rows[0]);
        w.SelectModule->Button1Click();
    }

    int saveDialogs = 0;
    std::string proposedSaveName;
    testsupport::TempDir root;
    fs::path game, startup;
    testsupport::ScriptedDialogs dialogs;
    testsupport::StubRunner runner;
};

TEST_F(RuneslateWindow, StartsInOverrideModeWithANewScript)
{
    auto w = start();
    EXPECT_TRUE(dialogs.saw("Runeslate is being started in Override mode."));
    EXPECT_TRUE(w->TablesLoaded);
    EXPECT_EQ(w->Tables.ActionNames[13], "end the script");
    // The header shows what the record holds: 10 for a script without lines.
    EXPECT_EQ(w->viewLines(), (Lines{"description \"\"", "MAX_LINES_ALLOCATED 10", "", ""}));
    EXPECT_EQ(w->Script.maxLinesAllocated, 10);
    EXPECT_EQ(w->windowTitle(), "Runeslate 1.0 - [ untitled ]");
    EXPECT_FALSE(w->Modulespecificv1->menuAction()->isVisible());
    EXPECT_FALSE(w->LoadScriptfromDAT1->isVisible());
    EXPECT_FALSE(w->SaveScript1->isEnabled());
    EXPECT_EQ(w->Form13->ComboBox1->count(), 12);
    EXPECT_EQ(w->Form13->ComboBox2->itemText(0), "add (num) to (num)");   // sorted
    EXPECT_EQ(w->Form8->ComboBox2->count(), 2);
}

TEST_F(RuneslateWindow, MissingWordingIsReportedAndTheWindowStillOpens)
{
    writeSettings("Use Compressed Data=0\r\n[Files]\r\nLastModuleDir=Mod1\r\n");
    fs::remove_all(game / "semes");
    auto w = start();
    EXPECT_FALSE(w->TablesLoaded);
    EXPECT_TRUE(dialogs.saw("Error: \r\n"));
    EXPECT_TRUE(w->Modulespecificv1->menuAction()->isVisible());
    EXPECT_EQ(w->Modulespecificv1->title(), "Module: Mod1");
}

TEST_F(RuneslateWindow, FirstStartCancelledEndsTheProgram)
{
    fs::remove(startup / "Runeslate.ini");
    runeslate::forms::setModalRunner([](QDialog& d) {
        static_cast<TForm9&>(d).Button2Click();
        return d.result();
    });
    TForm1 w(startup);
    EXPECT_FALSE(w.FormCreate());
    EXPECT_FALSE(fs::exists(startup / "Runeslate.ini"));
}

TEST_F(RuneslateWindow, FirstStartTakesTheGameFolderFromTheRegistry)
{
    fs::remove(startup / "Runeslate.ini");
    platform::setRegistryValue("HKEY_LOCAL_MACHINE\\Software\\Dunmere\\Vorlane\\installed_to", qs(game) + "/");
    int boxValue = 0;
    runeslate::forms::setModalRunner([&](QDialog& d) {
        auto& f = static_cast<TForm9&>(d);
        boxValue = f.UpDown1->value();
        EXPECT_EQ(f.ZRDirectoryBox1->Directory(), qs(game));
        f.CheckBox1->setChecked(false);
        f.Button1Click();
        return d.result();
    });
    TForm1 w(startup);
    ASSERT_TRUE(w.FormCreate());
    EXPECT_EQ(boxValue, 25);
    EXPECT_TRUE(dialogs.saw("Runeslate has been started in Override mode."));
    EXPECT_TRUE(w.TablesLoaded);
    auto ini = runeslate::IniFile::load(startup / "Runeslate.ini");
    EXPECT_EQ(ini.readString("General", "DATPath"), game.string());
    EXPECT_EQ(ini.readInteger("General", "OpcodeBoxMaxItems", 0), 25);
    EXPECT_FALSE(ini.readBool("General", "Use Compressed Data", true));
}

TEST_F(RuneslateWindow, StartShowsItsStepsOnTheSplash)
{
    TForm3 splash;
    std::unique_ptr<TForm1> w = StartRuneslate(startup, splash);
    ASSERT_TRUE(w);
    EXPECT_EQ(splash.Status->text(), "Creating Editor windows...");
    EXPECT_EQ(splash.ProgressBar1->value(), 70);
    EXPECT_FALSE(splash.isVisible());

    // The list of the game's own scripts is built at start when asked for, on the splash.
    testsupport::TempDir source;
    rstest::writeSyntheticWording(source / "semes");
    saveSample(source / "scr" / "00042hermit.scr");
    makeArchive(game / "vorlane3.dat", source.path(),
                {"semes\\action.mes", "semes\\condition.mes", "semes\\focus.mes", "semes\\value.mes",
                 "scr\\00042hermit.scr"});
    writeSettings("Use Compressed Data=1\r\nRead File List=1\r\n");
    TForm3 listing;
    w = StartRuneslate(startup, listing);
    ASSERT_TRUE(w);
    EXPECT_EQ(listing.Status->text(), "scr\\00042hermit.scr");
    EXPECT_EQ(w->Form4->ListView1->findItems("00042", Qt::MatchExactly, 0).size(), 1);

    // The Prototype finder names its boxes and is wide enough for its caption.
    QStringList labels;
    for (QLabel* l : w->Form8->findChildren<QLabel*>()) labels << l->text();
    EXPECT_EQ(labels, (QStringList{"Category", "Prototype", "Number"}));
    EXPECT_GE(w->Form8->minimumWidth(), w->Form8->fontMetrics().horizontalAdvance("Prototype finder") + 150);

    // Cancelling the first start's Preferences ends the start.
    fs::remove(startup / "Runeslate.ini");
    runeslate::forms::setModalRunner([](QDialog& d) {
        static_cast<TForm9&>(d).Button2Click();
        return d.result();
    });
    TForm3 cancelled;
    EXPECT_FALSE(StartRuneslate(startup, cancelled));
    EXPECT_EQ(cancelled.Status->text(), "Terminating Runeslate..");
}

TEST_F(RuneslateWindow, LoadEditAndSaveAScript)
{
    auto w = start();
    const fs::path file = openSample(*w).file;
    EXPECT_EQ(w->viewLines(), kSampleText);
    EXPECT_TRUE(logHas(*w, "Opening script \"" + file.string() + "\""));
    EXPECT_TRUE(logHas(*w, "2 line(s) in script."));
    EXPECT_EQ(w->Script.scriptId, 42);
    EXPECT_EQ(w->windowTitle(), qs("Runeslate 1.0 - [ " + file.string() + " ]"));
    EXPECT_FALSE(w->SaveScript1->isEnabled());

    w->setViewLine(8, "2. print 25");
    EXPECT_TRUE(w->SaveScript1->isEnabled());
    EXPECT_TRUE(w->windowTitle().endsWith("* ]"));
    w->SaveScript1Click();
    EXPECT_TRUE(logHas(*w, "Script OK, no errors."));
    EXPECT_FALSE(w->SaveScript1->isEnabled());
    EXPECT_FALSE(w->Form6->isVisible());   // a compile started by saving hides its window

    runeslate::scriptrec back;
    runeslate::LoadScriptFile(back, file);
    EXPECT_EQ(back.lineCount, 3);
    EXPECT_EQ(back.lines[2].thenAction.opcode, 11);
    EXPECT_EQ(back.lines[2].thenAction.values[0], 25);
    EXPECT_EQ(back.descriptionText(), "hermit");
}

// Paths outside ASCII read as they are on disk wherever the window shows them: the status bar,
// the Compiling window's "Filename:" panel and the log lines that name a file or a folder.
TEST_F(RuneslateWindow, PathsOutsideAsciiReadAsTheyAreOnDisk)
{
    auto w = start();
    const fs::path file = saveSample(root / "w\u00f6rk" / "00042hermit.scr");
    const QString shown = QString::fromUtf8((root / "w\u00f6rk" / "00042hermit.scr").string());
    ASSERT_TRUE(shown.contains(QString::fromUtf8("w\u00f6rk")));
    dialogs.answerFile(shown);
    w->LoadScript1Click();
    EXPECT_TRUE(w->MessageLog->toPlainText().contains("Opening script \"" + shown + "\""))
        << w->MessageLog->toPlainText().toStdString();
    EXPECT_TRUE(w->StatusBar1->currentMessage().startsWith("Script \"" + shown + "\": "))
        << w->StatusBar1->currentMessage().toStdString();
    w->Compile1Click();
    EXPECT_EQ(w->Form6->FilenamePanel->text(), "Filename: " + shown);

    // The question before leaving an edited script names its file as it is on disk.
    w->setViewLine(8, "2. print 25");
    dialogs.answer(MsgResult::Cancel);
    w->LoadScript1Click();
    EXPECT_EQ(dialogs.last()->text, "Save script \"" + shown + "\" before loading another?");

    const std::string module = "M\u00f6dul \u0433\u043e\u0440\u043e\u0434";
    fs::create_directories(game / "modules" / module);
    selectModule(*w, module);
    EXPECT_TRUE(w->MessageLog->toPlainText().contains(
        QString::fromUtf8("Selected module \"" + module + "\" (" + game.string() + "\\modules\\" + module + ")")))
        << w->MessageLog->toPlainText().toStdString();
    EXPECT_EQ(w->Modulespecificv1->title(), QString::fromUtf8("Module: " + module));
}

TEST_F(RuneslateWindow, SaveAfterACompileDoesNotCompileAgain)
{
    auto w = start();
    const fs::path file = openSample(*w).file;
    w->setViewLine(8, "2. print 25");
    w->Compile1Click();
    EXPECT_TRUE(w->CompiledSinceEdit);
    EXPECT_EQ(w->Form6->StatusPanel->text(), "Status: OK");
    EXPECT_TRUE(w->Form6->StatusPanel->font().bold());
    w->log("marker");
    w->SaveScript1Click();
    EXPECT_TRUE(logHas(*w, "marker"));
    runeslate::scriptrec back;
    runeslate::LoadScriptFile(back, file);
    EXPECT_EQ(back.lineCount, 3);

    // A command that changes the view makes the compiled record stale again.
    w->insertViewLines(3, {"print 9"});
    EXPECT_FALSE(w->CompiledSinceEdit);
}

TEST_F(RuneslateWindow, UntitledScriptIsSavedUnderItsId)
{
    auto w = start();
    dialogs.answerText("abc");
    w->SetScriptID1Click();
    EXPECT_TRUE(dialogs.saw("'abc' is not a script ID from 0 to 99999."));
    dialogs.answerText("42");
    w->SetScriptID1Click();
    EXPECT_EQ(w->Script.scriptId, 42);

    w->setViewLine(3, "print 25");
    fs::create_directories(root / "out");
    answerSave(root / "out" / "hermit.scr");
    w->SaveScript1Click();
    const fs::path saved = root / "out" / "00042hermit.scr";
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(w->CurrentScriptFile, saved.string());
    EXPECT_FALSE(fs::exists(root / "out" / "hermit.scr"));

    // Save As proposes the name without its ID; a plain text keeps the view as it is.
    answerSave(root / "out" / "copy.txt", runeslate::forms::kTextSaveFilter);
    w->SaveScriptAs1Click();
    EXPECT_EQ(saveDialogs, 2);
    EXPECT_EQ(proposedSaveName, "hermit.scr");
    const Lines view = w->viewLines();
    EXPECT_EQ(platform::readLines(root / "out" / "copy.txt"), view);

    // Loaded back as plain text, it fills the view and empties the compiled lines.
    w->NewScript1Click();
    dialogs.answerFile(qs(root / "out" / "copy.txt"), "Plain text (*.txt)");
    w->LoadScript1Click();
    EXPECT_EQ(w->viewLines(), view);
    EXPECT_EQ(w->Script.lineCount, 0);
    EXPECT_TRUE(w->SaveScript1->isEnabled());
}

TEST_F(RuneslateWindow, FailedCompileKeepsTheTextAndDisablesSaving)
{
    auto w = start();
    w->setViewLine(3, "0. fly to the moon");
    const Lines typed = w->viewLines();
    w->Compile1Click();
    EXPECT_EQ(w->Form6->StatusPanel->text(), "Status: There were errors.");
    EXPECT_FALSE(w->SaveScript1->isEnabled());
    EXPECT_TRUE(w->SaveScriptAs1->isEnabled());   // its plain-text filter keeps the view
    EXPECT_EQ(w->viewLines(), typed);
    EXPECT_TRUE(logHas(*w, "Error parsing script"));
    EXPECT_TRUE(platform::listFolder(platform::privateTempFolder(), "*temp*").empty());
}

TEST_F(RuneslateWindow, CompileRefusesAStatementItWouldChange)
{
    for (bool debug : {false, true}) {
        auto w = start();
        w->Settings.debugMode = debug;
        const auto [file, before] = openSample(*w);
        w->setViewLine(8, "2. print PC Variable 4464 of Any Portal in Vicinity");
        const Lines typed = w->viewLines();
        w->SaveScript1Click();
        EXPECT_EQ(w->Form6->StatusPanel->text(), "Status: Parts of the script were incorrectly compiled.");
        EXPECT_TRUE(logHas(*w, "Error: the statement on line 8 would change when compiled.\n"
                               "Typed: \"2. print PC Variable 4464 of Any Portal in Vicinity\"\n"
                               "Becomes: \"2. print PC Variable 4464 of Any Container in Vicinity\"\n"
                               "Script didn't compile correctly."));
        EXPECT_FALSE(logHas(*w, "Script OK"));
        EXPECT_FALSE(w->CompiledSinceEdit);
        EXPECT_EQ(w->viewLines(), typed);
        EXPECT_EQ(platform::readFile(file), before);
    }
}

// Comments stay before the statement that followed them, however the text was laid out and
// however often the script is compiled, saved and loaded again.
TEST_F(RuneslateWindow, CommentsStayWithTheirStatementsThroughCompiles)
{
    auto w = start();
    w->setViewLines({"description \"hermit\"", "MAX_LINES_ALLOCATED 10", "", "//greeting", "IF always",
                     "THEN end the script", "//floats", "float line 7 over Attachee", "// the end"});
    fs::create_directories(root / "out");
    answerSave(root / "out" / "hermit.scr");
    w->SaveScript1Click();
    const fs::path file = root / "out" / "00000hermit.scr";
    ASSERT_TRUE(fs::exists(file));
    const Lines expected = {"description \"hermit\"", "MAX_LINES_ALLOCATED 10", "", "//greeting", "0. IF always",
                            "    THEN end the script", "", "//floats", "1. float line 7 over Attachee", "",
                            "// the end"};
    EXPECT_EQ(w->viewLines(), expected);
    for (int round = 0; round < 3; ++round) {
        dialogs.answerFile(qs(file));
        w->LoadScript1Click();
        EXPECT_EQ(w->viewLines(), expected) << round;
        w->Compile1Click();
        EXPECT_EQ(w->viewLines(), expected) << round;
        w->SaveScript1Click();
    }
}

// Little-endian 32-bit number of a file's bytes at the offset.
std::int32_t i32At(const platform::Bytes& b, std::size_t at)
{
    return static_cast<std::int32_t>(b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 |
                                     static_cast<std::uint32_t>(b.at(at + 3)) << 24);
}

// The description field of a ".scr" (offset 8, 40 bytes, up to its first NUL).
std::string descriptionAt(const platform::Bytes& b)
{
    std::string d(b.begin() + 8, b.begin() + 48);
    return d.substr(0, d.find('\0'));
}

// A comment naming a macro's shortcut is kept as typed: neither the one-line macro nor a
// template macro (which would inject statements) expands inside it.
TEST_F(RuneslateWindow, CommentsAreKeptAsTypedWhenMacrosExpand)
{
    writeFile(startup / "opcode_macros.ini", "[Opcode Macros]\r\ncount=2\r\nmacro1=bd|do nothing\r\n"
                                             "macro2=tpl|IF always\\nTHEN end the script\r\n");
    auto w = start();
    w->setViewLines({"description \"\"", "MAX_LINES_ALLOCATED 10", "", "// use bd here", "// tpl", "print 25"});
    fs::create_directories(root / "out");
    answerSave(root / "out" / "hermit.scr");
    w->SaveScript1Click();
    EXPECT_TRUE(logHas(*w, "Script OK, no errors."));
    const platform::Bytes scr = platform::readFile(root / "out" / "00000hermit.scr");
    EXPECT_EQ(i32At(scr, 52), 1);        // one line: the print, nothing injected
    EXPECT_EQ(i32At(scr, 64), 0);        // no condition
    EXPECT_EQ(i32At(scr, 64 + 44), 11);  // THEN print
    EXPECT_EQ(platform::readFileText(root / "out" / "00000hermit.cmt"), "2\r\n// use bd here\r\n3\r\n// tpl\r\n4\r\n");
}

// The writer puts a shortcut back as the macro spells it ("Att"); the compiler expands it in
// that spelling too, so a freshly loaded script compiles and saves to the same bytes.
TEST_F(RuneslateWindow, MixedCaseShortcutPutBackByTheWriterCompiles)
{
    writeFile(startup / "opcode_macros.ini",
              "[Opcode Macros]\r\ncount=1\r\nmacro1=Att|Attachee\r\nsection_valid_opcode1=3-0-1-5\r\n");
    auto w = start();
    const auto [file, before] = openSample(*w);
    EXPECT_EQ(w->viewLines()[6], "1. float line 7 over Att");
    w->Compile1Click();
    EXPECT_EQ(w->Form6->StatusPanel->text(), "Status: OK") << w->MessageLog->toPlainText().toStdString();
    w->SaveScript1Click();
    EXPECT_EQ(platform::readFile(file), before);
}

// Header text typed below the header lines, or carried in by a comment file, never changes the
// header silently.
TEST_F(RuneslateWindow, HeaderTextBelowTheHeaderIsRefused)
{
    auto w = start();
    const fs::path file = saveSample(root / "scripts" / "00042hermit.scr");
    const platform::Bytes before = platform::readFile(file);
    for (const char* typed : {"description \"evil\"", "flags RADIUS_TWO", "MAX_LINES_ALLOCATED 90"}) {
        SCOPED_TRACE(typed);
        dialogs.answerFile(qs(file));
        w->LoadScript1Click();
        w->setViewLine(8, typed);
        w->SaveScript1Click();
        EXPECT_EQ(w->Form6->StatusPanel->text(), "Status: There were errors.");
        EXPECT_TRUE(logHas(*w, std::string("Error: line 8 holds header text below the header: \"") + typed + "\"."));
        EXPECT_EQ(platform::readFile(file), before);
        dialogs.answer(MsgResult::No);   // the question before loading again
    }

    // A comment file entry that is not a comment is loaded as one, and said so.
    writeFile(root / "scripts" / "00042hermit.cmt", "1\r\ndescription \"evil\"\r\n5\r\n");
    dialogs.answerFile(qs(file));
    w->LoadScript1Click();
    EXPECT_TRUE(dialogs.saw("which is not a comment"));
    EXPECT_EQ(w->viewLines()[5], "//description \"evil\"");
    w->setViewLine(9, "2. print 25");
    w->SaveScript1Click();
    EXPECT_TRUE(logHas(*w, "Script OK, no errors."));
    const platform::Bytes after = platform::readFile(file);
    EXPECT_EQ(descriptionAt(after), "hermit");
    EXPECT_EQ(i32At(after, 48), 0);   // flags
    EXPECT_EQ(platform::readFileText(root / "scripts" / "00042hermit.cmt"), "1\r\n//description \"evil\"\r\n5\r\n");
}

// Opcodes of the wording that share a template: the start names them (with the warning icon). A
// statement read from a script keeps its opcode when lines are inserted above it and the script
// renumbered, when it moves, and when its arguments are edited; one typed anew compiles to the
// first of them, and the log says so.
TEST_F(RuneslateWindow, DuplicateTemplatesKeepTheOpcodeTheStatementWasReadFrom)
{
    testsupport::MesEntries actions, conditions;
    for (std::size_t i = 0; i < rstest::syntheticActions().size(); ++i)
        actions.emplace_back(static_cast<int>(i), rstest::syntheticActions()[i]);
    actions.emplace_back(33, "dup (num)");
    actions.emplace_back(34, "dup (num)");
    actions.emplace_back(35, "twin (obj)");
    actions.emplace_back(36, "twin (obj)");
    for (std::size_t i = 0; i < rstest::syntheticConditions().size(); ++i)
        conditions.emplace_back(static_cast<int>(i) + 1, rstest::syntheticConditions()[i]);
    conditions.emplace_back(13, "(obj) waits");
    conditions.emplace_back(14, "(obj) waits");
    testsupport::writeMesFile(game / "semes" / "action.mes", actions);
    testsupport::writeMesFile(game / "semes" / "condition.mes", conditions);
    auto w = start();
    EXPECT_TRUE(dialogs.saw("actions 33 and 34: \"dup (num)\""));
    EXPECT_TRUE(dialogs.saw("conditions 13 and 14: \"(obj) waits\""));
    for (const auto& d : dialogs.asked())
        if (d.text.contains("same template")) {
            EXPECT_EQ(d.icon, platform::MsgIcon::Warning);
        }

    // Action 34; IF condition 14 THEN action 33; action 36 (the second of its pair).
    runeslate::scriptrec s;
    s.setDescription("dup");
    s.maxLinesAllocated = 10;
    s.lineCount = 3;
    auto number = [](runeslate::ScriptStatement& st, int value) {
        st.types[0] = runeslate::kNumber;
        st.values[0] = value;
    };
    s.lines[0].thenAction.opcode = 34;
    number(s.lines[0].thenAction, 5);
    s.lines[1].condition.opcode = 14;
    s.lines[1].condition.types[0] = 22;   // Player
    s.lines[1].thenAction.opcode = 33;
    number(s.lines[1].thenAction, 6);
    s.lines[2].thenAction.opcode = 36;
    s.lines[2].thenAction.types[0] = 9;   // Attachee
    fs::create_directories(root / "scripts");
    const fs::path file = root / "scripts" / "00042dup.scr";
    runeslate::SaveScriptFile(s, file);
    dialogs.answerFile(qs(file));
    w->LoadScript1Click();
    ASSERT_EQ(w->viewLines(), (Lines{"description \"dup\"", "MAX_LINES_ALLOCATED 10", "", "0. dup 5", "",
                                     "1. IF Player waits", "    THEN dup 6", "", "2. twin Attachee", ""}));
    // A statement at the top, and every line renumbered, as the user types it.
    w->setViewLines({"description \"dup\"", "MAX_LINES_ALLOCATED 10", "", "0. end the script", "", "1. dup 5", "",
                     "2. IF Player waits", "    THEN dup 6", "", "3. twin Attachee", ""});
    w->ScriptViewChange();
    w->SaveScript1Click();
    EXPECT_TRUE(logHas(*w, "Script OK, no errors.")) << w->MessageLog->toPlainText().toStdString();
    platform::Bytes after = platform::readFile(file);
    auto op = [&after](int line, int slot) { return i32At(after, 64 + 132 * line + 44 * slot); };
    EXPECT_EQ(i32At(after, 52), 4);
    EXPECT_EQ(op(0, 1), 13);
    EXPECT_EQ(op(1, 1), 34);
    EXPECT_EQ(op(2, 0), 14);
    EXPECT_EQ(op(2, 1), 33);
    EXPECT_EQ(op(3, 1), 36);

    // Lines moved, an argument edited, and a statement typed anew.
    w->setViewLines({"description \"dup\"", "MAX_LINES_ALLOCATED 10", "", "0. twin Attachee", "", "1. dup 8", "",
                     "2. IF Player waits", "    THEN dup 6", "", "3. end the script", "", "4. dup 9", ""});
    w->ScriptViewChange();
    w->SaveScript1Click();
    EXPECT_TRUE(logHas(*w, "Script OK, no errors.")) << w->MessageLog->toPlainText().toStdString();
    EXPECT_TRUE(logHas(*w, "Note: the statement on line 12 has the wording of actions 33 and 34; typed anew, it "
                           "compiles to action 33."));
    after = platform::readFile(file);
    EXPECT_EQ(op(0, 1), 36);
    EXPECT_EQ(op(1, 1), 34);
    EXPECT_EQ(i32At(after, 64 + 132 + 44 + 12), 8);
    EXPECT_EQ(op(2, 0), 14);
    EXPECT_EQ(op(2, 1), 33);
    EXPECT_EQ(op(3, 1), 13);
    EXPECT_EQ(op(4, 1), 33);
}

// Script Properties left open shows the script loaded meanwhile, so its OK never writes the
// previous script's description and counters into it.
TEST_F(RuneslateWindow, OpenPropertiesFollowTheLoadedScript)
{
    runeslate::scriptrec gate = sampleScript();
    gate.setDescription("Ferry gate");
    gate.counters = {1, 2, 3, 4};
    fs::create_directories(root / "scripts");
    const fs::path gateFile = root / "scripts" / "00101Ferry Gate.scr";
    runeslate::SaveScriptFile(gate, gateFile);
    const fs::path ferryman = saveSample(root / "scripts" / "00100Ferryman.scr");
    auto w = start();
    dialogs.answerFile(qs(gateFile));
    w->LoadScript1Click();
    w->Properties1Click();
    EXPECT_EQ(w->Form7->Edit1->text(), "Ferry gate");

    dialogs.answerFile(qs(ferryman));
    w->LoadScript1Click();
    EXPECT_EQ(w->Form7->Edit1->text(), "hermit");
    EXPECT_EQ(w->Form7->Counters[3]->value(), 0);
    w->Form7->Button1->click();
    w->SaveScript1Click();
    const platform::Bytes after = platform::readFile(ferryman);
    EXPECT_EQ(descriptionAt(after), "hermit");
    EXPECT_EQ(std::vector<int>(after.begin() + 4, after.begin() + 8), (std::vector<int>{0, 0, 0, 0}));

    // A new script empties the open window too.
    w->Properties1Click();
    w->NewScript1Click();
    EXPECT_EQ(w->Form7->Edit1->text(), QString());
}

// Saving an untitled script asks before it replaces the file it writes, which carries the ID in
// front of the name chosen; No writes nothing.
TEST_F(RuneslateWindow, SavingAnUntitledScriptAsksBeforeReplacingTheFileWritten)
{
    const fs::path out = root / "out";
    const fs::path existing = saveSample(out / "00042hermit.scr");
    writeFile(out / "00042hermit.cmt", "1\r\n//kept\r\n3\r\n");
    const platform::Bytes before = platform::readFile(existing);
    auto w = start();
    dialogs.answerText("42");
    w->SetScriptID1Click();
    w->setViewLine(3, "print 25");
    dialogs.answer(MsgResult::No);
    answerSave(out / "hermit.scr");
    w->SaveScript1Click();
    EXPECT_TRUE(dialogs.saw(qs("\"" + existing.string() + "\" already exists.\r\nDo you want to replace it?")));
    EXPECT_EQ(platform::readFile(existing), before);
    EXPECT_EQ(platform::readFileText(out / "00042hermit.cmt"), "1\r\n//kept\r\n3\r\n");
    EXPECT_EQ(w->CurrentScriptFile, "untitled");

    dialogs.answer(MsgResult::Yes);
    answerSave(out / "hermit.scr");
    w->SaveScript1Click();
    EXPECT_EQ(i32At(platform::readFile(existing), 64 + 44), 11);   // the new script's print
    EXPECT_FALSE(fs::exists(out / "00042hermit.cmt"));

    // Two new scripts with ID 0 under one name: the second asks.
    for (int i = 0; i < 2; ++i) {
        w->NewScript1Click();
        w->setViewLine(3, i == 0 ? "print 1" : "print 2");
        if (i == 1) dialogs.answer(MsgResult::No);
        answerSave(out / "test.scr");
        w->SaveScript1Click();
    }
    EXPECT_EQ(i32At(platform::readFile(out / "00000test.scr"), 64 + 44 + 12), 1);
}

// A named script that does not compile is kept as text through Save Script As, which stays
// available after the failed compile and further edits.
TEST_F(RuneslateWindow, AScriptThatDoesNotCompileCanBeKeptAsText)
{
    auto w = start();
    const auto [file, before] = openSample(*w);
    w->setViewLine(8, "2. fly to the moon");
    w->SaveScript1Click();
    EXPECT_EQ(w->Form6->StatusPanel->text(), "Status: There were errors.");
    EXPECT_EQ(platform::readFile(file), before);
    w->ScriptView->setTextCursor(QTextCursor(w->ScriptView->document()->findBlockByNumber(8)));
    w->ScriptView->moveCursor(QTextCursor::EndOfBlock);
    typeText(w->ScriptView, " again");
    EXPECT_TRUE(w->SaveScriptAs1->isEnabled());
    const Lines view = w->viewLines();
    answerSave(root / "out" / "kept", runeslate::forms::kTextSaveFilter);
    fs::create_directories(root / "out");
    w->SaveScriptAs1->trigger();
    EXPECT_EQ(platform::readLines(root / "out" / "kept.txt"), view);
    EXPECT_EQ(view[8], "2. fly to the moon again");
    EXPECT_EQ(platform::readFile(file), before);
}

// A sound script whose comment file is damaged loads without its comments, with a warning. The
// comment file is the user's and stays as it was through a save: it is deleted or replaced only
// when the user says so.
TEST_F(RuneslateWindow, DamagedCommentFileLoadsTheScriptWithAWarning)
{
    auto w = start();
    const fs::path file = saveSample(root / "scripts" / "00042hermit.scr");
    const fs::path cmt = root / "scripts" / "00042hermit.cmt";
    for (const char* damaged : {"-1\r\n", "122\r\n", "many\r\n", "2\r\n//a\r\n3\r\n", "",
                                "3\r\n// the gate opens\r\n3\r\n// counts crossings\r\n7\r\n",
                                "1\r\n//a\r\n3\r\nleft over\r\n"}) {
        SCOPED_TRACE(damaged);
        writeFile(cmt, damaged);
        saveSample(file);
        dialogs.clear();
        if (w->SaveScript1->isEnabled()) dialogs.answer(MsgResult::No);   // the question before loading again
        dialogs.answerFile(qs(file));
        w->LoadScript1Click();
        EXPECT_EQ(w->viewLines(), kSampleText);
        EXPECT_EQ(w->CurrentScriptFile, file.string());
        ASSERT_NE(dialogs.last(), nullptr);
        EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Warning);
        EXPECT_TRUE(dialogs.last()->text.contains("could not be read")) << dialogs.last()->text.toStdString();
        EXPECT_TRUE(dialogs.last()->text.contains("loaded without its comments"));

        // A statement added, Save Script: asked about the comment file, No keeps it.
        w->setViewLine(8, "2. print 25");
        dialogs.answer(MsgResult::No);
        w->SaveScript1Click();
        EXPECT_TRUE(dialogs.saw("could not be read")) << damaged;
        EXPECT_TRUE(dialogs.last()->text.contains("Delete the comment file?"));
        EXPECT_EQ(i32At(platform::readFile(file), 52), 3);
        EXPECT_EQ(platform::readFileText(cmt), damaged);

        // A comment typed: replacing the file is asked; No saves nothing.
        const platform::Bytes saved = platform::readFile(file);
        w->setViewLine(9, "// a new comment");
        dialogs.answer(MsgResult::No);
        w->SaveScript1Click();
        EXPECT_TRUE(dialogs.last()->text.contains("Replace it with the script's comments?"));
        EXPECT_EQ(platform::readFile(file), saved);
        EXPECT_EQ(platform::readFileText(cmt), damaged);
        EXPECT_TRUE(w->SaveScript1->isEnabled());
    }
    // Yes replaces it with the script's comments.
    dialogs.answer(MsgResult::Yes);
    w->SaveScript1Click();
    const auto comments = runeslate::ParseCommentFile(platform::readFileText(cmt));
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments[0].text, "// a new comment");
}

// Without the cache of vorlane2.dat the official list reads that archive's own directory, and
// lists only its scripts; a script picked there opens.
TEST_F(RuneslateWindow, OfficialListWithoutItsCacheShowsTheScriptsOfTheArchive)
{
    testsupport::TempDir source;
    rstest::writeSyntheticWording(source / "semes");
    saveSample(source / "scr" / "00077ferry.scr");
    makeArchive(game / "vorlane3.dat", source.path(),
                {"semes\\action.mes", "semes\\condition.mes", "semes\\focus.mes", "semes\\value.mes"});
    makeArchive(game / "vorlane2.dat", source.path(), {"semes\\value.mes", "scr\\00077ferry.scr"});
    for (const char* cache : {"", "damaged"}) {
        SCOPED_TRACE(cache);
        if (*cache) writeFile(startup / "vorlane2.inf", cache);
        writeSettings("Use Compressed Data=1\r\n");
        auto w = start();
        EXPECT_TRUE(dialogs.saw("The official script list reads the scripts of vorlane2.dat from the archive itself."));
        for (const auto& d : dialogs.asked())
            if (d.text.contains("vorlane2.inf")) {
                EXPECT_EQ(d.icon, platform::MsgIcon::Warning);
            }
        QStringList ids;
        runeslate::forms::setModalRunner([&ids](QDialog& d) {
            auto& list = static_cast<TForm4&>(d);
            list.Button3->click();
            for (int i = 0; i < list.ListView1->topLevelItemCount(); ++i) ids << list.ListView1->topLevelItem(i)->text(0);
            if (ids != QStringList{"00077"}) return int(QDialog::Rejected);
            list.ListView1->setCurrentItem(list.ListView1->topLevelItem(0));
            return int(QDialog::Accepted);
        });
        w->LoadScriptfromDAT1Click();
        EXPECT_EQ(ids, QStringList{"00077"});
        EXPECT_EQ(w->viewLines(), kSampleText);
        EXPECT_EQ(w->CurrentScriptFile, "scr\\00077ferry.scr");
    }
}

// Load Script reads the file as the chosen filter says, whatever its extension.
TEST_F(RuneslateWindow, LoadScriptFollowsTheChosenFilter)
{
    auto w = start();
    const fs::path compiled = saveSample(root / "scripts" / "00042hermit.txt");
    dialogs.answerFile(qs(compiled), "Vorlane script files (*.scr)");
    w->LoadScript1Click();
    EXPECT_EQ(w->viewLines(), kSampleText);
    EXPECT_EQ(w->Script.scriptId, 42);

    const Lines text = {"description \"\"", "MAX_LINES_ALLOCATED 10", "", "0. print 9"};
    platform::writeLines(root / "scripts" / "notes.scr", text);
    dialogs.answerFile(qs(root / "scripts" / "notes.scr"), "Plain text (*.txt)");
    w->LoadScript1Click();
    EXPECT_EQ(w->viewLines(), text);
    EXPECT_EQ(w->CurrentScriptFile, "untitled");
}

// A comment on the last line of a block (before its empty line) keeps its place through the
// first compile, so the comment file written back is the one loaded.
TEST_F(RuneslateWindow, CommentClosingABlockKeepsItsPlace)
{
    auto w = start();
    const fs::path file = saveSample(root / "scripts" / "00042hermit.scr");
    const std::string comments = "2\r\n// after the end\r\n5\r\n// last of all\r\n8\r\n";
    writeFile(root / "scripts" / "00042hermit.cmt", comments);
    const platform::Bytes before = platform::readFile(file);
    dialogs.answerFile(qs(file));
    w->LoadScript1Click();
    const Lines shown = w->viewLines();
    EXPECT_EQ(shown[5], "// after the end");
    EXPECT_EQ(shown[8], "// last of all");
    w->Compile1Click();
    EXPECT_EQ(w->viewLines(), shown);
    w->SaveScript1Click();
    EXPECT_EQ(platform::readFileText(root / "scripts" / "00042hermit.cmt"), comments);
    EXPECT_EQ(platform::readFile(file), before);
}

// With a script open, the load and save dialogs start beside it; without, in the settings'
// folders.
TEST_F(RuneslateWindow, DialogsStartBesideTheOpenScript)
{
    writeSettings("Use Compressed Data=0\r\n[Files]\r\nOpen_DLG_LastDir=" + game.string() +
                  "\r\nSave_DLG_LastDir=" + game.string() + "\r\n");
    auto w = start();
    dialogs.answerFile(std::nullopt);
    w->LoadScript1Click();
    EXPECT_EQ(dialogs.last()->options.initialDir, qs(game));

    openSample(*w);
    dialogs.answerFile(std::nullopt);
    w->LoadScript1Click();
    EXPECT_EQ(dialogs.last()->options.initialDir, qs(root / "scripts"));

    QString saveStart;
    runeslate::forms::setModalRunner([&saveStart](QDialog& d) {
        saveStart = static_cast<QFileDialog&>(d).directory().absolutePath();
        return int(QDialog::Rejected);
    });
    w->SaveScriptAs1Click();
    EXPECT_EQ(saveStart, qs(root / "scripts"));
}

TEST_F(RuneslateWindow, NewScriptIsTypedBelowTheHeaderLines)
{
    auto w = start();
    EXPECT_TRUE(w->StatusBar1->currentMessage().endsWith("Current line: 3"));
    typeText(w->ScriptView, "print 25");
    EXPECT_EQ(w->viewLines(), (Lines{"description \"\"", "MAX_LINES_ALLOCATED 10", "", "print 25"}));
    w->Compile1Click();
    EXPECT_TRUE(logHas(*w, "Script OK, no errors."));
    EXPECT_EQ(w->Script.lineCount, 1);

    // Text put into a header line is reported, not dropped; a description typed there is taken.
    w->setViewLine(2, "print 7");
    w->Compile1Click();
    EXPECT_EQ(w->Form6->StatusPanel->text(), "Status: There were errors.");
    EXPECT_TRUE(logHas(*w, "Error: line 2 is a header line: \"print 7\" would be dropped at compile."));
    w->setViewLine(2, "");
    w->setViewLine(0, "description \"Old hermit\"");
    w->Compile1Click();
    EXPECT_TRUE(logHas(*w, "Script OK, no errors."));
    EXPECT_EQ(w->Script.descriptionText(), "Old hermit");
    EXPECT_EQ(w->viewLines()[0], "description \"Old hermit\"");
}

// "Yes" in the save question goes on only when the script was written; otherwise the script
// stays open and is asked about again.
TEST_F(RuneslateWindow, UnsavedEditsSurviveAFailedOrCancelledSave)
{
    auto w = start();
    w->show();
    const auto [file, before] = openSample(*w);
    w->setViewLine(8, "2. fly to the moon");

    // Quit > Yes with a line that does not compile.
    dialogs.answer(MsgResult::Yes);
    w->Quit1Click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowTitle().endsWith("* ]"));
    EXPECT_EQ(platform::readFile(file), before);
    EXPECT_EQ(runeslate::IniFile::load(startup / "Runeslate.ini").readString("Files", "LastModuleDir"), "");

    // Closing the window asks as Quit does, even though the failed compile disabled Save.
    dialogs.answer(MsgResult::Cancel);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(dialogs.last()->text, qs("Save script \"" + file.string() + "\" before exiting?"));

    // Load > Yes > cancel the save dialog: no load dialog, the edits stay.
    dialogs.answer(MsgResult::No);   // New Script's question about the edits
    w->NewScript1Click();
    w->setViewLine(3, "print 25");
    dialogs.answer(MsgResult::Yes);
    answerSave({});
    w->LoadScript1Click();
    EXPECT_EQ(saveDialogs, 1);
    EXPECT_EQ(dialogs.last()->text, "Save script \"untitled\" before loading another?");
    EXPECT_EQ(w->viewLines()[3], "print 25");

    dialogs.answer(MsgResult::No);
    EXPECT_TRUE(w->close());
}

TEST_F(RuneslateWindow, PlainTextFilterWritesTheViewAsText)
{
    auto w = start();
    dialogs.answerText("10");
    w->SetScriptID1Click();
    w->setViewLine(3, "print 25");
    const Lines view = w->viewLines();
    const fs::path out = root / "out";
    fs::create_directories(out);
    answerSave(out / "notes", runeslate::forms::kTextSaveFilter);
    w->SaveScript1Click();
    EXPECT_EQ(platform::readLines(out / "notes.txt"), view);
    EXPECT_FALSE(fs::exists(out / "00010notes.scr"));
    EXPECT_FALSE(fs::exists(out / "notes.scr"));
    EXPECT_EQ(w->CurrentScriptFile, "untitled");   // the script itself is still unsaved

    // The other filter compiles, whatever extension the name has.
    answerSave(out / "notes2");
    w->SaveScript1Click();
    EXPECT_TRUE(fs::exists(out / "00010notes2.scr"));
}

TEST_F(RuneslateWindow, AfterATextLoadSaveAsksForAName)
{
    auto w = start();
    const auto [file, before] = openSample(*w);
    writeFile(root / "notes.txt", "description \"\"\r\nMAX_LINES_ALLOCATED 10\r\n\r\n0. print 9\r\n");
    dialogs.answerFile(qs(root / "notes.txt"), "Plain text (*.txt)");
    w->LoadScript1Click();
    EXPECT_EQ(w->CurrentScriptFile, "untitled");
    answerSave({});
    w->SaveScript1Click();
    EXPECT_EQ(saveDialogs, 1);
    EXPECT_EQ(platform::readFile(file), before);
}

TEST_F(RuneslateWindow, ChangedScriptAsksBeforeLoadingAnother)
{
    auto w = start();
    w->setViewLine(3, "print 25");
    dialogs.answer(MsgResult::Cancel);
    w->LoadScript1Click();
    ASSERT_EQ(dialogs.asked().size(), 2u);   // the start-up notice and the question, no file dialog
    EXPECT_EQ(dialogs.last()->text, "Save script \"untitled\" before loading another?");
    EXPECT_EQ(dialogs.last()->buttons, platform::MsgButtons::YesNoCancel);

    fs::path file = saveSample(root / "scripts" / "00007a.scr");
    dialogs.answer(MsgResult::No);
    dialogs.answerFile(qs(file));
    w->LoadScript1Click();
    EXPECT_EQ(w->viewLines(), kSampleText);
}

TEST_F(RuneslateWindow, ScriptPropertiesChangeTheRecordAndTheHeaderLines)
{
    auto w = start();
    w->Properties1Click();
    w->Properties1Click();   // opening twice changes nothing
    EXPECT_EQ(w->Script.flags, 0);
    w->Form7->FlagBoxes[1]->click();   // "Magical trap"
    w->Form7->AttachedBoxes[0]->click();   // box 1 is bit 31
    EXPECT_EQ(w->Script.flags, runeslate::kMagicalTrap);
    EXPECT_EQ(w->Script.attachedBits, 0x80000000u);
    w->Form7->Edit1->setText("Old hermit");
    w->Form7->Counters[2]->setValue(5);
    w->Form7->Button1Click();
    EXPECT_EQ(w->Script.descriptionText(), "Old hermit");
    EXPECT_EQ(w->Script.counters[2], 5);
    Lines view = w->viewLines();
    EXPECT_EQ(view[0], "description \"Old hermit\"");
    EXPECT_EQ(view[2], "flags MAGICAL_TRAP ");
    EXPECT_FALSE(w->Form7->isVisible());
}

TEST_F(RuneslateWindow, PropertiesKeepStoredCountersAboveTheBoxLimit)
{
    runeslate::scriptrec stored = sampleScript();
    stored.counters = {0, 200, 255, 100};
    fs::create_directories(root / "scripts");
    const fs::path file = root / "scripts" / "00042hermit.scr";
    runeslate::SaveScriptFile(stored, file);
    auto w = start();
    dialogs.answerFile(qs(file));
    w->LoadScript1Click();

    w->Properties1Click();
    EXPECT_EQ(w->Form7->Counters[1]->value(), 200);
    EXPECT_EQ(w->Form7->Counters[2]->value(), 255);
    // A value chosen in a box stays within 0..100.
    w->Form7->Counters[0]->setValue(300);
    EXPECT_EQ(w->Form7->Counters[0]->value(), 100);
    w->Form7->Counters[3]->stepBy(1);
    EXPECT_EQ(w->Form7->Counters[3]->value(), 100);
    w->Form7->Counters[2]->stepBy(-1);
    EXPECT_EQ(w->Form7->Counters[2]->value(), 100);
    w->Form7->Counters[2]->setValue(255);   // back to the stored value
    w->Form7->Counters[0]->setValue(7);
    w->Form7->Button1->click();
    w->SaveScript1Click();

    // Counter bytes at offsets 4 to 7 of the file.
    const platform::Bytes bytes = platform::readFile(file);
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::vector<int>(bytes.begin() + 4, bytes.begin() + 8), (std::vector<int>{7, 200, 255, 100}));

    // A flag toggled in a window that is then cancelled stays toggled through a compile.
    w->Properties1Click();
    w->Form7->FlagBoxes[5]->click();   // "Radius two"
    w->Form7->Button2->click();
    w->Compile1Click();
    EXPECT_TRUE(logHas(*w, "Script OK, no errors."));
    EXPECT_EQ(w->Script.flags, runeslate::kRadiusTwo);
}

TEST_F(RuneslateWindow, AddStatementInsertsUnnumberedLinesThatCompile)
{
    auto w = start();
    QTextCursor c(w->ScriptView->document()->findBlockByNumber(2));
    w->ScriptView->setTextCursor(c);
    w->setViewLine(3, "");
    w->ScriptView->setTextCursor(QTextCursor(w->ScriptView->document()->findBlockByNumber(3)));
    w->Condition1Click();
    EXPECT_TRUE(w->Form13->ComboBox3->isVisibleTo(w->Form13));
    w->Form13->ComboBox1->setCurrentText("always");
    w->Form13->ComboBox2->setCurrentText("end the script");
    w->Form13->ComboBox3->setCurrentText("do nothing");
    w->Form13->Button1Click();
    Lines view = w->viewLines();
    ASSERT_GE(view.size(), 5u);
    EXPECT_EQ(view[3], "IF always");
    EXPECT_EQ(view[4], "THEN end the script");
    w->Compile1Click();
    EXPECT_TRUE(w->CompiledSinceEdit);
    EXPECT_EQ(w->viewLines()[3], "0. IF always");

    w->Action1Click();
    EXPECT_FALSE(w->Form13->ComboBox1->isVisibleTo(w->Form13));
    EXPECT_EQ(w->Form13->Label2->text(), "");
}

TEST_F(RuneslateWindow, ValueKindListFillsASelectedPlaceholder)
{
    auto w = start();
    w->setViewLine(3, "print (num)");
    QTextCursor c(w->ScriptView->document()->findBlockByNumber(3));
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 6);
    c.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 5);
    w->ScriptView->setTextCursor(c);
    w->ScriptViewRightButton(QPoint(5, 5));
    EXPECT_TRUE(w->ValueKindList->isVisibleTo(w.get()));
    dialogs.answerText("17");
    w->ValueKindListClick(w->ValueKindList->findItems("Global Variable", Qt::MatchExactly)[0]);
    EXPECT_EQ(w->viewLines()[3], "print Global Variable 17");
    EXPECT_FALSE(w->ValueKindList->isVisibleTo(w.get()));
}

TEST_F(RuneslateWindow, ObjectListReplacesASelectedObject)
{
    auto w = start();
    w->setViewLine(3, "destroy Attachee");
    QTextCursor c(w->ScriptView->document()->findBlockByNumber(3));
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 8);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    w->ScriptView->setTextCursor(c);
    w->ScriptViewRightButton(QPoint(5, 5));
    EXPECT_TRUE(w->ObjectList->isVisibleTo(w.get()));
    EXPECT_FALSE(w->ValueKindList->isVisibleTo(w.get()));
    w->ObjectListClick(w->ObjectList->findItems("Triggerer", Qt::MatchExactly)[0]);
    EXPECT_EQ(w->viewLines()[3], "destroy Triggerer");
    EXPECT_FALSE(w->ObjectList->isVisibleTo(w.get()));
}

TEST_F(RuneslateWindow, TabCyclesTheConditionOfAnIfLine)
{
    auto w = start();
    w->setViewLine(3, "if\t");
    w->ScriptView->setTextCursor(QTextCursor(w->ScriptView->document()->findBlockByNumber(3)));
    w->ScriptViewTab();
    EXPECT_EQ(w->viewLines()[3], "if (num) == (num)");
    w->ScriptViewTab();
    EXPECT_EQ(w->viewLines()[3], "if (num) <= (num)");
}

TEST_F(RuneslateWindow, ModuleWithArchiveIsExtractedAndItsScriptsListed)
{
    testsupport::TempDir source;
    saveSample(source / "scr" / "00042hermit.scr");
    writeFile(source / "mes" / "gamebook.mes", "{1}{book}\r\n");
    makeArchive(game / "modules" / "Mod1.dat", source.path(), {"scr\\00042hermit.scr", "mes\\gamebook.mes"});
    fs::create_directories(game / "modules" / "Mod1");
    auto w = start();

    dialogs.answer(MsgResult::Yes);
    selectModule(*w, "Mod1");
    const fs::path module = game / "modules" / "Mod1";
    EXPECT_TRUE(dialogs.saw("\"Mod1\" is a compressed module."));
    EXPECT_TRUE(fs::is_regular_file(module / "scr" / "00042hermit.scr"));
    EXPECT_EQ(w->CurrentModule, "Mod1");
    EXPECT_TRUE(w->Modulespecificv1->menuAction()->isVisible());
    EXPECT_EQ(w->Modulespecificv1->title(), "Module: Mod1");
    EXPECT_EQ(w->Settings.openDir, (module / "scr").string());
    EXPECT_TRUE(logHas(*w, "Selected module \"Mod1\" (" + game.string() + "\\modules\\Mod1)"));

    w->Selectscript1Click();
    ASSERT_EQ(w->ModuleScripts->ListView1->topLevelItemCount(), 1);
    QTreeWidgetItem* row = w->ModuleScripts->ListView1->topLevelItem(0);
    EXPECT_EQ(row->text(0), "00042");
    EXPECT_EQ(row->text(1), "hermit.scr");
    EXPECT_EQ(row->text(2), "hermit");
    w->ModuleScripts->ListView1->setCurrentItem(row);
    w->ModuleScripts->Button1Click();
    EXPECT_EQ(w->viewLines(), kSampleText);
    EXPECT_EQ(w->CurrentScriptFile, (module / "scr" / "00042hermit.scr").string());

    // The message-file editor gets the path as one argument.
    const auto& items = runeslate::ModuleMesItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (std::string(items[i].action) == "Editbooks1") w->ModuleMesActions[i]->trigger();
    ASSERT_EQ(runner.calls().size(), 1u);
    EXPECT_EQ(runner.calls()[0].kind, "open");
    EXPECT_EQ(runner.calls()[0].program, fs::path("mesedit"));
    EXPECT_EQ(runner.calls()[0].args, (std::vector<std::string>{(module / "mes" / "gamebook.mes").string()}));

    // Quit keeps the module and the dialogs' folders.
    w->Quit1Click();
    auto ini = runeslate::IniFile::load(startup / "Runeslate.ini");
    EXPECT_EQ(ini.readString("Files", "LastModuleDir"), "Mod1");
    EXPECT_EQ(ini.readString("Files", "Open_DLG_LastDir"), (module / "scr").string());
}

TEST_F(RuneslateWindow, OverrideModeCreatesTheScriptFolder)
{
    fs::create_directories(game / "modules" / "Vorlane");
    auto w = start();
    selectModule(*w, "Vorlane");
    EXPECT_TRUE(fs::is_directory(game / "data" / "scr"));
    EXPECT_TRUE(dialogs.saw("Working in override mode.\r\n Scripts and dialogue will be saved in " + qs(game) +
                            "\\data\\"));
}

TEST_F(RuneslateWindow, EditDialogueWritesATemplateAndOpensTheEditor)
{
    writeSettings("Use Compressed Data=0\r\nGenerate Dialogue Lines=1\r\n[Files]\r\nLastModuleDir=Mod1\r\n");
    auto w = start();
    w->EditDialogue1Click();
    EXPECT_TRUE(dialogs.saw("Save your script before editing the dialogue"));

    const fs::path module = game / "modules" / "Mod1";
    fs::path file = saveSample(module / "scr" / "00042hermit.scr");
    fs::create_directories(module / "dlg");
    dialogs.answerFile(qs(file));
    w->LoadScript1Click();
    dialogs.answer(MsgResult::Yes);
    w->EditDialogue1Click();
    const fs::path dlg = module / "dlg" / "00042hermit.dlg";
    Lines written = platform::readLines(dlg);
    ASSERT_GE(written.size(), 8u);
    EXPECT_EQ(written[1], "//Dialog for script \"00042hermit.scr\" of module Mod1");
    EXPECT_EQ(written[5], "//Float message called from script line 1");
    EXPECT_EQ(written[7], "{7}{}{}{}{}{}{}");
    ASSERT_EQ(runner.calls().size(), 1u);
    EXPECT_EQ(runner.calls()[0].program, fs::path("parleyer"));
    EXPECT_EQ(runner.calls()[0].args, (std::vector<std::string>{dlg.string()}));

    // An existing dialog file opens without a question.
    w->EditDialogue1Click();
    EXPECT_EQ(runner.calls().size(), 2u);

    // The override is not written over an existing dialog file.
    w->Createadialogueoverride1Click();
    EXPECT_EQ(runner.calls().size(), 2u);
    fs::remove(dlg);
    w->Createadialogueoverride1Click();
    Lines over = platform::readLines(dlg);
    EXPECT_EQ(over[0], "// NPC Dialogue OVERRIDES for script \"" + file.string() + "\"");
    EXPECT_EQ(over[3], "// 1: GREETING");
    EXPECT_EQ(over[5], "{1}{}{}{}{}{}{}");
    EXPECT_EQ(runner.calls().size(), 3u);
}

// The member's name is stored in the game's code page ("scr\\00042h\xE9rmit.scr"); the script
// becomes the current file under its name in the file-name encoding, as every path is.
TEST_F(RuneslateWindow, OfficialScriptComesFromTheGameArchive)
{
    testsupport::TempDir source;
    rstest::writeSyntheticWording(source / "semes");
    saveSample(source / "scr" / "00042h\u00e9rmit.scr");
    makeArchive(game / "vorlane3.dat", source.path(),
                {"semes\\action.mes", "semes\\condition.mes", "semes\\focus.mes", "semes\\value.mes",
                 "scr\\00042h\u00e9rmit.scr"});
    writeSettings("Use Compressed Data=1\r\n");
    auto w = start();
    EXPECT_TRUE(w->TablesLoaded);
    EXPECT_TRUE(w->LoadScriptfromDAT1->isVisible());

    runeslate::forms::setModalRunner([](QDialog& d) {
        auto& list = static_cast<TForm4&>(d);
        EXPECT_TRUE(list.Button3->isEnabled());
        list.Button3Click();
        auto rows = list.ListView1->findItems("00042", Qt::MatchExactly, 0);
        if (rows.size() != 1) return int(QDialog::Rejected);
        EXPECT_EQ(rows[0]->text(1), QString::fromUtf8("h\u00e9rmit.scr"));
        EXPECT_EQ(rows[0]->text(2), "scr");
        list.ListView1->setCurrentItem(rows[0]);
        return int(QDialog::Accepted);
    });
    w->LoadScriptfromDAT1Click();
    EXPECT_EQ(w->viewLines(), kSampleText);
    EXPECT_EQ(w->CurrentScriptFile, "scr\\00042h\u00e9rmit.scr");
    EXPECT_TRUE(logHas(*w, "Opening script \"scr\\00042h\u00e9rmit.scr\""));
    EXPECT_TRUE(platform::listFolder(platform::privateTempFolder(), "*rmit*").empty());

    // The game's own script is saved through the save dialog, never by its archive name.
    w->setViewLine(8, "2. print 25");
    answerSave({});
    w->SaveScript1Click();
    EXPECT_EQ(saveDialogs, 1);
    EXPECT_EQ(proposedSaveName, "h\u00e9rmit.scr");
}

TEST_F(RuneslateWindow, MissingScriptListCacheLeavesTheWordingLoaded)
{
    testsupport::TempDir source;
    rstest::writeSyntheticWording(source / "semes");
    saveSample(source / "scr" / "00042hermit.scr");
    makeArchive(game / "vorlane3.dat", source.path(),
                {"semes\\action.mes", "semes\\condition.mes", "semes\\focus.mes", "semes\\value.mes",
                 "scr\\00042hermit.scr"});
    makeArchive(game / "vorlane2.dat", source.path(), {"scr\\00042hermit.scr"});
    writeSettings("Use Compressed Data=1\r\n");
    auto w = start();   // no "vorlane2.inf" in the start-up folder
    EXPECT_TRUE(dialogs.saw(qs(startup / "vorlane2.inf")));
    EXPECT_FALSE(dialogs.saw("Error: \r\n"));
    EXPECT_TRUE(w->TablesLoaded);
    EXPECT_EQ(w->Tables.ActionNames[13], "end the script");
    EXPECT_EQ(w->Tables.FocusNames[9], "Attachee");

    openSample(*w);
    EXPECT_EQ(w->viewLines(), kSampleText);
}

TEST_F(RuneslateWindow, AnEditorThatCannotStartIsReported)
{
    writeSettings("Use Compressed Data=0\r\n[Files]\r\nLastModuleDir=Mod1\r\n");
    runner.failToStart(true);
    auto w = start();
    const fs::path module = game / "modules" / "Mod1";
    w->ModuleMesActions[0]->trigger();
    EXPECT_TRUE(dialogs.saw("Could not start mesedit"));

    fs::path file = saveSample(module / "scr" / "00042hermit.scr");
    fs::create_directories(module / "dlg");
    dialogs.answerFile(qs(file));
    w->LoadScript1Click();
    dialogs.answer(MsgResult::Yes);
    w->EditDialogue1Click();
    EXPECT_TRUE(dialogs.saw("Could not start parleyer"));

    // The browse boxes offer programs without the ".exe" extension too.
#ifndef _WIN32
    EXPECT_TRUE(w->Form9->ZRFileNameBox1->DialogOptions.Filter().contains("All files (*)"));
    EXPECT_TRUE(w->Form9->ZRFileNameBox2->DialogOptions.Filter().contains("All files (*)"));
#endif
}

TEST_F(RuneslateWindow, KeysInTheScriptView)
{
    auto w = start();
    typeText(w->ScriptView, "print 25");
    ASSERT_EQ(w->viewLines().size(), 4u);

    // Tab on a line without "if" leaves no tab character; on an "if" line it cycles the condition.
    pressKey(w->ScriptView, Qt::Key_Tab, "\t");
    EXPECT_EQ(w->viewLines()[3], "print 25");
    w->setViewLine(3, "give life to Player");
    pressKey(w->ScriptView, Qt::Key_Tab, "\t");
    EXPECT_EQ(w->viewLines()[3], "give life to Player");
    w->setViewLine(3, "if");
    pressKey(w->ScriptView, Qt::Key_Tab, "\t");
    EXPECT_EQ(w->viewLines()[3], "if (num) == (num)");

    // Ctrl+A is the menu's Action: the view leaves the key to the shortcut instead of taking it
    // as Select All.
    EXPECT_EQ(w->Action1->shortcut(), QKeySequence("Ctrl+A"));
    QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_A, Qt::ControlModifier, "\x01");
    shortcut.setAccepted(false);
    QCoreApplication::sendEvent(w->ScriptView, &shortcut);
    EXPECT_FALSE(shortcut.isAccepted());
    // Other keys still reach the view.
    QKeyEvent copy(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier, "\x03");
    copy.setAccepted(false);
    QCoreApplication::sendEvent(w->ScriptView, &copy);
    EXPECT_TRUE(copy.isAccepted());
}

TEST_F(RuneslateWindow, PreferencesWriteMacrosAndFallBackToArchives)
{
    writeFile(startup / "opcode_macros.ini",
              "[Opcode Macros]\r\ncount=3\r\nmacro1=aa|print 1|first\r\nmacro2=bb|print 2|second\r\n"
              "macro3=cc|print 3|third\r\n");
    auto w = start();
    ASSERT_EQ(w->Macros.size(), 3u);
    const fs::path empty = root / "empty";
    fs::create_directories(empty);
    runeslate::forms::setModalRunner([&](QDialog& d) {
        auto& f = static_cast<TForm9&>(d);
        EXPECT_EQ(f.ListView1->topLevelItemCount(), 3);
        EXPECT_EQ(f.ZRFileNameBox1->FileName(), "parleyer");
        f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
        f.Button5Click();
        f.ZRDirectoryBox1->setDirectory(qs(empty));
        f.CheckBox1->setChecked(false);
        f.UpDown1->setValue(30);
        f.Button1Click();
        return d.result();
    });
    w->Preferences1Click();
    EXPECT_TRUE(dialogs.saw(qs(empty) + "\\semes\\ or " + qs(empty) +
                            "\\data\\semes not found. Attempting to open from the DAT files."));
    auto ini = runeslate::IniFile::load(startup / "Runeslate.ini");
    EXPECT_TRUE(ini.readBool("General", "Use Compressed Data", false));
    EXPECT_EQ(ini.readInteger("General", "OpcodeBoxMaxItems", 0), 30);
    EXPECT_EQ(w->Form13->ComboBox1->maxVisibleItems(), 30);
    auto macros = runeslate::IniFile::load(startup / "opcode_macros.ini");
    EXPECT_EQ(macros.readString("Opcode Macros", "macro1"), "bb|print 2|first");
    EXPECT_EQ(macros.readInteger("Opcode Macros", "count", 0), 2);
    ASSERT_EQ(w->Macros.size(), 2u);
}

// Folders with letters outside ASCII, picked in Preferences, reach the settings file as the
// platform names them (UTF-8 here), come back unchanged and are where the program reads from.
TEST_F(RuneslateWindow, PreferencesKeepFolderNamesWithLettersOutsideAscii)
{
    for (const char* name : {"gamé", "игра Ёж"}) {
        SCOPED_TRACE(name);
        const fs::path data = root / name;
        const fs::path editor = root / name / "parleyer";
        rstest::writeSyntheticWording(data / "semes");
        writeFile(editor, "#!/bin/sh\n");
        saveSample(data / "scr" / "00007hermit.scr");
        auto w = start();
        runeslate::forms::setModalRunner([&](QDialog& d) {
            auto& f = static_cast<TForm9&>(d);
            dialogs.answerFile(qs(data));
            f.ZRDirectoryBox1->Button->click();
            dialogs.answerFile(qs(editor));
            f.ZRFileNameBox1->Button->click();
            f.CheckBox1->setChecked(false);
            f.Button1Click();
            return d.result();
        });
        w->Preferences1Click();
        EXPECT_FALSE(dialogs.saw("not found"));
        auto ini = runeslate::IniFile::load(startup / "Runeslate.ini");
        EXPECT_EQ(ini.readString("General", "DATPath"), data.string());
        EXPECT_EQ(ini.readString("General", "DLG_Editor"), editor.string());

        // Reopened, the form shows the same paths.
        runeslate::forms::setModalRunner([&](QDialog& d) {
            auto& f = static_cast<TForm9&>(d);
            EXPECT_EQ(f.ZRDirectoryBox1->Directory(), qs(data));
            EXPECT_EQ(f.ZRFileNameBox1->FileName(), qs(editor));
            f.Button2Click();
            return d.result();
        });
        w->Preferences1Click();

        // The next start reads the wording from the folder and opens a script there.
        w.reset();
        auto again = start();
        EXPECT_TRUE(again->TablesLoaded);
        dialogs.answerFile(qs(data / "scr" / "00007hermit.scr"));
        again->LoadScript1Click();
        EXPECT_EQ(again->viewLines(), kSampleText);
        EXPECT_EQ(again->windowTitle(), qs("Runeslate 1.0 - [ " + (data / "scr" / "00007hermit.scr").string() + " ]"));
        writeSettings("Use Compressed Data=0\r\n");
        dialogs.clear();
    }
}

TEST(RuneslateFileNameBox, ListedFilesKeepTheirNames)
{
    TZRFileNameBox box;
    box.setFileName(QString::fromUtf8("\"/data/игра/a b.scr\",/data/gamé/c.scr"));
    EXPECT_EQ(box.Files(), (QStringList{QString::fromUtf8("/data/игра/a b.scr"), QString::fromUtf8("/data/gamé/c.scr")}));
}

TEST_F(RuneslateWindow, PreferencesMacroAddAsksForTheReplacement)
{
    auto w = start();
    w->Form9->FormShow();
    w->Form9->Button3Click();
    QTreeWidgetItem* row = w->Form9->ListView1->currentItem();
    ASSERT_NE(row, nullptr);
    QWidget* editor = w->Form9->ListView1->indexWidget(w->Form9->ListView1->currentIndex());
    ASSERT_NE(editor, nullptr);
    typeText(editor, "p5");
    dialogs.answerText("print 5");
    pressKey(editor, Qt::Key_Return);   // the in-place edit ends
    EXPECT_EQ(dialogs.last()->text, "Enter a string for \"p5\" to  be replaced:");
    EXPECT_EQ(row->text(1), "print 5");
}

TEST_F(RuneslateWindow, ScriptTemplateBecomesAMacro)
{
    auto w = start();
    w->setViewLine(3, "0. print 25");
    dialogs.answer(MsgResult::Yes);
    dialogs.answerText("tpl");
    dialogs.answerText("prints");
    w->Templates1Click();
    EXPECT_TRUE(dialogs.saw("Script Template added to database.\r\ntype \"tpl\""));
    ASSERT_EQ(w->Macros.size(), 1u);
    auto ini = runeslate::IniFile::load(startup / "opcode_macros.ini");
    EXPECT_EQ(ini.readInteger("Opcode Macros", "count", 0), 1);
    w->Reference1Click();
    EXPECT_TRUE(w->Form5->RichEdit1->toPlainText().startsWith("CURRENTLY DEFINED OPCODE MACROS"));
}

// Every file below the folder with its bytes: what a command wrote, anywhere.
std::map<fs::path, platform::Bytes> filesBelow(const fs::path& folder)
{
    std::map<fs::path, platform::Bytes> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[e.path()] = platform::readFile(e.path());
    return files;
}

// Text the game's code page (Windows-1252) cannot hold, typed where it would go into a file, is
// refused when the command that writes it is given: a box names the text and the character,
// no file is written or changed, and the text stays where it was typed.
TEST_F(RuneslateWindow, TextTheCodePageCannotHoldIsRefusedAndNothingIsWritten)
{
    const QString word = QString::fromUtf8("\u0434\u043e\u043c");   // "дом"
    const QString letter = QString::fromUtf8("\u0434");
    auto typeAtTheEnd = [&](TForm1& w) {
        QTextCursor end(w.ScriptView->document());
        end.movePosition(QTextCursor::End);
        w.ScriptView->setTextCursor(end);
        pressKey(w.ScriptView, Qt::Key_Return, "\r");
        typeText(w.ScriptView, "print 25 " + word);
    };
    auto inTheView = [&](TForm1& w) { return w.ScriptView->toPlainText(); };
    struct Case {
        const char* what;
        std::function<void(TForm1&)> type;      // what the user types
        std::function<void(TForm1&)> command;   // the command that would write it
        std::function<QString(TForm1&)> kept;   // where the typed text is still to be seen, if anywhere
    };
    const Case cases[] = {
        {"Compile", typeAtTheEnd, [](TForm1& w) { w.Compile1->trigger(); }, inTheView},
        {"Save Script", typeAtTheEnd, [](TForm1& w) { w.SaveScript1->trigger(); }, inTheView},
        {"Save Script As, compiled",
         typeAtTheEnd,
         [&](TForm1& w) {
             answerSave(root / "out" / "copy.scr");
             w.SaveScriptAs1->trigger();
         },
         inTheView},
        {"Save Script As, plain text",
         typeAtTheEnd,
         [&](TForm1& w) {
             answerSave(root / "out" / "copy.txt", runeslate::forms::kTextSaveFilter);
             w.SaveScriptAs1->trigger();
         },
         inTheView},
        {"Script template of the view",
         typeAtTheEnd,
         [&](TForm1& w) {
             dialogs.answer(MsgResult::Yes);
             w.Templates1->trigger();
         },
         inTheView},
        {"Script template's shortcut", [](TForm1&) {},
         [&](TForm1& w) {
             dialogs.answer(MsgResult::Yes);
             dialogs.answerText(word);
             dialogs.answerText("prints");
             w.Templates1->trigger();
         },
         nullptr},
        {"Script template's description", [](TForm1&) {},
         [&](TForm1& w) {
             dialogs.answer(MsgResult::Yes);
             dialogs.answerText("tpl");
             dialogs.answerText(word);
             w.Templates1->trigger();
         },
         nullptr},
        {"Script Properties' description",
         [&](TForm1& w) {
             w.Properties1->trigger();
             w.Form7->Edit1->clear();
             typeText(w.Form7->Edit1, word);
         },
         [](TForm1& w) { w.Form7->Button1->click(); },
         [](TForm1& w) { return w.Form7->isVisible() ? w.Form7->Edit1->text() : QString(); }},
        {"Preferences' macro",
         [](TForm1&) {},
         [&](TForm1& w) {
             runeslate::forms::setModalRunner([&](QDialog& d) {
                 auto& f = static_cast<TForm9&>(d);
                 f.Button3Click();
                 QWidget* editor = f.ListView1->indexWidget(f.ListView1->currentIndex());
                 typeText(editor, "p5");
                 dialogs.answerText("print 5 " + word);
                 pressKey(editor, Qt::Key_Return);   // the in-place edit ends and asks for the replacement
                 f.Button1->click();
                 EXPECT_EQ(d.result(), int(QDialog::Rejected)) << "the window stays open";
                 return d.result();
             });
             w.Preferences1->trigger();
         },
         [](TForm1& w) {
             return w.Form9->ListView1->topLevelItemCount() ? w.Form9->ListView1->topLevelItem(0)->text(1) : QString();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root / "out");
        fs::create_directories(root / "out");
        auto w = start();
        const fs::path file = openSample(*w).file;
        c.type(*w);
        const std::string description = w->Script.descriptionText();
        const std::map<fs::path, platform::Bytes> before = filesBelow(root.path());
        dialogs.clear();
        c.command(*w);

        const auto refusal = std::find_if(dialogs.asked().begin(), dialogs.asked().end(), [&](const auto& d) {
            return d.kind == "message" && d.icon == platform::MsgIcon::Error;
        });
        ASSERT_NE(refusal, dialogs.asked().end());
        EXPECT_TRUE(refusal->text.contains(word)) << refusal->text.toStdString();
        EXPECT_TRUE(refusal->text.contains("\"" + letter + "\"")) << refusal->text.toStdString();
        EXPECT_TRUE(refusal->text.contains("Windows-1252")) << refusal->text.toStdString();
        EXPECT_EQ(filesBelow(root.path()), before);
        if (c.kept) {
            EXPECT_TRUE(c.kept(*w).contains(word)) << c.kept(*w).toStdString();
        }
        EXPECT_EQ(w->Script.descriptionText(), description);
        EXPECT_TRUE(w->Macros.empty());
        EXPECT_EQ(dialogs.pending(), 0u);
        runeslate::forms::setModalRunner({});
    }
}

// A letter the code page holds is written in it: "Café" is stored as the bytes "Caf\xE9" in the
// description field (offset 8) of the compiled file.
TEST_F(RuneslateWindow, DescriptionWithALetterOfTheCodePageIsStoredInIt)
{
    auto w = start();
    const fs::path file = openSample(*w).file;
    w->Properties1->trigger();
    w->Form7->Edit1->clear();
    typeText(w->Form7->Edit1, QString::fromUtf8("Caf\u00e9"));
    w->Form7->Button1->click();
    w->SaveScript1->trigger();
    const platform::Bytes bytes = platform::readFile(file);
    ASSERT_GE(bytes.size(), 48u);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 13), std::string("Caf\xE9\0", 5));
    EXPECT_EQ(w->viewLines()[0], "description \"Caf\xE9\"");
}

// Commands that only read the view, or put typed text into it, keep a letter the code page has
// not: Tab takes the tabs away, the value kind list inserts the answer as typed, and a script
// ID that is not a number is named in the box.
TEST_F(RuneslateWindow, LettersOutsideTheCodePageStayInTheView)
{
    const QString word = QString::fromUtf8("\u0434\u043e\u043c");
    auto w = start();
    w->setViewLine(3, "\tprint 25 // ");
    w->ScriptView->setTextCursor(QTextCursor(w->ScriptView->document()->findBlockByNumber(3)));
    w->ScriptView->moveCursor(QTextCursor::EndOfBlock);
    typeText(w->ScriptView, word);
    pressKey(w->ScriptView, Qt::Key_Tab, "\t");
    EXPECT_EQ(w->ScriptView->document()->findBlockByNumber(3).text(), "print 25 // " + word);

    w->setViewLine(4, "print (num)");
    QTextCursor c(w->ScriptView->document()->findBlockByNumber(4));
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 6);
    c.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 5);
    w->ScriptView->setTextCursor(c);
    w->ScriptViewRightButton(QPoint(5, 5));
    dialogs.answerText(word);
    w->ValueKindListClick(w->ValueKindList->findItems("Number", Qt::MatchExactly)[0]);
    EXPECT_EQ(w->ScriptView->document()->findBlockByNumber(4).text(), "print " + word);

    dialogs.answerText("4" + word);
    w->SetScriptID1->trigger();
    EXPECT_TRUE(dialogs.saw("'4" + word + "' is not a script ID from 0 to 99999."));
    EXPECT_EQ(w->Script.scriptId, 0);
}

// Text written into a dialog file is in the game's code page: a random group's description
// typed with a letter it cannot hold, or a script in a folder named so, gets no dialog file and
// no editor, and a box names the letter.
TEST_F(RuneslateWindow, DialogFilesRefuseTextOutsideTheCodePage)
{
    writeSettings("Use Compressed Data=0\r\nGenerate Dialogue Lines=1\r\n[Files]\r\nLastModuleDir=Mod1\r\n");
    auto w = start();
    const fs::path module = game / "modules" / "Mod1";
    fs::create_directories(module / "dlg");
    const QString refusal = QString::fromUtf8("has no \"\u0434\" (U+0434)");

    const fs::path plain = saveSample(module / "scr" / "00042hermit.scr");
    dialogs.answerFile(qs(plain));
    w->LoadScript1Click();
    w->setViewLine(6, "1. random number 1 to 3 stored in Local 4");
    w->setViewLine(7, "2. float line Local 4 over Attachee");
    dialogs.answer(MsgResult::Yes);   // create the dialog file
    dialogs.answerText(QString::fromUtf8("\u0434\u043e\u043c"));
    w->EditDialogue1->trigger();
    EXPECT_TRUE(dialogs.saw(refusal));
    EXPECT_TRUE(platform::listFolder(module / "dlg", "*").empty());

    const fs::path file = saveSample(module / "scr" / "\u0434\u043e\u043c" / "00042hermit.scr");
    dialogs.answer(MsgResult::No);   // the edited script is not saved
    dialogs.answerFile(qs(file));
    w->LoadScript1Click();
    dialogs.clear();
    w->Createadialogueoverride1->trigger();
    EXPECT_TRUE(dialogs.saw(refusal));
    EXPECT_TRUE(platform::listFolder(module / "dlg", "*").empty());
    EXPECT_TRUE(runner.calls().empty());
}

// The first law through the window's own load and save: scripts generated over the odd inputs
// (letters in and outside the code page and bytes it leaves undefined in the description and
// the comments, a NUL with bytes behind it, counters past the boxes' limit, flag bits the flags
// line has no word for, bytes the statement text does not show, an ELSE behind a line without
// condition, comments past the end, in the header lines, out of order or indented, comment
// files with LF line ends, no final line end or numbers written "+3") are opened with Load
// Script and saved unchanged with Save Script As. The script file comes back byte for byte;
// the comment file as its format writes what was read (CR LF line ends, plain numbers); bytes
// after the last line are dropped, as the warning at load says.
TEST_F(RuneslateWindow, GeneratedScriptsSurviveAnUnchangedLoadAndSave)
{
    rstest::ScriptGenerator gen(rstest::syntheticTables(), 20260611);
    auto w = start();
    const fs::path in = root / "in", out = root / "out";
    fs::create_directories(in);
    fs::create_directories(out);
    const std::vector<std::string> descriptions = {
        "Caf\xE9 \x80 \x81\x8D\x8F\x90\x9D", "raw \xC3\xA9 utf-8", std::string(40, 'x'), "with \"quotes\" in",
        "tab\there", "trailing  ", std::string("nul\0junk", 8), "", "\xFF\xFE"};
    const std::vector<std::string> commentTexts = {"//Fermi\xE8re \x80", "//\xD0\xB4 raw", "//\x81 undefined",
                                                   "//tab\there", "//trailing  ", "   //indented", "//"};
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        runeslate::scriptrec x = gen.next(8);
        const std::string d = descriptions[static_cast<std::size_t>(i) % descriptions.size()];
        x.description.fill('\0');
        std::copy(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(d.size(), 40)), x.description.begin());
        if (i % 3 == 0) x.counters = {200, 101, 255, 0};
        if (i % 4 == 1) x.flags |= 0x400;
        if (i % 7 == 2) x.flags = -3;
        if (i % 5 == 0) x.maxLinesAllocated = i % 2 ? 7 : -1;
        // Bytes the statement text does not show.
        for (int n = 0; n < x.lineCount; ++n) {
            runeslate::ScriptLine& line = x.lines[static_cast<std::size_t>(n)];
            if (n % 3 == 0) line.thenAction.values[7] = 1234 + n;     // past every template's placeholders
            if (n % 4 == 1 && line.condition.opcode == 0) line.elseAction.opcode = 13;   // an ELSE not printed
            if (n % 5 == 2 && line.condition.opcode == 0) line.condition.values[3] = 77;
        }
        // Comments: odd letters, and places the writer would not give them.
        x.comments.clear();
        const int lines = static_cast<int>(runeslate::ScriptTextLines(x, rstest::syntheticTables(), {}).size());
        for (int k = 0; k < i % 4; ++k) {
            const std::string& text = commentTexts[static_cast<std::size_t>(i + k) % commentTexts.size()];
            const int at = k == 0 ? 3 + i % 3 : k == 1 ? lines + 5 : k == 2 ? 1 : 4;
            x.comments.push_back({text, at});
        }
        const std::string name = runeslate::FormatScriptId(100 + i) + "gen" + std::to_string(i) + ".scr";
        platform::Bytes scr = runeslate::ScriptFileBytes(x);
        const std::size_t scriptBytes = scr.size();
        if (i % 6 == 5) scr.insert(scr.end(), {0x00, 0xFF, 0x10});
        platform::writeFileAtomic(in / name, scr);
        // The comment file, in the form its format gives and as a user's editor may leave it.
        std::string canonical, odd;
        if (!x.comments.empty()) {
            const char* end = i % 2 ? "\n" : "\r\n";
            canonical = std::to_string(x.comments.size()) + "\r\n";
            odd = (i % 3 == 1 ? "+" : "") + std::to_string(x.comments.size()) + end;
            for (const auto& c : x.comments) {
                canonical += c.text + "\r\n" + std::to_string(c.line) + "\r\n";
                odd += c.text + end + (i % 5 == 3 ? "0" : "") + std::to_string(c.line) + end;
            }
            if (i % 4 == 2) odd.resize(odd.size() - std::string(end).size());   // no final line end
            writeFile(runeslate::CommentPathFor(in / name), odd);
        }

        dialogs.answerFile(qs(in / name));
        w->LoadScript1Click();
        ASSERT_EQ(w->CurrentScriptFile, (in / name).string()) << w->MessageLog->toPlainText().toStdString();
        answerSave(out / ("gen" + std::to_string(i) + ".scr"));
        w->SaveScriptAs1->trigger();
        ASSERT_TRUE(fs::exists(out / name)) << w->MessageLog->toPlainText().toStdString();
        EXPECT_EQ(platform::readFile(out / name), platform::Bytes(scr.begin(), scr.begin() + static_cast<std::ptrdiff_t>(scriptBytes)));
        if (x.comments.empty())
            EXPECT_FALSE(fs::exists(runeslate::CommentPathFor(out / name)));
        else
            EXPECT_EQ(platform::readFileText(runeslate::CommentPathFor(out / name)), canonical);
        if (scriptBytes != scr.size()) {
            EXPECT_TRUE(dialogs.saw("bytes after its"));
        }
    }
}

// ---- Unsaved edits, the view's header lines, saving both files of a script ----

TEST_F(RuneslateWindow, NewScriptAsksBeforeDroppingUnsavedEdits)
{
    auto w = start();
    const fs::path file = openSample(*w).file;
    w->setViewLine(8, "2. print 25");
    dialogs.answer(MsgResult::Cancel);
    w->NewScript1->trigger();
    EXPECT_TRUE(dialogs.saw(qs("Save script \"" + file.string() + "\" before starting a new script?")));
    EXPECT_EQ(w->viewLines()[8], "2. print 25");
    EXPECT_EQ(w->CurrentScriptFile, file.string());
    dialogs.answer(MsgResult::Yes);
    w->NewScript1->trigger();
    EXPECT_EQ(i32At(platform::readFile(file), 52), 3);
    EXPECT_EQ(w->CurrentScriptFile, "untitled");
    // Nothing edited since: no question.
    dialogs.clear();
    w->NewScript1->trigger();
    EXPECT_TRUE(dialogs.asked().empty());
}

// The module script list stays open while the user edits; loading from it asks about edits made
// since it opened, as Load Script does.
TEST_F(RuneslateWindow, ModuleScriptListAsksAboutEditsMadeWhileItWasOpen)
{
    saveSample(game / "modules" / "Mod1" / "scr" / "00042hermit.scr");
    auto w = start();
    selectModule(*w, "Mod1");
    dialogs.clear();
    w->Selectscript1->trigger();
    EXPECT_TRUE(dialogs.asked().empty());
    ASSERT_EQ(w->ModuleScripts->ListView1->topLevelItemCount(), 1);
    w->setViewLine(3, "print 25");
    w->ModuleScripts->ListView1->setCurrentItem(w->ModuleScripts->ListView1->topLevelItem(0));
    dialogs.answer(MsgResult::Cancel);
    w->ModuleScripts->Button1->click();
    EXPECT_TRUE(dialogs.saw("Save script \"untitled\" before loading a script from the module \"Mod1\" folder?"));
    EXPECT_EQ(w->viewLines()[3], "print 25");
    EXPECT_EQ(w->CurrentScriptFile, "untitled");
    dialogs.answer(MsgResult::No);
    w->ModuleScripts->Button1->click();
    EXPECT_EQ(w->viewLines(), kSampleText);
}

// The comments of a template macro are comments: neither the macros below it nor "Generate
// script template" change a word of them.
TEST_F(RuneslateWindow, CommentsFromATemplateAreNeverExpanded)
{
    writeFile(startup / "opcode_macros.ini",
              "[Opcode Macros]\r\ncount=3\r\nmacro1=bd|do nothing\r\nmacro2=eos|end the script\r\n"
              "macro3=tpl|// template begins here, use bd\\nIF the day is over\\nTHEN print 5\\n// eos after this\r\n");
    auto w = start();
    w->setViewLine(3, "tpl");
    w->Compile1Click();
    EXPECT_TRUE(logHas(*w, "Script OK, no errors.")) << w->MessageLog->toPlainText().toStdString();
    ASSERT_EQ(w->Script.comments.size(), 2u);
    EXPECT_EQ(w->Script.comments[0].text, "// template begins here, use bd");
    EXPECT_EQ(w->Script.comments[1].text, "// eos after this");
    EXPECT_EQ(w->Script.lines[0].condition.opcode, 9);

    const int last = static_cast<int>(w->viewLines().size());
    w->setViewLine(last, "// do nothing, then end the script");
    dialogs.answer(MsgResult::Yes);
    dialogs.answerText("tpl2");
    dialogs.answerText("");
    w->Templates1Click();
    const std::string stored = runeslate::IniFile::load(startup / "opcode_macros.ini").readString("Opcode Macros", "macro4");
    EXPECT_NE(stored.find("// template begins here, use bd\\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("// eos after this\\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("// do nothing, then end the script"), std::string::npos) << stored;
}

// Script Properties' OK puts the header lines in place without overwriting a statement that
// moved up into them (the empty line 2 deleted); a flag box does the same.
TEST_F(RuneslateWindow, PropertiesKeepAStatementThatMovedIntoTheHeaderLines)
{
    auto w = start();
    const auto [file, before] = openSample(*w);
    w->ScriptView->setTextCursor(QTextCursor(w->ScriptView->document()->findBlockByNumber(2)));
    pressKey(w->ScriptView, Qt::Key_Delete);
    ASSERT_EQ(w->viewLines()[2], "0. IF always");
    w->Properties1->trigger();
    w->Form7->Button1->click();
    EXPECT_EQ(w->viewLines(), kSampleText);
    w->SaveScript1Click();
    EXPECT_TRUE(logHas(*w, "Script OK, no errors."));
    EXPECT_EQ(platform::readFile(file), before);

    w->ScriptView->setTextCursor(QTextCursor(w->ScriptView->document()->findBlockByNumber(2)));
    pressKey(w->ScriptView, Qt::Key_Delete);
    w->Properties1->trigger();
    w->Form7->FlagBoxes[5]->click();   // "Radius two"
    EXPECT_EQ(w->viewLines()[2], "flags RADIUS_TWO ");
    EXPECT_EQ(w->viewLines()[3], "0. IF always");
    w->Form7->Button1->click();
    w->SaveScript1Click();
    const platform::Bytes after = platform::readFile(file);
    EXPECT_EQ(i32At(after, 48), 32);
    EXPECT_EQ(i32At(after, 52), 2);
    EXPECT_EQ(i32At(after, 64), 12);
}

// Saving writes the script and its comment file together: a comment file that may not be
// written (read-only), or that would have to be deleted, stops the save before either changes.
TEST_F(RuneslateWindow, AReadOnlyCommentFileStopsTheSaveBeforeEitherFileChanges)
{
    auto w = start();
    runeslate::scriptrec s = sampleScript();
    s.comments = {{"// kept", 3}};
    fs::create_directories(root / "scripts");
    const fs::path file = root / "scripts" / "00042hermit.scr";
    const fs::path cmt = root / "scripts" / "00042hermit.cmt";
    runeslate::SaveScriptFile(s, file);
    const platform::Bytes scrBefore = platform::readFile(file);
    const std::string cmtBefore = platform::readFileText(cmt);
    fs::permissions(cmt, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    dialogs.answerFile(qs(file));
    w->LoadScript1Click();
    ASSERT_EQ(w->viewLines()[3], "// kept");
    w->setViewLine(9, "2. print 25");
    w->SaveScript1Click();
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);
    EXPECT_TRUE(dialogs.last()->text.contains("Could not save"));
    EXPECT_EQ(platform::readFile(file), scrBefore);
    EXPECT_EQ(platform::readFileText(cmt), cmtBefore);

    // Without comments the comment file would be deleted: refused the same way.
    Lines view = w->viewLines();
    view.erase(view.begin() + 3);
    w->setViewLines(view);
    w->ScriptViewChange();
    dialogs.clear();
    w->SaveScript1Click();
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_TRUE(dialogs.last()->text.contains("Could not save"));
    EXPECT_EQ(platform::readFile(file), scrBefore);
    EXPECT_EQ(platform::readFileText(cmt), cmtBefore);

    fs::permissions(cmt, fs::perms::owner_write, fs::perm_options::add);
    w->SaveScript1Click();
    EXPECT_EQ(i32At(platform::readFile(file), 52), 3);
    EXPECT_FALSE(fs::exists(cmt));
}

// The Compiling window shows the open script: another one loaded or a new one empties what the
// last compile showed.
TEST_F(RuneslateWindow, CompilingWindowFollowsTheOpenScript)
{
    auto w = start();
    const fs::path other = saveSample(root / "scripts" / "00007ferry.scr");
    openSample(*w);
    w->Compile1Click();
    EXPECT_TRUE(w->Form6->SizePanel->text().startsWith("File size: "));
    dialogs.answer(MsgResult::No);   // the compile enabled Save Script: asked before loading
    dialogs.answerFile(qs(other));
    w->LoadScript1Click();
    EXPECT_EQ(w->Form6->FilenamePanel->text(), qs("Filename: " + other.string()));
    EXPECT_EQ(w->Form6->IdPanel->text(), "Script ID: 7");
    EXPECT_EQ(w->Form6->SizePanel->text(), "File Size:");
    EXPECT_EQ(w->Form6->StatusPanel->text(), "Status:");
    w->NewScript1->trigger();
    EXPECT_EQ(w->Form6->FilenamePanel->text(), "Filename: untitled");
}

// A comment typed right below the flags line, before the header's empty line, stays there.
TEST_F(RuneslateWindow, CommentBelowTheFlagsLineKeepsItsPlace)
{
    runeslate::scriptrec s = sampleScript();
    s.flags = runeslate::kRadiusTwo;
    fs::create_directories(root / "scripts");
    const fs::path file = root / "scripts" / "00042hermit.scr";
    runeslate::SaveScriptFile(s, file);
    auto w = start();
    dialogs.answerFile(qs(file));
    w->LoadScript1Click();
    ASSERT_EQ(w->viewLines()[2], "flags RADIUS_TWO ");
    w->insertViewLines(3, {"// below the flags"});
    w->SaveScript1Click();
    EXPECT_EQ(platform::readFileText(root / "scripts" / "00042hermit.cmt"), "1\r\n// below the flags\r\n3\r\n");
    EXPECT_EQ(w->viewLines()[3], "// below the flags");
    EXPECT_EQ(w->viewLines()[4], "");
}

// A script file with bytes after its last line loads with a warning that they are not kept.
TEST_F(RuneslateWindow, BytesAfterTheLastLineAreNamedAtLoad)
{
    const fs::path file = saveSample(root / "scripts" / "00042hermit.scr");
    platform::Bytes bytes = platform::readFile(file);
    bytes.push_back(0x7F);
    platform::writeFileAtomic(file, bytes);
    auto w = start();
    dialogs.answerFile(qs(file));
    w->LoadScript1Click();
    EXPECT_TRUE(dialogs.saw("holds 1 bytes after its 2 lines"));
    EXPECT_EQ(w->viewLines(), kSampleText);
}

// ---- Preferences ----

// The form the user fills at the first start shows the defaults: archive mode on, 25 rows.
TEST_F(RuneslateWindow, FirstStartShowsTheDefaultsInThePreferences)
{
    fs::remove(startup / "Runeslate.ini");
    bool compressed = false;
    int rows = 0;
    runeslate::forms::setModalRunner([&](QDialog& d) {
        auto& f = static_cast<TForm9&>(d);
        compressed = f.CheckBox1->isChecked();
        rows = f.UpDown1->value();
        f.Button2Click();
        return d.result();
    });
    TForm1 w(startup);
    EXPECT_FALSE(w.FormCreate());
    EXPECT_TRUE(compressed);
    EXPECT_EQ(rows, 25);
}

// Settings files of our own tests: a game folder whose name is not valid UTF-8, keys in the
// spelling a user may give them, a number out of the box's range.
struct OddPreferences {
    std::string settings, macros;
};

OddPreferences oddPreferences(const fs::path& root, const fs::path& game)
{
    const std::string odd = (root / "g\xE4me").string();
    return {"[General]\r\nDATPath=" + odd + "\r\nDLG_Editor = " + odd + "/ed\xE9t\r\nmes_editor=\"" + game.string() +
                "/mesedit\"\r\nUse Compressed Data=0\r\nOpcodeBoxMaxItems=-5\r\n; a note of the user's\r\n"
                "Read File List=7\r\n[Files]\r\nLastModuleDir=Vorlane\r\n",
            "[Opcode Macros]\r\ncount=2\r\nmacro1=bd|do nothing\r\nmacro2 = eos|end the script|the end\r\n"};
}

// An unchanged OK writes both files byte for byte, paths that are not valid UTF-8 included; one
// change rewrites only its own line.
TEST_F(RuneslateWindow, PreferencesOkWritesOnlyWhatTheUserChanged)
{
    // Copied with the file system's own calls: the name is not valid UTF-8.
    fs::create_directories(root / "g\xE4me");
    fs::copy(game / "semes", root / "g\xE4me" / "semes");
    const OddPreferences odd = oddPreferences(root.path(), game);
    writeFile(startup / "Runeslate.ini", odd.settings);
    writeFile(startup / "opcode_macros.ini", odd.macros);
    auto w = start();
    EXPECT_EQ(w->Settings.dataPath, (root / "g\xE4me").string());
    EXPECT_TRUE(w->TablesLoaded);
    runeslate::forms::setModalRunner([](QDialog& d) {
        static_cast<TForm9&>(d).Button1->click();
        return d.result();
    });
    w->Preferences1->trigger();
    EXPECT_EQ(platform::readFileText(startup / "Runeslate.ini"), odd.settings);
    EXPECT_EQ(platform::readFileText(startup / "opcode_macros.ini"), odd.macros);
    EXPECT_EQ(w->Settings.opcodeBoxMaxItems, -5);

    runeslate::forms::setModalRunner([](QDialog& d) {
        auto& f = static_cast<TForm9&>(d);
        f.UpDown1->setValue(30);
        f.Button1->click();
        return d.result();
    });
    w->Preferences1->trigger();
    std::string expected = odd.settings;
    expected.replace(expected.find("OpcodeBoxMaxItems=-5"), 20, "OpcodeBoxMaxItems=30");
    EXPECT_EQ(platform::readFileText(startup / "Runeslate.ini"), expected);
    EXPECT_EQ(platform::readFileText(startup / "opcode_macros.ini"), odd.macros);
    EXPECT_EQ(w->Settings.opcodeBoxMaxItems, 30);

    // The next start reads the game folder by its bytes.
    w.reset();
    auto again = start();
    EXPECT_TRUE(again->TablesLoaded);
    EXPECT_FALSE(dialogs.saw("cannot open"));
}

// OK writes both files or neither, and the settings in memory change only when both were
// written: a read-only file on either side refuses the whole change.
TEST_F(RuneslateWindow, PreferencesOkWritesBothFilesOrNeither)
{
    for (const char* locked : {"opcode_macros.ini", "Runeslate.ini"}) {
        SCOPED_TRACE(locked);
        writeSettings("Use Compressed Data=0\r\nOpcodeBoxMaxItems=24\r\n");
        writeFile(startup / "opcode_macros.ini", "[Opcode Macros]\r\ncount=1\r\nmacro1=bd|do nothing\r\n");
        const std::string settingsBefore = platform::readFileText(startup / "Runeslate.ini");
        const std::string macrosBefore = platform::readFileText(startup / "opcode_macros.ini");
        fs::permissions(startup / locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        auto w = start();
        dialogs.clear();
        bool accepted = true;
        runeslate::forms::setModalRunner([&](QDialog& d) {
            auto& f = static_cast<TForm9&>(d);
            f.UpDown1->setValue(40);
            f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
            f.Button5->click();
            f.Button1->click();
            accepted = d.result() == QDialog::Accepted;
            f.Button2->click();
            return d.result();
        });
        w->Preferences1->trigger();
        EXPECT_FALSE(accepted);
        ASSERT_NE(dialogs.last(), nullptr);
        EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);
        EXPECT_TRUE(dialogs.last()->text.contains(locked)) << dialogs.last()->text.toStdString();
        EXPECT_EQ(platform::readFileText(startup / "Runeslate.ini"), settingsBefore);
        EXPECT_EQ(platform::readFileText(startup / "opcode_macros.ini"), macrosBefore);
        EXPECT_EQ(w->Settings.opcodeBoxMaxItems, 24);
        EXPECT_EQ(w->Macros.size(), 1u);
        fs::permissions(startup / locked, fs::perms::owner_write, fs::perm_options::add);
    }
}

// A path typed into a Preferences box is written so that the settings file gives it back as
// typed (blanks at its ends, quotes around it); one it cannot give back (a pasted line break) is
// refused at OK, naming the box, and neither file is written. A stored path that is not valid
// UTF-8 stays byte for byte while another box is edited.
TEST_F(RuneslateWindow, PreferencesPathsReadBackAsTyped)
{
    fs::create_directories(root / "g\xE4me");
    fs::copy(game / "semes", root / "g\xE4me" / "semes");
    const std::string odd = (root / "g\xE4me").string();
    const std::string g = game.string();
    enum Box { Data, Dialogue, Mes };
    struct Case {
        const char* name;
        std::string storedPath;   // DATPath in the file before
        Box box;
        std::string typed;        // typed key by key, or pasted when it holds a line break
        bool accepted;
        const char* boxCaption;
    };
    const Case cases[] = {
        {"trailing blank", g, Data, g + " ", true, ""},
        {"leading blank", g, Data, " " + g, true, ""},
        {"quoted", g, Data, "\"" + g + "\"", true, ""},
        {"single-quoted with a blank", g, Dialogue, "'parleyer' ", true, ""},
        {"line break in the data path", g, Data, g + "\n" + g, false, "Path to the data files"},
        {"line break in the message editor", g, Mes, "mesedit\r\n", false,
         "Program to use for editing the MES files"},
        {"plain path", g, Data, g + "/data", true, ""},
        {"stored path not valid UTF-8, another box edited", odd, Dialogue, "ed\xC3\xA9t ", true, ""},
    };
    const std::string macros = "[Opcode Macros]\r\ncount=1\r\nmacro1=bd|do nothing\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(startup / "Runeslate.ini", "[General]\r\nDATPath=" + c.storedPath +
                                                 "\r\nDLG_Editor=parleyer\r\nMES_Editor=mesedit\r\nUse Compressed Data=0\r\n");
        writeFile(startup / "opcode_macros.ini", macros);
        const std::string settingsBefore = platform::readFileText(startup / "Runeslate.ini");
        auto w = start();
        dialogs.clear();
        const runeslate::RuneslateSettings before = w->Settings;
        const QString typed = QString::fromUtf8(c.typed.data(), static_cast<qsizetype>(c.typed.size()));
        bool accepted = false;
        runeslate::forms::setModalRunner([&](QDialog& d) {
            auto& f = static_cast<TForm9&>(d);
            TZRCustomBox* boxes[] = {f.ZRDirectoryBox1, f.ZRFileNameBox1, f.ZRFileNameBox2};
            QLineEdit* edit = boxes[c.box]->Edit;
            edit->setFocus();
            pressKey(edit, Qt::Key_A, {}, Qt::ControlModifier);
            pressKey(edit, Qt::Key_Backspace);
            if (c.typed.find('\n') != std::string::npos) {
                QGuiApplication::clipboard()->setText(typed);
                pressKey(edit, Qt::Key_V, {}, Qt::ControlModifier);
            } else {
                typeText(edit, typed);
            }
            EXPECT_EQ(edit->text(), typed);
            f.Button1->click();
            accepted = d.result() == QDialog::Accepted;
            if (!accepted) f.Button2->click();
            return d.result();
        });
        w->Preferences1->trigger();
        EXPECT_EQ(accepted, c.accepted);
        const runeslate::RuneslateSettings back = runeslate::LoadSettings(startup / "Runeslate.ini");
        const std::string* fields[] = {&back.dataPath, &back.dlgEditor, &back.mesEditor};
        if (c.accepted) {
            EXPECT_EQ(*fields[c.box], c.typed);
            EXPECT_EQ(w->Settings.dataPath, back.dataPath);
            if (c.box != Data) {
                EXPECT_EQ(back.dataPath, c.storedPath);
                EXPECT_NE(platform::readFileText(startup / "Runeslate.ini").find("DATPath=" + c.storedPath + "\r\n"),
                          std::string::npos);
            }
            // Reopened, the box shows what was typed.
            QString shown;
            runeslate::forms::setModalRunner([&](QDialog& d) {
                auto& f = static_cast<TForm9&>(d);
                TZRCustomBox* boxes[] = {f.ZRDirectoryBox1, f.ZRFileNameBox1, f.ZRFileNameBox2};
                shown = boxes[c.box]->text();
                f.Button2Click();
                return d.result();
            });
            w->Preferences1Click();
            EXPECT_EQ(shown, typed);
        } else {
            ASSERT_NE(dialogs.last(), nullptr);
            EXPECT_EQ(dialogs.last()->icon, platform::MsgIcon::Error);
            EXPECT_TRUE(dialogs.last()->text.contains(QString("\"") + c.boxCaption + "\""))
                << dialogs.last()->text.toStdString();
            EXPECT_EQ(platform::readFileText(startup / "Runeslate.ini"), settingsBefore);
            EXPECT_EQ(w->Settings.dataPath, before.dataPath);
            EXPECT_EQ(w->Settings.mesEditor, before.mesEditor);
        }
        EXPECT_EQ(platform::readFileText(startup / "opcode_macros.ini"), macros);
    }
}

// A macro row without a shortcut is refused at OK (it would read back as another macro and
// delete statements); Edit changes a replacement alone, proposing the one the row has.
TEST_F(RuneslateWindow, PreferencesRefuseAMacroWithoutShortcutAndEditChangesTheReplacement)
{
    writeFile(startup / "opcode_macros.ini", "[Opcode Macros]\r\ncount=1\r\nmacro1=bd|do nothing\r\n");
    auto w = start();
    auto editor = [](TForm9& f) { return f.ListView1->indexWidget(f.ListView1->currentIndex()); };
    bool refusedAccepted = true;
    runeslate::forms::setModalRunner([&](QDialog& d) {
        auto& f = static_cast<TForm9&>(d);
        // Edit on "bd", Enter without changing it: the replacement is asked for.
        f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
        f.Button4->click();
        dialogs.answerText("print 7");
        pressKey(editor(f), Qt::Key_Return);
        EXPECT_EQ(dialogs.last()->text, "Enter a string for \"bd\" to  be replaced:");
        EXPECT_EQ(f.ListView1->topLevelItem(0)->text(1), "print 7");
        // Add "zz" = "do nothing", then Edit and clear its shortcut, the box cancelled.
        f.Button3->click();
        typeText(editor(f), "zz");
        dialogs.answerText("do nothing");
        pressKey(editor(f), Qt::Key_Return);
        f.Button4->click();
        pressKey(editor(f), Qt::Key_A, {}, Qt::ControlModifier);
        pressKey(editor(f), Qt::Key_Backspace);
        dialogs.answerText(std::nullopt);
        pressKey(editor(f), Qt::Key_Return);
        EXPECT_EQ(f.ListView1->topLevelItem(1)->text(0), "");
        EXPECT_EQ(f.ListView1->topLevelItem(1)->text(1), "do nothing");
        f.Button1->click();
        refusedAccepted = d.result() == QDialog::Accepted;
        EXPECT_TRUE(dialogs.last()->text.contains("has no shortcut")) << dialogs.last()->text.toStdString();
        f.Button5->click();   // the row without shortcut deleted
        f.Button1->click();
        return d.result();
    });
    w->Preferences1->trigger();
    EXPECT_FALSE(refusedAccepted);
    EXPECT_EQ(platform::readFileText(startup / "opcode_macros.ini"),
              "[Opcode Macros]\r\ncount=1\r\nmacro1=bd|print 7|\r\n");
    ASSERT_EQ(w->Macros.size(), 1u);
    EXPECT_EQ(w->Macros[0].replacement, "print 7");
}

// Dialogs answered as scripted, doing what a real input box does while it is open: it takes the
// keyboard focus from the widget that had it (a cell editor of a list commits and closes then)
// and runs an event loop of its own, where what was deleted later is deleted.
class FocusTakingDialogs : public testsupport::ScriptedDialogs {
public:
    QPointer<QWidget> focused;
    QAbstractItemView* list = nullptr;
    QAbstractItemDelegate* delegate = nullptr;
    std::optional<QString> inputText(QWidget* parent, const QString& caption, const QString& prompt,
                                     const QString& initial) override
    {
        // The list's cell editor has closed before the box comes: nothing of the list's edit is
        // left for the box's focus change to close and delete under it.
        EXPECT_EQ(list->indexWidget(list->currentIndex()), nullptr) << "the box came while the cell editor was open";
        if (focused && delegate) {
            // The editor's focus-out handling: its text committed, the editor closed.
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QCoreApplication::sendEvent(focused, &out);
            emit delegate->closeEditor(focused, QAbstractItemDelegate::NoHint);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(focused.isNull()) << "the closed editor was not deleted";
        return ScriptedDialogs::inputText(parent, caption, prompt, initial);
    }
};

// Add and Edit of a macro ask for the replacement in a box that takes the keyboard focus from
// the list's cell editor: the editor has closed by then, and both answers are written.
TEST_F(RuneslateWindow, MacroReplacementIsAskedOnceTheCellEditorHasClosed)
{
    writeFile(startup / "opcode_macros.ini", "[Opcode Macros]\r\ncount=1\r\nmacro1=bd|do nothing|\r\n");
    auto w = start();
    FocusTakingDialogs boxes;
    runeslate::forms::setModalRunner([&](QDialog& d) {
        auto& f = static_cast<TForm9&>(d);
        auto editor = [&f] { return f.ListView1->indexWidget(f.ListView1->currentIndex()); };
        boxes.list = f.ListView1;
        boxes.delegate = f.ListView1->itemDelegate();
        f.Button3->click();
        boxes.focused = editor();
        typeText(boxes.focused, "zz");
        boxes.answerText("end the script");
        pressKey(boxes.focused, Qt::Key_Return);
        f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
        f.Button4->click();
        boxes.focused = editor();
        boxes.answerText("print 7");
        pressKey(boxes.focused, Qt::Key_Return);
        f.Button1->click();
        return d.result();
    });
    w->Preferences1->trigger();
    EXPECT_EQ(platform::readFileText(startup / "opcode_macros.ini"),
              "[Opcode Macros]\r\ncount=2\r\nmacro1=bd|print 7|\r\nmacro2=zz|end the script|\r\n");
}

// A macro row that the macro file cannot keep as typed is refused at OK and nothing is written:
// the file's reader trims a value's blanks and ends it at a line break, so these would come back
// after a restart as another macro. A row it keeps is written and reads back the same.
TEST_F(RuneslateWindow, PreferencesRefuseAMacroTheFileWouldReadBackAsAnother)
{
    const std::string before = "[Opcode Macros]\r\ncount=1\r\nmacro1=bd|do nothing|\r\n";
    struct Case {
        const char* shortcut;
        const char* replacement;
        bool kept;
    };
    const Case cases[] = {
        {" ", "do nothing", false},            // read back as the shortcut "do nothing"
        {" zz", "end the script", false},      // read back as "zz"
        {"zz", "do\nnothing", false},          // pasted over two lines: read back as "do"
        {"z z", " end the script", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.shortcut) + "=" + c.replacement));
        writeFile(startup / "opcode_macros.ini", before);
        auto w = start();
        dialogs.clear();
        bool accepted = false;
        runeslate::forms::setModalRunner([&](QDialog& d) {
            auto& f = static_cast<TForm9&>(d);
            QWidget* editor = nullptr;
            f.Button3->click();
            editor = f.ListView1->indexWidget(f.ListView1->currentIndex());
            typeText(editor, c.shortcut);
            dialogs.answerText(QString::fromUtf8(c.replacement));
            pressKey(editor, Qt::Key_Return);
            f.Button1->click();
            accepted = d.result() == QDialog::Accepted;
            if (!accepted) f.Button2->click();
            return d.result();
        });
        w->Preferences1->trigger();
        EXPECT_EQ(accepted, c.kept);
        if (!c.kept) {
            EXPECT_EQ(platform::readFileText(startup / "opcode_macros.ini"), before);
            ASSERT_NE(dialogs.last(), nullptr);
            EXPECT_TRUE(dialogs.last()->text.contains("read back")) << dialogs.last()->text.toStdString();
            EXPECT_EQ(w->Macros.size(), 1u);
            continue;
        }
        w.reset();
        auto again = start();
        ASSERT_EQ(again->Macros.size(), 2u);
        EXPECT_EQ(again->Macros[1].shortcut, c.shortcut);
        EXPECT_EQ(again->Macros[1].replacement, c.replacement);
    }
}

// A macro file written with an empty shortcut ("|do nothing|") reads as a shortcut without a
// replacement: the start says so, and it never deletes statements.
TEST_F(RuneslateWindow, AMacroWithoutReplacementIsNamedAndNotExpanded)
{
    writeFile(startup / "opcode_macros.ini", "[Opcode Macros]\r\ncount=1\r\nmacro1=|do nothing|\r\n");
    auto w = start();
    EXPECT_TRUE(dialogs.saw("has nothing to be replaced with"));
    w->setViewLines({"description \"\"", "MAX_LINES_ALLOCATED 10", "", "0. print 5", "1. do nothing", "2. end the script"});
    w->ScriptViewChange();
    w->Compile1Click();
    EXPECT_TRUE(logHas(*w, "Script OK, no errors."));
    EXPECT_EQ(w->Script.lineCount, 3);
}

// Script Properties, Select Module and the module script list open inside the screen.
TEST_F(RuneslateWindow, SmallWindowsOpenInsideTheScreen)
{
    saveSample(game / "modules" / "Mod1" / "scr" / "00042hermit.scr");
    platform::keepWindowsOnScreen();
    auto w = start();
    w->show();
    w->Properties1->trigger();
    w->Setcurrentmodule1->trigger();
    auto rows = w->SelectModule->ListView1->findItems("Mod1", Qt::MatchExactly, 0);
    ASSERT_EQ(rows.size(), 1);
    w->SelectModule->ListView1->setCurrentItem(rows[0]);
    w->SelectModule->Button1Click();
    w->Setcurrentmodule1->trigger();
    w->Selectscript1->trigger();
    for (QWidget* window : std::initializer_list<QWidget*>{w->Form7, w->SelectModule, w->ModuleScripts}) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        ASSERT_TRUE(window->isVisible());
        const QRect area = window->screen()->availableGeometry();
        EXPECT_TRUE(area.contains(window->frameGeometry())) << window->frameGeometry().x() << ","
                                                             << window->frameGeometry().y() << " "
                                                             << window->frameGeometry().width() << "x"
                                                             << window->frameGeometry().height();
    }
}


TEST(BrowseBoxes, FileBoxWithSeveralFilesGivesCommaText)
{
    testsupport::ScriptedDialogs dialogs;
    TZRFileNameBox box;
    box.DialogOptions.Options = ofHideReadOnly | ofAllowMultiSelect | ofEnableSizing;
    int opened = 0;
    QObject::connect(&box, &TZRFileNameBox::OnOpened, [&] { ++opened; });
    dialogs.answerFiles(QStringList{"/a/one.exe", "/b/two words.exe"});
    box.Click();
    EXPECT_EQ(box.FileName(), "/a/one.exe,\"/b/two words.exe\"");
    EXPECT_EQ(box.Files(), (QStringList{"/a/one.exe", "/b/two words.exe"}));
    EXPECT_EQ(opened, 1);
}

TEST(BrowseBoxes, CancelledFolderChooserKeepsTheText)
{
    testsupport::ScriptedDialogs dialogs;
    TZRDirectoryBox box;
    box.setDirectory("/game");
    int opened = 0, cancelled = 0;
    QObject::connect(&box, &TZRDirectoryBox::OnOpened, [&] { ++opened; });
    QObject::connect(&box, &TZRDirectoryBox::OnOpenCanceled, [&] { ++cancelled; });
    dialogs.answerFile(std::nullopt);
    box.Click();
    EXPECT_EQ(box.Directory(), "/game");
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(cancelled, 1);
    dialogs.answerFile(QString("/other"));
    box.Click();
    EXPECT_EQ(box.Directory(), "/other");
    EXPECT_EQ(opened, 1);
}

TEST(BrowseBoxes, ProgressBarLendsItsHintColourWhileThePointerIsOverIt)
{
    TZRProgressBar bar;
    const QColor before = QToolTip::palette().color(QPalette::ToolTipBase);
    bar.HintColor = QColor(1, 2, 3);
    int entered = 0, left = 0;
    QObject::connect(&bar, &TZRProgressBar::OnMouseEnter, [&] { ++entered; });
    QObject::connect(&bar, &TZRProgressBar::OnMouseLeave, [&] { ++left; });
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&bar, &enter);
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(1, 2, 3));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&bar, &leave);
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), before);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 1);
}

TEST(OfficialList, HeaderClickSortsIgnoringCase)
{
    TForm4 list;
    testsupport::TempDir dir;
    writeFile(dir / "scr" / "00002beta.scr", std::string(64, '\0'));
    writeFile(dir / "scr" / "00001Zeta.scr", std::string(64, '\0'));
    writeFile(dir / "scr" / "00003alpha.scr", std::string(64, '\0'));
    fs::path archive = makeArchive(dir / "v.dat", dir.path(), {"scr\\00002beta.scr", "scr\\00001Zeta.scr",
                                                                "scr\\00003alpha.scr"});
    vordat::datfileheader dat;
    vordat::OpenDatDirectory(dat, archive.string());
    list.BuildList(dat);
    EXPECT_FALSE(list.Button3->isEnabled());
    ASSERT_EQ(list.ListView1->topLevelItemCount(), 3);
    list.ListView1->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(list.ListView1->topLevelItem(0)->text(1), "alpha.scr");
    EXPECT_EQ(list.ListView1->topLevelItem(1)->text(1), "beta.scr");
    EXPECT_EQ(list.ListView1->topLevelItem(2)->text(1), "Zeta.scr");
    EXPECT_EQ(list.ListView1->topLevelItem(2)->text(3), "64");
    list.ListView1->setCurrentItem(list.ListView1->topLevelItem(2));
    EXPECT_EQ(list.selectedEntryName(), "scr\\00001Zeta.scr");
}

TEST(BrowseBoxes, ButtonMovesToTheLeftAtOnce)
{
    TZRDirectoryBox box;
    box.resize(150, 20);
    box.show();
    box.ButtonOptions.Position = TZRCustomBox::ButtonPosition::onLeft;
    EXPECT_LT(box.Button->geometry().x(), box.Edit->geometry().x());
    box.ButtonOptions.Position = TZRCustomBox::ButtonPosition::onRight;
    EXPECT_GT(box.Button->geometry().x(), box.Edit->geometry().x());
}

} // namespace
