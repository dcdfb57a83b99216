// Start-up files: the language table, "Conf\Config.conf" and the log line format.
#include <fstream>
#include <memory>
#include <vector>

#include <QLocale>

#include "shell_fixture.h"
#include "atelier/shell/core/Config.h"

using namespace atelier;
using shelltest::ProjectTest;
using testsupport::writeFile;

namespace {

// Line n of the file becomes entry n of the table, counted from 0. With 520 lines the last one
// kept is "text 500", and the surplus must not make the load fail.
TEST_F(ProjectTest, LanguageTableReadsAtMost501Lines)
{
    std::string text;
    for (int i = 0; i < 520; ++i) text += "text " + std::to_string(i) + "\r\n";
    writeFile(conf("LanguageUS.lang"), text);
    ASSERT_TRUE(LoadLanguageTable(conf("LanguageUS.lang")));
    EXPECT_EQ(LanguageTable[0], "text 0");
    EXPECT_EQ(LanguageTable[500], "text 500");

    // An empty file is a valid table: the load succeeds and must blank the entries left from the
    // load before.
    writeFile(conf("LanguageUS.lang"), std::string());
    ASSERT_TRUE(LoadLanguageTable(conf("LanguageUS.lang")));
    for (const auto& e : LanguageTable) EXPECT_EQ(e, "");

    // Plain "\n" line ends are accepted, and the last line counts without a line break after it.
    writeFile(conf("LanguageUS.lang"), std::string("a\nb"));
    ASSERT_TRUE(LoadLanguageTable(conf("LanguageUS.lang")));
    EXPECT_EQ(LanguageTable[1], "b");
    EXPECT_FALSE(LoadLanguageTable(conf("none.lang")));
    // A load that fails leaves the previous table in place, so the "a" read before is still there.
    EXPECT_EQ(LanguageTable[0], "a");
}

TEST_F(ProjectTest, MainConfigurationLines)
{
    // There is no "Config.conf" yet, so both paths keep the "NONE" set by the fixture.
    ReadMainConfig();
    EXPECT_EQ(GameExePath, "NONE");
    EXPECT_EQ(WorldEditorPath, "NONE");

    // Cleared so that the fixture's "NONE" cannot be taken for a result of the reads that follow.
    GameExePath.clear();
    WorldEditorPath.clear();
    writeFile(conf("Config.conf"), std::string("/games/Vorlane.exe\r\n"));
    ReadMainConfig();
    EXPECT_EQ(GameExePath, "/games/Vorlane.exe");
    EXPECT_EQ(WorldEditorPath, "");

    GameExePath.clear();
    writeFile(conf("Config.conf"), std::string());
    ReadMainConfig();
    EXPECT_EQ(GameExePath, "");

    // Blanks inside a path belong to it, and lines after the second are ignored.
    writeFile(conf("Config.conf"), std::string("C:\\Games\\Vorlane Dir\\Vorlane.exe\r\n/x/WorldEd.exe\r\nextra\r\n"));
    ReadMainConfig();
    EXPECT_EQ(GameExePath, "C:\\Games\\Vorlane Dir\\Vorlane.exe");
    EXPECT_EQ(WorldEditorPath, "/x/WorldEd.exe");
}

TEST_F(ProjectTest, MainConfigurationFirstLineAsATextEditorLeavesIt)
{
    using namespace std::string_literals;
    // A null problem means that the read must return an empty text. Positions count from 1:
    // "/games/Vorlane.exe" has 18 characters, so the NUL behind it is at 19, and the tab after
    // "/games/Vor" is at 11. A tab is dropped at the end of the line but refused inside it. The s
    // suffix keeps the text behind the NUL.
    const struct { const char* what; std::string file; std::string game; const char* problem; } cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF/games/Vorlane.exe\r\n", "/games/Vorlane.exe", nullptr},
        {"trailing blanks", "/games/Vorlane.exe  \t \r\n/x/WorldEd.exe\r\n", "/games/Vorlane.exe", nullptr},
        {"both", "\xEF\xBB\xBF/games/My Vorlane/Vorlane.exe \n", "/games/My Vorlane/Vorlane.exe", nullptr},
        {"NUL", "/games/Vorlane.exe\0junk\r\n"s, "NONE", "control character 0x00 at position 19"},
        {"control character", "/games/Vor\x01lane.exe\r\n", "NONE", "control character 0x01 at position 11"},
        {"tab inside", "/games/Vor\tlane.exe\r\n", "NONE", "control character 0x09 at position 11"},
    };
    for (const auto& c : cases) {
        GameExePath.clear();
        writeFile(conf("Config.conf"), c.file);
        const std::string problem = ReadMainConfig();
        EXPECT_EQ(GameExePath, c.game) << c.what;
        // The null has to be tested first, since find() must not be given a null pointer.
        if (c.problem) {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
            EXPECT_NE(problem.find("Conf\\Config.conf"), std::string::npos) << problem;
        } else {
            EXPECT_EQ(problem, "") << c.what;
        }
    }
}

// The world editor's line is read by the same rule as the game's; a line that names no file is
// kept (install and restore refuse it, naming it) and said.
TEST_F(ProjectTest, MainConfigurationSecondLineByTheSameRule)
{
    using namespace std::string_literals;
    // The literal is split after \x01 because the E that follows is a hexadecimal digit and would
    // be read as part of the escape. "/games/World" has 12 characters, which puts the control
    // character at position 13. Unlike a blank, a NUL at the end is not trimmed.
    const struct { const char* what; std::string file; std::string editor; const char* problem; } cases[] = {
        {"trailing blanks", "/games/Vorlane.exe\r\n/games/WorldEd.exe  \r\n", "/games/WorldEd.exe", nullptr},
        {"trailing tab", "/games/Vorlane.exe\r\n/games/WorldEd.exe\t\r\n", "/games/WorldEd.exe", nullptr},
        {"control character", "/games/Vorlane.exe\r\n/games/World\x01" "Ed.exe\r\n", "/games/World\x01" "Ed.exe",
         "Line 2 of \"Conf\\Config.conf\" holds the control character 0x01 at position 13"},
        {"NUL", "/games/Vorlane.exe\r\n/games/WorldEd.exe\0\r\n"s, "/games/WorldEd.exe\0"s, "control character 0x00"},
    };
    for (const auto& c : cases) {
        WorldEditorPath.clear();
        writeFile(conf("Config.conf"), c.file);
        const std::string problem = ReadMainConfig();
        // A problem in the second line must not cost the first: the game is taken in each case.
        EXPECT_EQ(GameExePath, "/games/Vorlane.exe") << c.what;
        EXPECT_EQ(WorldEditorPath, c.editor) << c.what;
        if (c.problem) {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
        } else {
            EXPECT_EQ(problem, "") << c.what;
        }
    }
}

TEST_F(ProjectTest, WriteMainConfigWritesTheWorldEditorOnlyWhenItExists)
{
    auto g = testsupport::makeGameFolder(tmp / "Game");
    GameExePath = g.exe.string();
    // This file does not exist, so its line is left out. The second write then replaces the whole
    // file instead of adding to it.
    WorldEditorPath = (tmp / "none.exe").string();
    WriteMainConfig();
    EXPECT_EQ(read(conf("Config.conf")), g.exe.string() + "\r\n");
    WorldEditorPath = g.worldEditor.string();
    WriteMainConfig();
    EXPECT_EQ(read(conf("Config.conf")), g.exe.string() + "\r\n" + g.worldEditor.string() + "\r\n");
}

TEST_F(ProjectTest, PathsBelowTheProjectAndTheGameIgnoreLetterCase)
{
    // The file is created first so that there is a real name for the differently written path to
    // be matched with.
    writeFile(conf("Config.conf"), std::string("x"));
    EXPECT_EQ(projectPath("conf\\CONFIG.conf"), conf("Config.conf"));
    auto g = testsupport::makeGameFolder(tmp / "Game");
    GameExePath = g.exe.string();
    EXPECT_EQ(gameFolder(), g.root);
    // The result carries the folder names in lower case, not as they were asked for, and the
    // backslash is taken as a separator on each platform.
    EXPECT_EQ(gamePath("DATA\\Proto"), g.root / "data" / "proto");
    GameExePath = "NONE";
    EXPECT_TRUE(gameFolder().empty());
}

TEST_F(ProjectTest, LogLinesAreTheTimeAndTheEvent)
{
    // The time follows the locale's long time format: the C locale's here, whatever the
    // machine's is ("1:05:03 PM" in the United States).
    struct CLocale {
        // Filled with the current default before the constructor body changes it. The destructor
        // puts it back even when an ASSERT leaves the test early.
        QLocale saved;
        CLocale() { QLocale::setDefault(QLocale::c()); }
        ~CLocale() { QLocale::setDefault(saved); }
    } cLocale;
    struct Sink : LogSink {
        std::vector<std::string> lines;
        void addLogLine(const std::string& l) override { lines.push_back(l); }
    } sink;
    // Without a sink the line is dropped, not kept for later: the sink set next must end up with
    // one line.
    logEvent(" - nobody listens");
    setLogSink(&sink);
    logEvent(" - Vorlane Content Updated...");
    // The sink is a local object, so it is taken out before the first ASSERT, which could leave
    // the test with the shell still pointing at it.
    setLogSink(nullptr);
    ASSERT_EQ(sink.lines.size(), 1u);
    const std::string& l = sink.lines[0];
    // The C locale writes a time such as "13:05:03", which is 8 characters with colons at index 2
    // and 5. The event follows directly, bringing its own " - ".
    ASSERT_EQ(l.size(), 8 + std::string(" - Vorlane Content Updated...").size());
    EXPECT_EQ(l.substr(8), " - Vorlane Content Updated...");
    EXPECT_EQ(l[2], ':');
    EXPECT_EQ(l[5], ':');
}

// The programs the shell waits for may end in any order: a message-file extraction runs in a
// thread of its own while the package builder's packer runs. The one left is still shown with
// its "Stop", can be stopped, and none that ended is named any more.
TEST(RunningPrograms, EndInAnyOrderAndTheOneLeftCanStillBeStopped)
{
    struct Sink : ProgressSink {
        std::vector<std::string> shown;
        void showStatus(const std::string& t) override { shown.push_back("status " + t); }
        void showRunning(const std::string& t) override { shown.push_back("running " + t); }
        void closeProgress() override { shown.push_back("closed"); }
    } sink;
    setProgressSink(&sink);
    // Held by unique_ptr so that the older one can be ended first; plain locals would end in the
    // reverse order of their creation.
    auto extraction = std::make_unique<RunningProgram>("extraction");
    auto packer = std::make_unique<RunningProgram>("packer");
    EXPECT_EQ(runningProgram(), packer.get());
    extraction.reset();
    EXPECT_EQ(runningProgram(), packer.get());
    // Ending the older program shows nothing new, because the packer was already the one on
    // display. "closed" must wait until the last program has ended.
    EXPECT_EQ(sink.shown, (std::vector<std::string>{"running extraction", "running packer"}));
    stopRunningProgram();
    EXPECT_TRUE(packer->stopRequested());
    packer.reset();
    EXPECT_EQ(runningProgram(), nullptr);
    EXPECT_EQ(sink.shown.back(), "closed");
    // Unregistered before the local sink goes out of scope, as later tests in the same process may
    // also report progress.
    setProgressSink(nullptr);
}

} // namespace
