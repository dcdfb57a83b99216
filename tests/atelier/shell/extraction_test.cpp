// The extraction of the game's message files: output handed on as whole lines, the files
// brought into "Conf\", and nothing left behind in the game folder.
#include "ShellFixture.h"
#include "atelier/shell/core/Extraction.h"
#include "tests/support/StubRunner.h"

using namespace atelier;
using shelltest::ProjectTest;

namespace {

TEST(LineSplitter, HandsOnWholeLinesAcrossChunks)
{
    std::vector<std::string> lines;
    LineSplitter s([&](const std::string& l) { lines.push_back(l); });
    s.feed("Extracted one");
    s.feed(".mes\r\nExtracted two.mes\r");
    s.feed("\n\nDone.");
    EXPECT_EQ(lines, (std::vector<std::string>{"Extracted one.mes", "Extracted two.mes", ""}));
    s.finish();
    EXPECT_EQ(lines.back(), "Done.");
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
