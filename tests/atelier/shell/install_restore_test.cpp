// Restore: the default limits and byte, the deleted game files and the clean prototypes.

#include <gtest/gtest.h>

#include "atelier/shell/core/Install.h"
#include "tests/support/builders/GameBuilder.h"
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
        RestoreRefusal{"ConfiguredWorldEditorMissing",
                       [](const testsupport::GameFolder& g) {
                           atelier::WorldEditorPath = (g.root / "Tools" / "WorldEd.exe").string();
                       },
                       "The world editor named in the settings was not found"},
        // No install has kept a copy of the game's own files: Restore would delete them for good.
        RestoreRefusal{"GameFilesWithoutACopy", [](const testsupport::GameFolder&) {},
                       "data\\mes\\gamedesc.mes"}),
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

// A file Restore deletes anyway may be read-only: it is deleted, and the clean copy of its name
// takes its place.
TEST_F(RestoreContent, AReadOnlyFileItDeletesAnywayDoesNotStopIt)
{
    ASSERT_TRUE(atelier::InstallProject().succeeded());
    const fs::path installed = gamePath("data/proto/006199 - Sword.pro");
    const fs::path cleanPlace = gamePath("data/proto/006000 - Clean.pro");
    testsupport::writeFile(cleanPlace, "edited");
    for (const fs::path& f : {installed, cleanPlace}) markReadOnly(f);
    auto result = atelier::RestoreGame();
    ASSERT_TRUE(result.succeeded()) << result.refusal;
    EXPECT_FALSE(fs::exists(installed));
    EXPECT_EQ(read(cleanPlace), read(project / "Conf/CleanBackup/006000 - Clean.pro"));
}

// A game that ships loose files of its own in the folders Restore empties, none of them in
// "Conf\CleanBackup" (a game set up through the settings, not the start command).
class GameWithLooseFiles : public InstallWorld {
protected:
    void SetUp() override
    {
        InstallWorld::SetUp();
        testsupport::writePrototype(gamePath("data/proto/006020 - Marsh Spear.pro"), 6000);
        testsupport::writeFile(gamePath("data/mes/game.mes"), "{1}{the game's own}\r\n");
        testsupport::writeFile(gamePath("data/mes/gamedesc.mes"), "{1}{the game's descriptions}\r\n");
        testsupport::writeFile(gamePath("data/art/item/shield_inv.art"), "GAME ART");
        testsupport::writeFile(gamePath("modules/Vorlane.PATCH6"), "another mod's module");
    }
    // The game's data and modules, which install and Restore change.
    std::map<std::string, std::string> gameFiles() const
    {
        std::map<std::string, std::string> out;
        for (auto& [name, bytes] : snapshot(game.root))
            if (name.starts_with("data/") || name.starts_with("modules/")) out[name] = bytes;
        return out;
    }
};

TEST_F(GameWithLooseFiles, RestorePutsBackTheFilesTheFirstInstallFound)
{
    auto shipped = gameFiles();
    ASSERT_TRUE(atelier::InstallProject().succeeded());
    EXPECT_NE(gameFiles(), shipped);
    // The second install keeps the first copy: the files it finds now are the project's.
    ASSERT_TRUE(atelier::InstallProject().succeeded());
    ASSERT_TRUE(atelier::RestoreGame().succeeded());
    // The game's own files, and the clean prototype Restore always copies.
    shipped["data/proto/006000 - Clean.pro"] = read(project / "Conf/CleanBackup/006000 - Clean.pro");
    EXPECT_EQ(gameFiles(), shipped);
    // A second Restore finds the game as it was and gives it back again.
    ASSERT_TRUE(atelier::RestoreGame().succeeded());
    EXPECT_EQ(gameFiles(), shipped);
    // Installing again after a Restore keeps the game as it is then.
    testsupport::writeFile(gamePath("data/mes/patch.mes"), "{1}{added by the modder}\r\n");
    shipped["data/mes/patch.mes"] = "{1}{added by the modder}\r\n";
    ASSERT_TRUE(atelier::InstallProject().succeeded());
    ASSERT_TRUE(atelier::RestoreGame().succeeded());
    EXPECT_EQ(gameFiles(), shipped);
}

TEST_F(GameWithLooseFiles, RestoreRefusesToDeleteGameFilesItHasNoCopyOf)
{
    // A game prototype "Conf\CleanBackup" holds is put back from there.
    testsupport::writePrototype(project / "Conf/CleanBackup/006020 - Marsh Spear.pro", 6000);
    const auto before = snapshot(game.root);
    auto result = atelier::RestoreGame();
    ASSERT_EQ(result.status, OperationStatus::Refused);
    for (const char* named : {"data\\mes\\game.mes", "data\\mes\\gamedesc.mes", "data\\art\\item\\shield_inv.art",
                              "modules\\Vorlane.PATCH6"})
        EXPECT_NE(result.refusal.find(named), std::string::npos) << named << "\n" << result.refusal;
    EXPECT_EQ(result.refusal.find("Marsh Spear"), std::string::npos) << result.refusal;
    EXPECT_EQ(snapshot(game.root), before);
}

TEST_F(GameWithLooseFiles, AnInstallThatCannotKeepTheGamesFilesChangesNothing)
{
    testsupport::writeFile(project / "Conf/GameBackup", "a file where the copies go");
    const auto before = snapshot(game.root);
    auto result = atelier::InstallProject();
    ASSERT_EQ(result.status, OperationStatus::Refused);
    EXPECT_NE(result.refusal.find("could not be kept for Restore"), std::string::npos) << result.refusal;
    EXPECT_EQ(snapshot(game.root), before);
    EXPECT_FALSE(fs::exists(project / "Pack/Current/Vorlane.PATCH6"));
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
