// Install into a synthetic game folder: where every file goes, the packer run, the generated
// background list, the patch values, and the checks and failures that keep the game intact.

#include <gtest/gtest.h>

#include "atelier/shell/core/Config.h"
#include "atelier/shell/core/Install.h"
#include "atelier/shell/core/InstallBackgrounds.h"
#include "atelier/shell/core/InstallPatch.h"
#include "atelier/shell/core/Package.h"
#include "atelier/shell/core/Packer.h"
#include "tests/atelier/shell/install_fixture.h"
#include "tests/support/Unprivileged.h"

namespace {

using namespace installtest;
using atelier::OperationStatus;

// Runs whole installs against a made-up project and game folder with a stub in place of the
// packer, then compares files, patched words, log lines and the returned result. The order the
// tests hold install to is check, pack, then copy and patch, so a refusal in the first two stages
// has to leave the game as it was. Changes that must fall between check and copy are made inside
// the stub's onRun callback. The paths of the game and the world editor are global settings, which
// some tests change to steer an install.
class InstallIntoGame : public InstallWorld {};

TEST_F(InstallIntoGame, WritesEveryFileWhereItBelongs)
{
    auto result = atelier::InstallProject();
    ASSERT_EQ(result.status, OperationStatus::Done) << result.refusal;
    EXPECT_TRUE(result.succeeded()) << (result.problems.empty() ? "" : result.problems.front());

    struct Copied {
        const char* from;  // below the project folder
        const char* to;    // below the game folder
    };
    // Most files keep their name and just change folder. "backgrnd2.mes" is the exception: the
    // generated list takes the place of the game's "backgrnd.mes", while the project's own
    // "backgrnd.mes" is not copied.
    const Copied copies[] = {
        {"Conf/gamedesc.mes", "data/mes/gamedesc.mes"},
        {"Conf/gameitemeffect.mes", "data/mes/gameitemeffect.mes"},
        {"Conf/gameoname.mes", "data/oemes/gameoname.mes"},
        {"Conf/InvenSource.mes", "data/rules/InvenSource.mes"},
        {"Conf/schematic.mes", "data/rules/schematic.mes"},
        {"Conf/schematic_text.mes", "data/mes/schematic_text.mes"},
        {"Conf/interface.mes", "data/art/interface/interface.mes"},
        {"Conf/item_inven.mes", "data/art/item/item_inven.mes"},
        {"Conf/item_ground.mes", "data/art/item/item_ground.mes"},
        {"Conf/item_paper.mes", "data/art/item/item_paper.mes"},
        {"Conf/gameback.mes", "data/mes/gameback.mes"},
        {"Conf/backgrnd2.mes", "data/rules/backgrnd.mes"},
        {"Conf/effect.mes", "data/rules/effect.mes"},
        {"Weapons/006199 - Sword.pro", "data/proto/006199 - Sword.pro"},
        {"Armors/008313 - Mail.pro", "data/proto/008313 - Mail.pro"},
        {"Items/010165 - Food.pro", "data/proto/010165 - Food.pro"},
        {"Schematics/014150 - Written.pro", "data/proto/014150 - Written.pro"},
        {"EditedGameProtos/006001 - Axe.pro", "data/proto/006001 - Axe.pro"},
        {"Pack/Current/art/item/sword_inv.art", "data/art/item/sword_inv.art"},
        {"Pack/Current/art/interface/sword_paper.art", "data/art/interface/sword_paper.art"},
        {"Scr/00001Sword.scr", "data/scr/00001Sword.scr"},
        {"Dlg/00001Smith.dlg", "data/dlg/00001Smith.dlg"},
        {"Portraits/hero.bmp", "data/portrait/hero.bmp"},
        {"Portraits/userport.mes", "data/portrait/userport.mes"},
    };
    for (const auto& c : copies) {
        // Stops at the first missing file, so the comparison below reads a file that exists.
        ASSERT_TRUE(fs::exists(gamePath(c.to))) << c.to;
        EXPECT_EQ(read(gamePath(c.to)), read(project / c.from)) << c.to;
    }
    // The project's own lists stay in the project.
    for (const char* kept : {"description.mes", "oname.mes", "item_effect.mes"})
        EXPECT_FALSE(fs::exists(gamePath(std::string("data/mes/") + kept))) << kept;

    // The description files went into the packing folder before the packer ran.
    EXPECT_EQ(read(project / "Pack/Current/mes/gamedesc.mes"), read(project / "Conf/gamedesc.mes"));
    EXPECT_EQ(read(project / "Pack/Current/oemes/gameoname.mes"), read(project / "Conf/gameoname.mes"));

    // One packer run with an argument list in the packing folder; its module is moved to the game.
    ASSERT_EQ(runner.calls().size(), 1u);
    const auto& call = runner.calls().front();
    EXPECT_EQ(call.kind, "run");
    EXPECT_EQ(call.program, project / "Pack/Current/Kegmaker.exe");
    EXPECT_EQ(call.workDir, project / "Pack/Current");
    // The masks reach the packer as they are written, one argument each, with no shell to expand
    // them.
    EXPECT_EQ(call.args, (std::vector<std::string>{"-r", "Vorlane.PATCH6", "*.mes", "*.scr", "*.art", "*.dlg"}));
    std::string module = read(gamePath("modules/Vorlane.PATCH6"));
    // The module names the description file, which shows that it was in the packing folder when
    // the packer ran.
    EXPECT_NE(module.find("mes/gamedesc.mes"), std::string::npos);
    EXPECT_NE(module.find("art/item/sword_inv.art"), std::string::npos);
    // The module is moved, not copied, so none stays behind to be taken for the result of a later
    // run.
    EXPECT_FALSE(fs::exists(project / "Pack/Current/Vorlane.PATCH6"));

    // The log names the packer that ran.
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.front().find(" - Packing Vorlane.PATCH6 with Kegmaker.exe of the packing folder"),
              std::string::npos)
        << log.lines.front();
    EXPECT_TRUE(log.has(" - Vorlane Content Updated..."));
}

TEST_F(InstallIntoGame, ReplacesOlderFilesAndModule)
{
    testsupport::writeFile(gamePath("data/rules/effect.mes"), "old effects");
    testsupport::writeFile(gamePath("modules/Vorlane.PATCH6"), "old module");
    // The old files differ from the new ones in content, so an install that skipped existing files
    // would fail the comparisons below.
    ASSERT_TRUE(atelier::InstallProject().succeeded());
    EXPECT_EQ(read(gamePath("data/rules/effect.mes")), read(project / "Conf/effect.mes"));
    EXPECT_NE(read(gamePath("modules/Vorlane.PATCH6")), "old module");
}

// Install and restore write these words; a table of (offset, value) per executable.
struct PatchRow {
    std::uint32_t offset;
    std::uint32_t value;
};

// The first four words are limits, which a restore sets back to 6179, 14130, 8293 and 10145;
// install raises them by 201, 801, 501 and 201. The seven words of 2000 have no counterpart in the
// restore list.
const PatchRow kGameInstall[] = {
    {0x1B3860, 6380}, {0x1B3880, 14931}, {0x1B3868, 8794}, {0x1B3870, 10346},
    {0xE9A10, 2000},  {0xE9A1C, 2000},   {0xE9A2D, 2000},  {0xE9A3E, 2000},
    {0xE9A4F, 2000},  {0xE9A60, 2000},   {0xE9AAC, 2000},
};
// The same four limits as in the game, with the same spacing: from the first word the others lie
// 32, 8 and 16 bytes further on. The world editor gets no words of 2000.
const PatchRow kEditorInstall[] = {{0x17819C, 6380}, {0x1781BC, 14931}, {0x1781A4, 8794}, {0x1781AC, 10346}};

TEST_F(InstallIntoGame, PatchesTheLimitsAndEffectCounts)
{
    ASSERT_TRUE(atelier::InstallProject().succeeded());
    auto exe = platform::readFile(game.exe);
    auto editor = platform::readFile(game.worldEditor);
    for (const auto& r : kGameInstall)
        EXPECT_EQ(platform::getU32(exe, r.offset, "game"), r.value) << std::hex << r.offset;
    for (const auto& r : kEditorInstall)
        EXPECT_EQ(platform::getU32(editor, r.offset, "editor"), r.value) << std::hex << r.offset;
    // Nothing else changed: the build word and the restore byte are left alone.
    EXPECT_EQ(platform::getU32(exe, testsupport::kBuildWordOffset, "build"), testsupport::kSupportedBuild);
    // A restore writes 0x81 at this offset and at the editor's below, so a zero shows that install
    // used its own list.
    EXPECT_EQ(exe[0x68660], 0);
    EXPECT_EQ(editor[0x1DF00], 0);
    std::size_t changed = 0;
    for (std::uint8_t b : exe) changed += b != 0;
    // "MZ", the build word and the eleven patched words hold every non-zero byte.
    std::size_t expected = 2 + 2;  // "MZ" and 8042 (two non-zero bytes)
    // Counts the non-zero bytes each value has in the file. 2000 is 0x07D0 and has two, as do the
    // four limits, so eleven words give 22 and the total expected is 26. A stray write of a
    // non-zero value anywhere else would raise the count.
    for (const auto& r : kGameInstall) for (int k = 0; k < 4; ++k) expected += ((r.value >> (8 * k)) & 0xFF) != 0;
    EXPECT_EQ(changed, expected);
}

TEST(InstallTables, PatchListsFollowTheTable)
{
    // Compares the lists by position, so the order of the patches is fixed too. byteAt is the
    // index of the one patch that is a single byte wide; the default of -1 matches no index, so
    // all patches must then be four bytes wide.
    auto check = [](const std::vector<atelier::ExePatch>& got, std::initializer_list<PatchRow> want, int byteAt = -1) {
        ASSERT_EQ(got.size(), want.size());
        std::size_t i = 0;
        for (const auto& w : want) {
            EXPECT_EQ(got[i].offset, w.offset) << i;
            EXPECT_EQ(got[i].value, w.value) << i;
            EXPECT_EQ(got[i].width, static_cast<int>(i) == byteAt ? 1 : 4) << i;
            ++i;
        }
    };
    check(atelier::gameInstallPatches(),
          {{0x1B3860, 6380}, {0x1B3880, 14931}, {0x1B3868, 8794}, {0x1B3870, 10346}, {0xE9A10, 2000},
           {0xE9A1C, 2000}, {0xE9A2D, 2000}, {0xE9A3E, 2000}, {0xE9A4F, 2000}, {0xE9A60, 2000}, {0xE9AAC, 2000}});
    check(atelier::editorInstallPatches(), {{0x17819C, 6380}, {0x1781BC, 14931}, {0x1781A4, 8794}, {0x1781AC, 10346}});
    // Index 4 is the fifth patch, the 0x81 that replaces one byte; writing it four bytes wide
    // would also clear the three bytes after it.
    check(atelier::gameRestorePatches(),
          {{0x1B3860, 6179}, {0x1B3868, 8293}, {0x1B3880, 14130}, {0x1B3870, 10145}, {0x68660, 0x81}}, 4);
    check(atelier::editorRestorePatches(),
          {{0x17819C, 6179}, {0x1781BC, 14130}, {0x1781A4, 8293}, {0x1781AC, 10145}, {0x1DF00, 0x81}}, 4);
}

TEST_F(InstallIntoGame, CreatesEveryDataFolderFirst)
{
    // With both folders gone, a copy or the move of the module would fail unless install creates
    // the target folders itself.
    fs::remove_all(gamePath("data"));
    fs::remove_all(gamePath("modules"));
    ASSERT_TRUE(atelier::InstallProject().succeeded());
    for (const char* f : {"data/proto/006199 - Sword.pro", "data/art/item/sword_inv.art",
                          "data/art/interface/interface.mes", "data/rules/backgrnd.mes", "data/portrait/hero.bmp",
                          "modules/Vorlane.PATCH6"})
        EXPECT_TRUE(fs::exists(gamePath(f))) << f;
}

// Refusals write nothing: not the game folder, not the project, and no packer runs. The
// refusal is logged.
struct Refusal {
    const char* name;
    // Brings about the one condition that the case is named after, in the otherwise complete
    // project and game.
    std::function<void(testsupport::StubRunner&, const fs::path& project, const testsupport::GameFolder&)> prepare;
    // Part of the message, expected both in the returned refusal and in the log line.
    const char* says;
};

class InstallRefusal : public InstallWorld, public ::testing::WithParamInterface<Refusal> {};

TEST_P(InstallRefusal, LeavesEverythingAsItWas)
{
    // Has to run before the snapshots, so that its own changes count as the state to be kept.
    GetParam().prepare(runner, project, game);
    auto gameBefore = snapshot(game.root);
    auto projectBefore = snapshot(project);
    auto result = atelier::InstallProject();
    EXPECT_EQ(result.status, OperationStatus::Refused);
    EXPECT_NE(result.refusal.find(GetParam().says), std::string::npos) << result.refusal;
    EXPECT_EQ(snapshot(game.root), gameBefore);
    // The project is compared too: a refused install may not even rebuild "backgrnd2.mes" or fill
    // the packing folder.
    EXPECT_EQ(snapshot(project), projectBefore);
    EXPECT_TRUE(runner.calls().empty());
    // Exactly one line is expected, so a refusal at this stage must come before the line that
    // announces the packing.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(" - Vorlane Content Update Refused: "), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(GetParam().says), std::string::npos) << log.lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstallRefusal,
    ::testing::Values(
        Refusal{"OtherBuild",
                [](testsupport::StubRunner&, const fs::path&, const testsupport::GameFolder& g) {
                    // The size is right and just the build word is off by one from the supported
                    // 8042, so the refusal can come from nothing but the word.
                    testsupport::writeFile(g.exe, testsupport::makeGameExecutable(testsupport::kGameExeSize, 8041));
                },
                "not Vorlane 1074"},
        Refusal{"ExeTooSmallForPatchPoints",
                [](testsupport::StubRunner&, const fs::path&, const testsupport::GameFolder& g) {
                    // The file ends right where the word at 0x1B3870 would begin. The furthest
                    // word, at 0x1B3880, needs 0x1B3884 bytes.
                    testsupport::writeFile(g.exe, testsupport::makeGameExecutable(0x1B3870));
                },
                "too small"},
        Refusal{"MissingGame",
                [](testsupport::StubRunner&, const fs::path&, const testsupport::GameFolder& g) {
                    // Just the setting points elsewhere; the game folder stays complete, so the
                    // snapshot still has something to compare.
                    atelier::GameExePath = (g.root / "Elsewhere" / "Vorlane.exe").string();
                },
                "not found"},
        Refusal{"NoGameConfigured",
                [](testsupport::StubRunner&, const fs::path&, const testsupport::GameFolder&) { atelier::GameExePath = "NONE"; },
                "not found"},
        Refusal{"MissingPackingFolder",
                [](testsupport::StubRunner&, const fs::path& p, const testsupport::GameFolder&) {
                    fs::remove_all(p / "Pack/Current");
                },
                "packing folder"},
        // Without "Kegmaker.exe" the Atelier's own packer runs; here the project lacks it too.
        Refusal{"NoPackerAtAll",
                [](testsupport::StubRunner&, const fs::path& p, const testsupport::GameFolder&) {
                    fs::remove(p / "Pack/Current/Kegmaker.exe");
                },
                "datpack"},
        Refusal{"PackerCannotStart",
                [](testsupport::StubRunner& r, const fs::path&, const testsupport::GameFolder&) { r.failToStart(true); },
                "The packer cannot be started"},
        Refusal{"ReadOnlyGameExecutable",
                [](testsupport::StubRunner&, const fs::path&, const testsupport::GameFolder& g) { markReadOnly(g.exe); },
                "read-only"},
        Refusal{"ReadOnlyWorldEditor",
                [](testsupport::StubRunner&, const fs::path&, const testsupport::GameFolder& g) {
                    markReadOnly(g.worldEditor);
                },
                "The world editor cannot be written"},
        Refusal{"WorldEditorTooSmall",
                [](testsupport::StubRunner&, const fs::path&, const testsupport::GameFolder& g) {
                    // The words at 0x17819C, 0x1781A4 and 0x1781AC just fit, the last one ending
                    // exactly at 0x1781B0. The one at 0x1781BC does not, so the check has to look
                    // at the furthest patch and not at the first.
                    testsupport::writeFile(g.worldEditor, std::string(0x1781B0, '\0'));
                },
                "The world editor is too small"},
        Refusal{"MissingWorkingFile",
                [](testsupport::StubRunner&, const fs::path& p, const testsupport::GameFolder&) {
                    // One missing list is enough to refuse the whole install; found later, during
                    // the copying, it would leave the game half updated.
                    fs::remove(p / "Conf/schematic_text.mes");
                },
                "schematic_text.mes"},
        Refusal{"FolderWhereAFileGoes",
                [](testsupport::StubRunner&, const fs::path&, const testsupport::GameFolder& g) {
                    // A folder with the name of a target file cannot be replaced by a copy, so it
                    // has to be found before the copying starts.
                    fs::create_directories(g.root / "data/rules/effect.mes");
                },
                "effect.mes is not a file"},
        Refusal{"ReadOnlyFileToReplace",
                [](testsupport::StubRunner&, const fs::path&, const testsupport::GameFolder& g) {
                    // The file has to exist before it is marked read-only, since the case is about
                    // replacing a file that is already there.
                    testsupport::writeFile(g.root / "data/scr/00001Sword.scr", "old");
                    markReadOnly(g.root / "data/scr/00001Sword.scr");
                },
                "00001Sword.scr is read-only"},
        Refusal{"ReadOnlyModule",
                [](testsupport::StubRunner&, const fs::path&, const testsupport::GameFolder& g) {
                    testsupport::writeFile(g.root / "modules/Vorlane.PATCH6", "old");
                    markReadOnly(g.root / "modules/Vorlane.PATCH6");
                },
                "Vorlane.PATCH6 is read-only"},
        Refusal{"MissingBackgroundList",
                [](testsupport::StubRunner&, const fs::path& p, const testsupport::GameFolder&) {
                    fs::remove(p / "Conf/backgrnd.mes");
                },
                "backgrnd.mes"},
        Refusal{"MissingBaseBackgroundList",
                [](testsupport::StubRunner&, const fs::path& p, const testsupport::GameFolder&) {
                    fs::remove(p / "Conf/backgrnd_tmp.mes");
                },
                "backgrnd_tmp.mes"},
        // A world editor the settings name but that is not there is not silently left unpatched.
        Refusal{"ConfiguredWorldEditorMissing",
                [](testsupport::StubRunner&, const fs::path&, const testsupport::GameFolder& g) {
                    atelier::WorldEditorPath = (g.root / "Tools" / "WorldEd.exe").string();
                },
                "The world editor named in the settings was not found"},
        // A packer that is there but is no program would fail only after the question.
        Refusal{"PackerIsNoProgram",
                [](testsupport::StubRunner&, const fs::path& p, const testsupport::GameFolder&) {
                    testsupport::writeFile(p / "Pack/Current/Kegmaker.exe", "a text file, not a program");
                },
                "not a Windows program"},
        // Names the game's code page cannot hold: in the module and among the copied files.
        Refusal{"PackedNameOutsideTheCodePage",
                [](testsupport::StubRunner&, const fs::path& p, const testsupport::GameFolder&) {
                    testsupport::writeFile(p / "Pack/Current/art/item/\u043c\u0435\u0447_inv.art", "ART");
                },
                "\u043c\u0435\u0447_inv.art"},
        Refusal{"CopiedNameOutsideTheCodePage",
                [](testsupport::StubRunner&, const fs::path& p, const testsupport::GameFolder&) {
                    testsupport::writeFile(p / "Scr/\u0434\u043e\u043c.scr", "SCR");
                },
                "has no \"\u0434\""}),
    [](const auto& info) { return std::string(info.param.name); });

class InstallWithoutEditor : public InstallWorld {
protected:
    // The game folder is built without a world editor, which is allowed, unlike an editor that the
    // settings name but that cannot be found.
    InstallWithoutEditor() : InstallWorld(testsupport::GameFolderOptions{.worldEditor = false}) {}
};

TEST_F(InstallWithoutEditor, PatchesOnlyTheGame)
{
    ASSERT_TRUE(atelier::InstallProject().succeeded());
    EXPECT_EQ(wordAt(game.exe, 0x1B3860), 6380u);
    // Patching must not create the missing editor.
    EXPECT_FALSE(fs::exists(game.root / "WorldEd.exe"));
}

TEST_F(InstallIntoGame, AFileGoneWhileThePackerRunsIsCountedAndNoSuccessReported)
{
    // Keeps the usual stub behaviour, so the replacement callback can do its own step and still
    // write a module.
    auto packer = testsupport::stubPacker();
    runner.onRun([&](const testsupport::RunCall& call) {
        // At this point the checks have passed and the copying has not begun, so the loss shows up
        // as a failed copy and not as a refusal.
        fs::remove(project / "Scr/00001Sword.scr");  // the user deletes it meanwhile
        return packer(call);
    });
    auto result = atelier::InstallProject();
    // Done tells that the install ran through, not that it worked: the missing script is listed as
    // a problem and the other files are still copied.
    EXPECT_EQ(result.status, OperationStatus::Done);
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_NE(result.problems[0].find("00001Sword.scr"), std::string::npos) << result.problems[0];
    EXPECT_EQ(read(gamePath("data/rules/schematic.mes")), read(project / "Conf/schematic.mes"));
    EXPECT_FALSE(log.has(" - Vorlane Content Updated..."));
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find("Failed (1 problems)"), std::string::npos) << log.lines.back();
}

// Every line of the configuration is read by one rule: blanks after the world editor's path (as
// a text editor leaves them) do not leave it unpatched.
TEST_F(InstallIntoGame, AWorldEditorLineWithTrailingBlanksIsPatched)
{
    testsupport::writeFile(project / "Conf/Config.conf",
                           game.exe.string() + "\r\n" + game.worldEditor.string() + "  \r\n");
    // Install takes its paths from the global settings, so the rewritten file has no effect until
    // it is read again.
    atelier::ReadMainConfig();
    ASSERT_TRUE(atelier::InstallProject().succeeded());
    EXPECT_EQ(wordAt(game.exe, 0x1B3860), 6380u);
    EXPECT_EQ(wordAt(game.worldEditor, 0x17819C), 6380u);
}

// A disk too full for what install writes is refused before anything is written, naming the
// folders on it; the free space is asked of a stand-in, not of the machine's disk.
TEST_F(InstallIntoGame, ADiskTooFullIsRefusedNamingItsFolders)
{
    const std::string gameRoot = game.root.string(), projectRoot = project.string();
    struct Case {
        const char* name;
        std::uintmax_t gameFree, projectFree;
        bool oneDisk;
        // 1000 bytes are too few for either folder, while 1 << 40 bytes are ample. In the last
        // case both folders share one disk, so both have to be named.
        std::vector<std::string> named;
    } cases[] = {
        {"game disk", 1000, std::uintmax_t(1) << 40, false, {gameRoot}},
        {"project disk", std::uintmax_t(1) << 40, 1000, false, {projectRoot}},
        {"one disk for both", 1000, 1000, true, {gameRoot, projectRoot}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Answers with a name for the disk and its free bytes; folders given the same name count
        // as being on one disk. The callback refers to the current case, so it is valid for this
        // pass alone, and a new one is set before the next install.
        atelier::setFreeSpaceQuery([&](const fs::path& folder) -> std::optional<atelier::DiskRoom> {
            const bool inGame = folder.string().starts_with(gameRoot);
            if (c.oneDisk) return atelier::DiskRoom{"disk", c.gameFree};
            return inGame ? atelier::DiskRoom{"game", c.gameFree} : atelier::DiskRoom{"project", c.projectFree};
        });
        const auto gameBefore = snapshot(game.root);
        const auto projectBefore = snapshot(project);
        auto result = atelier::InstallProject();
        ASSERT_EQ(result.status, OperationStatus::Refused);
        EXPECT_NE(result.refusal.find("not enough free space"), std::string::npos) << result.refusal;
        // The line break is part of the text searched for, so a longer path that merely starts
        // with this folder does not count as naming it.
        for (const std::string& folder : c.named)
            EXPECT_NE(result.refusal.find(folder + "\n"), std::string::npos) << folder << "\n" << result.refusal;
        if (c.named.size() == 1) {
            // The folder on the disk with enough room must not be named, or the user would clear
            // space in the wrong place.
            EXPECT_EQ(result.refusal.find((c.named[0] == gameRoot ? projectRoot : gameRoot) + "\n"), std::string::npos);
        }
        EXPECT_EQ(snapshot(game.root), gameBefore);
        EXPECT_EQ(snapshot(project), projectBefore);
        EXPECT_TRUE(runner.calls().empty());
    }
    // With room on both the same install goes ahead.
    atelier::setFreeSpaceQuery([](const fs::path&) { return std::optional<atelier::DiskRoom>({"disk", std::uintmax_t(1) << 40}); });
    EXPECT_TRUE(atelier::InstallProject().succeeded());
}

// Every file takes whole blocks of its disk: the many small files install writes (and the copy
// of the game's own files) need far more room than their bytes add up to, and a disk that has
// room only for the bytes is refused before anything is written.
TEST_F(InstallIntoGame, AFileTakesWholeBlocksOfTheDisk)
{
    // Each block is 4 MiB, so the disk offered below holds eight of them, or 32 MiB. Install
    // copies more than twenty files, which at one block each already need over 80 MiB.
    constexpr std::uintmax_t kBlock = std::uintmax_t(4) << 20;  // large blocks show it in a small world
    // The amount is captured by value because the query is called after this helper has returned.
    // The third value it reports is the block size.
    auto disk = [](std::uintmax_t available) {
        atelier::setFreeSpaceQuery([available](const fs::path&) {
            return std::optional<atelier::DiskRoom>({"disk", available, kBlock});
        });
    };
    // Room for every byte many times over, not for a block for each file.
    disk(8 * kBlock);
    const auto gameBefore = snapshot(game.root);
    const auto projectBefore = snapshot(project);
    auto result = atelier::InstallProject();
    ASSERT_EQ(result.status, OperationStatus::Refused);
    EXPECT_NE(result.refusal.find("not enough free space"), std::string::npos) << result.refusal;
    EXPECT_EQ(snapshot(game.root), gameBefore);
    EXPECT_EQ(snapshot(project), projectBefore);
    EXPECT_TRUE(runner.calls().empty());
    // With the block size unchanged, a large enough disk lets the same install through, so it was
    // the amount of free space that caused the refusal.
    disk(std::uintmax_t(1) << 50);
    EXPECT_TRUE(atelier::InstallProject().succeeded());
}

// A folder of the packing folder that cannot be read refuses install and the package build, naming
// it, before anything is changed: the check that lists what is packed never escapes to the form.
TEST_F(InstallIntoGame, AnUnreadableFolderToPackRefusesInstallAndPackageNamingIt)
{
    const fs::path locked = project / "Pack/Current/art/locked";
    testsupport::writeFile(locked / "x.art", "art");
    auto exeBefore = read(game.exe);
    // A privileged user may read a folder whatever its permission bits say, so the checks have to
    // run without those rights for the lock to have any effect.
    testsupport::runUnprivileged({tmp.path()}, [&] {
        fs::permissions(locked, fs::perms::none, fs::perm_options::replace);
        std::string install;
        std::string package;
        // A folder that cannot be listed makes the standard directory walk throw. Both checks have
        // to turn that into a text naming the folder, since their callers expect a message and not
        // an exception.
        EXPECT_NO_THROW(install = atelier::CheckInstall());
        EXPECT_NO_THROW(package = atelier::CheckPackage({.name = "MyMod", .descriptionLines = {}, .previewPath = {}}));
        const auto result = atelier::InstallProject();
        // Access is given back before the results are examined, so that the temporary folder can
        // be removed even when an expectation fails.
        fs::permissions(locked, fs::perms::owner_all, fs::perm_options::replace);
        EXPECT_NE(install.find("locked"), std::string::npos) << install;
        EXPECT_NE(package.find("locked"), std::string::npos) << package;
        EXPECT_EQ(result.status, OperationStatus::Refused);
    });
    // Comparing inside EXPECT_TRUE keeps a failure from printing the whole executable.
    EXPECT_TRUE(read(game.exe) == exeBefore) << "the executable was changed";
    EXPECT_FALSE(fs::exists(gamePath("data/rules/effect.mes")));
    EXPECT_FALSE(fs::exists(project / "Pack/Compiled/MyMod"));
}

TEST_F(InstallIntoGame, ReadOnlyGameFolderLeavesTheExecutableWhole)
{
    auto exeBefore = read(game.exe);
    // A game installed by someone else: neither its folders nor its executable may be written.
    testsupport::runUnprivileged({tmp.path()}, [&] {
        // The folders are gathered before any is locked, and the same list serves to unlock them
        // afterwards.
        std::vector<fs::path> folders{game.root};
        for (const auto& e : fs::recursive_directory_iterator(game.root))
            if (e.is_directory()) folders.push_back(e.path());
        fs::permissions(game.exe, fs::perms::owner_read, fs::perm_options::replace);
        for (const auto& f : folders)
            fs::permissions(f, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
        auto result = atelier::InstallProject();
        // The rights are restored before the check of the result, so that later reads and the
        // removal of the folder work.
        for (const auto& f : folders) fs::permissions(f, fs::perms::owner_all, fs::perm_options::replace);
        fs::permissions(game.exe, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
        EXPECT_EQ(result.status, OperationStatus::Refused);
    });
    EXPECT_TRUE(read(game.exe) == exeBefore) << "the executable was changed";
    EXPECT_FALSE(fs::exists(gamePath("data/rules/effect.mes")));
}

// A packer that fails, writes no module or cannot be started refuses the install before the
// game is touched; the refusal names what went wrong and is logged.
struct PackerFault {
    const char* name;
    // Tells the stub how to behave once it runs: which exit code to return and whether to write a
    // module.
    testsupport::StubPackerOptions packer;
    bool failToStart;
    // Each of these texts has to appear, so a refusal can be required to give both the stage and
    // its cause, such as "packing failed" and "exit code 3".
    std::vector<const char*> says;
};

class InstallPackerFault : public InstallWorld, public ::testing::WithParamInterface<PackerFault> {};

TEST_P(InstallPackerFault, LeavesTheGameAsItWas)
{
    // An older module is in place before the snapshot, so the comparison also shows that a failed
    // run neither deletes nor replaces it.
    testsupport::writeFile(gamePath("modules/Vorlane.PATCH6"), "old module");
    runner.onRun(testsupport::stubPacker(GetParam().packer));
    runner.failToStart(GetParam().failToStart);
    auto before = snapshot(game.root);
    auto result = atelier::InstallProject();
    EXPECT_EQ(result.status, OperationStatus::Refused);
    for (const char* text : GetParam().says) EXPECT_NE(result.refusal.find(text), std::string::npos) << result.refusal;
    EXPECT_EQ(snapshot(game.root), before);
    // Whatever the packer wrote before it failed has to be cleared away, or a later run could
    // mistake it for a new module.
    EXPECT_FALSE(fs::exists(project / "Pack/Current/Vorlane.PATCH6"));
    ASSERT_FALSE(log.lines.empty());
    // Looks at the last line, as the packer stage may already have logged a line of its own before
    // the refusal.
    EXPECT_NE(log.lines.back().find(" - Vorlane Content Update Refused: "), std::string::npos) << log.lines.back();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstallPackerFault,
    ::testing::Values(PackerFault{"Fails", {.exitCode = 3}, false, {"exit code 3", "packing failed"}},
                      PackerFault{"WritesNoModule", {.writeModule = false}, false, {"did not write"}},
                      PackerFault{"CannotStart", {}, true, {"The packer cannot be started", "stub: could not start"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstallIntoGame, StaleModuleInThePackingFolderIsNotInstalled)
{
    // The packer reports success here but writes nothing. An install that just looked for the file
    // afterwards would take this old one and put it into the game.
    testsupport::writeFile(project / "Pack/Current/Vorlane.PATCH6", "stale");
    runner.onRun(testsupport::stubPacker({.writeModule = false}));
    auto result = atelier::InstallProject();
    EXPECT_FALSE(result.succeeded());
    EXPECT_FALSE(fs::exists(gamePath("modules/Vorlane.PATCH6")));
}

TEST_F(InstallIntoGame, SecondInstallOrPackageWhileThePackerRunsIsRefused)
{
    atelier::OperationResult nestedInstall, nestedRestore, nestedPackage;
    auto packer = testsupport::stubPacker();
    // The nested calls come from inside the packer run, while the outer install still holds its
    // lock. Each must return Busy at once; waiting for the lock would never end, because the outer
    // call cannot go on until this callback returns.
    runner.onRun([&](const testsupport::RunCall& call) {
        nestedInstall = atelier::InstallProject();
        nestedRestore = atelier::RestoreGame();
        nestedPackage = atelier::CreatePackage({.name = "Other", .descriptionLines = {}, .previewPath = {}});
        return packer(call);
    });
    EXPECT_TRUE(atelier::InstallProject().succeeded());
    EXPECT_EQ(nestedInstall.status, OperationStatus::Busy);
    EXPECT_EQ(nestedRestore.status, OperationStatus::Busy);
    EXPECT_EQ(nestedPackage.status, OperationStatus::Busy);
    // The refused package build must not leave so much as its folder behind.
    EXPECT_FALSE(fs::exists(project / "Pack/Compiled/Other"));
    EXPECT_EQ(runner.calls().size(), 1u);
    // The lock is released afterwards.
    EXPECT_TRUE(atelier::InstallProject().succeeded());
}

TEST_F(InstallIntoGame, SettingsChangedWhileThePackerRunsDoNotSplitTheInstall)
{
    // While the packer runs the user points the settings at another game and world editor.
    auto other = testsupport::makeGameFolder(tmp / "Other Game");
    // Taken before the install, so that any write to the second game would show.
    const std::string otherExe = read(other.exe), otherEditor = read(other.worldEditor);
    auto packer = testsupport::stubPacker();
    runner.onRun([&](const testsupport::RunCall& call) {
        // The settings change after the checks and before the copying. Install therefore has to
        // work with the paths it took at the start; reading them again would check one game and
        // patch another.
        atelier::GameExePath = other.exe.string();
        atelier::WorldEditorPath = other.worldEditor.string();
        return packer(call);
    });
    ASSERT_TRUE(atelier::InstallProject().succeeded());
    EXPECT_EQ(wordAt(game.exe, 0x1B3860), 6380u);
    EXPECT_EQ(wordAt(game.worldEditor, 0x17819C), 6380u);
    EXPECT_TRUE(fs::exists(gamePath("data/rules/effect.mes")));
    EXPECT_EQ(read(other.exe), otherExe);
    EXPECT_EQ(read(other.worldEditor), otherEditor);
    // The copied files have to stay with the first game as well, not just the patches.
    EXPECT_FALSE(fs::exists(other.root / "data/rules/effect.mes"));
}

TEST(InstallPatch, TooSmallFileIsLeftUnchanged)
{
    testsupport::TempDir tmp;
    fs::path file = tmp / "Vorlane.exe";
    testsupport::writeFile(file, std::string(0x100, 'x'));
    // The first patch fits and the second does not: a word at 0xFE ends at 0x102, two bytes past
    // the end of the file of 0x100 bytes. Sizes are checked for the whole list before anything is
    // written, so the first patch is not applied either.
    std::vector<atelier::ExePatch> patches{{0x10, 7, 4}, {0xFE, 1, 4}};
    EXPECT_EQ(atelier::requiredPatchSize(patches), 0x102u);
    EXPECT_FALSE(atelier::fitsPatches(file, patches));
    EXPECT_THROW(atelier::applyPatches(file, patches), platform::FormatError);
    EXPECT_EQ(read(file), std::string(0x100, 'x'));
    // A missing file is a different error from one that is too small, and patching must not create
    // it.
    EXPECT_THROW(atelier::applyPatches(tmp / "missing.exe", patches), platform::IoError);
    EXPECT_FALSE(fs::exists(tmp / "missing.exe"));
}

TEST(InstallPatch, KeepsTheExecutablesPermissions)
{
    testsupport::TempDir tmp;
    fs::path file = tmp / "Vorlane.exe";
    testsupport::writeFile(file, std::string(0x20, '\0'));
    // An unusual set of rights, so that a file written anew with default permissions would be
    // noticed.
    fs::permissions(file, fs::perms::owner_all | fs::perms::group_read, fs::perm_options::replace);
    atelier::applyPatches(file, {{0x4, 0x01020304, 4}, {0x10, 0x81, 1}});
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_all | fs::perms::group_read);
    std::string b = read(file);
    // Words are stored with the lowest byte first, so 0x01020304 is found as 04 03 02 01.
    EXPECT_EQ(b.substr(4, 4), std::string("\x04\x03\x02\x01", 4));
    // A plain char may be signed, in which case 0x81 would read as a negative number and not
    // compare equal.
    EXPECT_EQ(static_cast<unsigned char>(b[0x10]), 0x81);
}

} // namespace
