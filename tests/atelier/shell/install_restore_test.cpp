// Restore: the default limits and byte, the deleted game files and the clean prototypes.

#include <gtest/gtest.h>

#include "atelier/shell/core/Install.h"
#include "tests/atelier/shell/install_fixture.h"
#include "tests/support/Unprivileged.h"

namespace {

using namespace installtest;
using atelier::OperationStatus;

class RestoreContent : public InstallWorld {};

struct Written {
    std::uint32_t offset;
    std::uint32_t value;
    int width;
};

std::uint32_t valueAt(const platform::Bytes& b, const Written& w)
{
    return w.width == 1 ? b[w.offset] : platform::getU32(b, w.offset, "word");
}

TEST_F(RestoreContent, WritesTheDefaultsAndTheByte)
{
    ASSERT_TRUE(atelier::InstallProject().succeeded());
    ASSERT_TRUE(atelier::RestoreGame().succeeded());
    auto exe = platform::readFile(game.exe);
    auto editor = platform::readFile(game.worldEditor);
    const Written gameRows[] = {{0x1B3860, 6179, 4}, {0x1B3868, 8293, 4}, {0x1B3880, 14130, 4},
                                {0x1B3870, 10145, 4}, {0x68660, 0x81, 1}};
    const Written editorRows[] = {{0x17819C, 6179, 4}, {0x1781BC, 14130, 4}, {0x1781A4, 8293, 4},
                                  {0x1781AC, 10145, 4}, {0x1DF00, 0x81, 1}};
    for (const auto& w : gameRows) EXPECT_EQ(valueAt(exe, w), w.value) << std::hex << w.offset;
    for (const auto& w : editorRows) EXPECT_EQ(valueAt(editor, w), w.value) << std::hex << w.offset;
    // The effect counts written by install stay.
    EXPECT_EQ(platform::getU32(exe, 0xE9A10, "effects"), 2000u);
    EXPECT_TRUE(log.has(" - Vorlane Content Restored..."));
}

TEST_F(RestoreContent, DeletesTheInstalledKindsAndCopiesTheCleanPrototypes)
{
    ASSERT_TRUE(atelier::InstallProject().succeeded());
    // Files install never wrote are deleted too when they match; others stay.
    for (const char* f : {"data/mes/game.mes", "data/rules/other.mes", "data/oemes/x.mes", "data/portrait/p.bmp"})
        testsupport::writeFile(gamePath(f), "game file");
    for (const char* f : {"data/mes/readme.txt", "data/proto/notes.txt", "modules/Vorlane.PATCH5", "data/sound/a.mes"})
        testsupport::writeFile(gamePath(f), "kept");

    ASSERT_TRUE(atelier::RestoreGame().succeeded());
    for (const char* folder : {"data/rules", "data/mes", "data/oemes", "data/art/item", "data/art/interface",
                               "data/portrait"}) {
        for (const char* mask : {"*.mes", "*.art", "*.bmp"})
            EXPECT_TRUE(platform::listFolder(gamePath(folder), mask).empty()) << folder << " " << mask;
    }
    EXPECT_TRUE(platform::listFolder(gamePath("data/scr"), "*.scr").empty());
    EXPECT_TRUE(platform::listFolder(gamePath("data/dlg"), "*.dlg").empty());
    EXPECT_FALSE(fs::exists(gamePath("modules/Vorlane.PATCH6")));
    for (const char* f : {"data/mes/readme.txt", "data/proto/notes.txt", "modules/Vorlane.PATCH5", "data/sound/a.mes"})
        EXPECT_EQ(read(gamePath(f)), "kept") << f;
    // Only the clean prototypes remain in data\proto.
    auto protos = platform::listFolder(gamePath("data/proto"), "*.pro");
    ASSERT_EQ(protos.size(), 1u);
    EXPECT_EQ(read(protos[0]), read(project / "Conf/CleanBackup/006000 - Clean.pro"));
}

// Refusals change nothing in the game and are logged.
struct RestoreRefusal {
    const char* name;
    std::function<void(const testsupport::GameFolder&)> prepare;
    const char* says;
};

class RestoreRefused : public InstallWorld, public ::testing::WithParamInterface<RestoreRefusal> {};

TEST_P(RestoreRefused, WithoutTouchingTheGame)
{
    testsupport::writeFile(gamePath("data/mes/gamedesc.mes"), "installed");
    testsupport::writeFile(gamePath("modules/Vorlane.PATCH6"), "installed module");
    GetParam().prepare(game);
    auto before = snapshot(game.root);
    auto result = atelier::RestoreGame();
    EXPECT_EQ(result.status, OperationStatus::Refused);
    EXPECT_NE(result.refusal.find(GetParam().says), std::string::npos) << result.refusal;
    EXPECT_EQ(snapshot(game.root), before);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(" - Vorlane Content Restore Refused: "), std::string::npos) << log.lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreRefused,
    ::testing::Values(
        RestoreRefusal{"AnotherBuild",
                       [](const testsupport::GameFolder& g) {
                           testsupport::writeFile(g.exe, testsupport::makeGameExecutable(testsupport::kGameExeSize, 7000));
                       },
                       "not Vorlane 1074"},
        RestoreRefusal{"ReadOnlyGameExecutable", [](const testsupport::GameFolder& g) { markReadOnly(g.exe); },
                       "read-only"},
        RestoreRefusal{"ReadOnlyWorldEditor", [](const testsupport::GameFolder& g) { markReadOnly(g.worldEditor); },
                       "The world editor cannot be written"},
        RestoreRefusal{"WorldEditorTooSmall",
                       [](const testsupport::GameFolder& g) {
                           testsupport::writeFile(g.worldEditor, std::string(0x1DF00, '\0'));
                       },
                       "The world editor is too small"},
        RestoreRefusal{"ReadOnlyCleanPrototypePlace",
                       [](const testsupport::GameFolder& g) {
                           testsupport::writeFile(g.root / "data/proto/006000 - Clean.pro", "edited");
                           markReadOnly(g.root / "data/proto/006000 - Clean.pro");
                       },
                       "006000 - Clean.pro is read-only"}),
    [](const auto& info) { return std::string(info.param.name); });

class RestoreWithoutEditor : public InstallWorld {
protected:
    RestoreWithoutEditor() : InstallWorld(testsupport::GameFolderOptions{.worldEditor = false}) {}
};

TEST_F(RestoreWithoutEditor, PatchesOnlyTheGame)
{
    ASSERT_TRUE(atelier::RestoreGame().succeeded());
    EXPECT_EQ(wordAt(game.exe, 0x1B3860), 6179u);
    EXPECT_EQ(platform::readFile(game.exe)[0x68660], 0x81);
}

TEST_F(RestoreContent, ReadOnlyGameFolderIsRefusedAndTheExecutableUnchanged)
{
    testsupport::writeFile(gamePath("data/mes/gamedesc.mes"), "installed");
    auto exeBefore = read(game.exe);
    // A game installed by someone else: neither its folders nor its executable may be written.
    testsupport::runUnprivileged({tmp.path()}, [&] {
        fs::permissions(game.exe, fs::perms::owner_read, fs::perm_options::replace);
        for (const char* f : {"", "data/mes"})
            fs::permissions(gamePath(f), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
        auto result = atelier::RestoreGame();
        for (const char* f : {"", "data/mes"})
            fs::permissions(gamePath(f), fs::perms::owner_all, fs::perm_options::replace);
        fs::permissions(game.exe, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
        EXPECT_EQ(result.status, OperationStatus::Refused);
    });
    EXPECT_TRUE(read(game.exe) == exeBefore) << "the executable was changed";
    EXPECT_EQ(read(gamePath("data/mes/gamedesc.mes")), "installed");
}

} // namespace
