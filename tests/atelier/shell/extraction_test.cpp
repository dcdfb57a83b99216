// The extraction of the game's message files: output handed on as whole lines, the files
// brought into "Conf\", and nothing left behind in the game folder.
#include <QCoreApplication>

#include "shell_fixture.h"
#include "atelier/shell/core/Extraction.h"
#include "tests/support/StubRunner.h"

using namespace atelier;
using shelltest::ProjectTest;

namespace {

// Checks how extraction output is cut into lines and how an extraction runs from start to end.
// PrepareExtraction has to come first and refuses when the project has no script; ExtractMesFiles
// then runs the script in the game folder, hands on its output, copies the message files into the
// project and clears the game folder again. One test replaces the run with a stub that writes the
// files itself, another runs the shipped shell script.
TEST(LineSplitter, HandsOnWholeLinesAcrossChunks)
{
    std::vector<std::string> lines;
    LineSplitter s([&](const std::string& l) { lines.push_back(l); });
    s.feed("Extracted one");
    // The first line is joined from two chunks, and this chunk ends between \r and \n, so the
    // splitter has to wait for the next one before it can tell the line break is whole.
    s.feed(".mes\r\nExtracted two.mes\r");
    // The first \n completes the pending \r\n, the second ends an empty line, and "Done." is held
    // back until finish because no line break follows it.
    s.feed("\n\nDone.");
    EXPECT_EQ(lines, (std::vector<std::string>{"Extracted one.mes", "Extracted two.mes", ""}));
    s.finish();
    EXPECT_EQ(lines.back(), "Done.");
    // A second finish has nothing pending and adds no line, so the count stays at three lines plus
    // "Done.".
    s.finish();
    EXPECT_EQ(lines.size(), 4u);
}

TEST_F(ProjectTest, ExtractionWithoutTheShippedScriptIsRefused)
{
    auto g = testsupport::makeGameFolder(tmp / "Game");
    EXPECT_FALSE(PrepareExtraction(g.root));
    EXPECT_FALSE(std::filesystem::exists(g.root / kExtractScript));
}

TEST_F(ProjectTest, ExtractionCopiesOnlyMessageFilesAndCleansUp)
{
    auto g = testsupport::makeGameFolder(tmp / "Game Folder");
    testsupport::writeFile(conf(kExtractScript), std::string("@echo off\r\n"));
    // An older copy in the project shows that extraction overwrites existing files.
    testsupport::writeFile(conf("oname.mes"), std::string("old"));
    ASSERT_TRUE(PrepareExtraction(g.root));
    testsupport::StubRunner stub;
    stub.onRun([](const testsupport::RunCall& call) {
        testsupport::writeFile(call.workDir / "EXTRACTED_MES" / "oname.mes", std::string("new"));
        testsupport::writeFile(call.workDir / "EXTRACTED_MES" / "readme.txt", std::string("x"));
        return testsupport::StubRunner::Outcome{0, "a\nb"};
    });
    std::vector<std::string> lines;
    ExtractMesFiles(g.root, AtelierFolder / "Conf", [&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(read(conf("oname.mes")), "new");
    EXPECT_FALSE(std::filesystem::exists(conf("readme.txt")));
    EXPECT_FALSE(std::filesystem::exists(g.root / "EXTRACTED_MES"));
    EXPECT_FALSE(std::filesystem::exists(g.root / kExtractScript));
}

} // namespace

namespace {

// The shipped scripts as the build lays them out beside the tests (build/dist/Atelier/Conf).
std::filesystem::path shippedConf()
{
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / "dist" / "Atelier" /
           "Conf";
}

// Needs the laid-out project folder and a POSIX shell, and skips itself where either is absent.
TEST_F(ProjectTest, TheShippedScriptGathersTheGamesMessageFiles)
{
    if (!std::filesystem::exists(shippedConf() / kExtractShellScript) || !std::filesystem::exists("/bin/sh"))
        GTEST_SKIP() << "the shipped project folder is not laid out";
    for (const char* f : {kExtractScript, kExtractShellScript, kExtractTool})
        std::filesystem::copy_file(shippedConf() / f, conf(f));
    auto g = testsupport::makeGameFolder(tmp / "Game With Blanks");
    testsupport::writeDemoMessageFiles(g.root);
    // Letter case of the game's folders differs from the script's.
    std::filesystem::rename(g.root / "data" / "oemes", g.root / "data" / "OEMES");
    ASSERT_TRUE(PrepareExtraction(g.root));
    std::vector<std::string> lines;
    auto r = ExtractMesFiles(g.root, AtelierFolder / "Conf", [&](const std::string& l) { lines.push_back(l); });
    EXPECT_TRUE(r.started) << r.error;
    for (const char* f : {"description.mes", "oname.mes", "item_effect.mes", "gamedesc.mes", "gameoname.mes",
                          "gameitemeffect.mes", "InvenSource.mes", "InvenSource2.mes", "effect.mes", "backgrnd.mes",
                          "backgrnd_tmp.mes", "SpellList.mes"})
        EXPECT_TRUE(std::filesystem::exists(conf(f))) << f;
    // The game's "oname.mes" arrives under the name "gameoname.mes", so it does not collide with
    // the project's own "oname.mes".
    EXPECT_EQ(read(conf("gameoname.mes")), read(g.root / "data" / "OEMES" / "oname.mes"));
    EXPECT_EQ(ReadMesEntry(conf("description.mes"), 980, false), "Short Sword");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Done.");
    EXPECT_FALSE(std::filesystem::exists(g.root / "EXTRACTED_MES"));
    EXPECT_FALSE(std::filesystem::exists(g.root / kExtractShellScript));
}

} // namespace
