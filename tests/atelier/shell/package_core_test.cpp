// Mod packages: the folder tree below "Pack\Compiled\", the description, the packer's module,
// every copy, the preview picture, the name check and the refusals.
#include <gtest/gtest.h>

#include "atelier/shell/core/Package.h"
#include "atelier/shell/core/Packer.h"
#include "tests/atelier/shell/install_fixture.h"

namespace {

using namespace installtest;
using atelier::OperationStatus;

class PackageBuild : public InstallWorld {
protected:
    // The values that the tests change as needed. An empty preview path means a package without a
    // picture.
    atelier::PackageRequest request(const std::string& name = "MyMod")
    {
        return {.name = name,
                .descriptionLines = {"MyModName", "", "My Mod Details", "", "-XXX", "-XXX", "-XXX"},
                .previewPath = {}};
    }
    // Looks inside "MyMod", the default name. A test that uses another name has to spell its path
    // out.
    fs::path packagePath(const std::string& rel) const { return project / "Pack/Compiled/MyMod" / rel; }
};

TEST_F(PackageBuild, HoldsTheTreeFilesAndModule)
{
    // Plain text does for a picture, since the build copies the file by its bytes.
    testsupport::writeFile(tmp / "shot.png", "PNG picture");
    auto req = request();
    req.previewPath = (tmp / "shot.png").string();
    auto result = atelier::CreatePackage(req);
    // Both checks are needed: the test of a build that fails half way gets Done as well, together
    // with an entry in `problems`.
    ASSERT_EQ(result.status, OperationStatus::Done) << result.refusal;
    EXPECT_TRUE(result.succeeded()) << (result.problems.empty() ? "" : result.problems.front());

    for (const char* folder : {"content/data/art/item", "content/data/art/interface", "content/data/rules",
                               "content/data/mes", "content/data/proto", "content/data/scr", "content/data/dlg",
                               "content/modules", "content/data/portrait"})
        EXPECT_TRUE(fs::is_directory(packagePath(folder))) << folder;
    // The seven description lines each end in CR LF, the last one and the empty ones included.
    EXPECT_EQ(read(packagePath("MyMod.txt")), "MyModName\r\n\r\nMy Mod Details\r\n\r\n-XXX\r\n-XXX\r\n-XXX\r\n");
    EXPECT_EQ(read(packagePath("MyMod.png")), "PNG picture");

    // `from` is taken below the project folder and `to` below the package's "content" folder.
    struct Copied {
        const char* from;
        const char* to;  // below "content"
    };
    // Several project folders flow into one: weapons, armors, items, schematics and edited game
    // prototypes all land in data/proto. The "Conf" files, by contrast, spread over rules, mes and
    // the two art folders, so each needs its own row. "backgrnd2.mes" is the one file whose name
    // changes on the way.
    const Copied copies[] = {
        {"Weapons/006199 - Sword.pro", "data/proto/006199 - Sword.pro"},
        {"Armors/008313 - Mail.pro", "data/proto/008313 - Mail.pro"},
        {"Items/010165 - Food.pro", "data/proto/010165 - Food.pro"},
        {"Schematics/014150 - Written.pro", "data/proto/014150 - Written.pro"},
        {"EditedGameProtos/006001 - Axe.pro", "data/proto/006001 - Axe.pro"},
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
        {"Pack/Current/art/item/sword_inv.art", "data/art/item/sword_inv.art"},
        {"Pack/Current/art/interface/sword_paper.art", "data/art/interface/sword_paper.art"},
        {"Scr/00001Sword.scr", "data/scr/00001Sword.scr"},
        {"Dlg/00001Smith.dlg", "data/dlg/00001Smith.dlg"},
        {"Portraits/hero.bmp", "data/portrait/hero.bmp"},
        {"Portraits/userport.mes", "data/portrait/userport.mes"},
    };
    for (const auto& c : copies) {
        fs::path to = packagePath(std::string("content/") + c.to);
        // Stops at the first missing copy, before `read` is asked for a file that is not there.
        ASSERT_TRUE(fs::exists(to)) << c.to;
        EXPECT_EQ(read(to), read(project / c.from)) << c.to;
    }
    // The description files are packed (not copied into the package) and also go into the game.
    EXPECT_FALSE(fs::exists(packagePath("content/data/mes/gamedesc.mes")));
    EXPECT_EQ(read(gamePath("data/mes/gamedesc.mes")), read(project / "Conf/gamedesc.mes"));
    EXPECT_EQ(read(gamePath("data/mes/gameitemeffect.mes")), read(project / "Conf/gameitemeffect.mes"));
    // This one belongs in data/oemes, unlike the two above it, which go to data/mes.
    EXPECT_EQ(read(gamePath("data/oemes/gameoname.mes")), read(project / "Conf/gameoname.mes"));

    ASSERT_EQ(runner.calls().size(), 1u);
    // The packer runs inside the packing folder, once for the whole build.
    EXPECT_EQ(runner.calls()[0].workDir, project / "Pack/Current");
    EXPECT_EQ(runner.calls()[0].args, atelier::packerArguments());
    std::string module = read(packagePath("content/modules/Vorlane.PATCH6"));
    // The name must be in the module with its folder in front, not as a bare file name.
    EXPECT_NE(module.find("oemes/gameoname.mes"), std::string::npos);
    // Nothing may stay behind in the packing folder: the module's place is inside the package.
    EXPECT_FALSE(fs::exists(project / "Pack/Current/Vorlane.PATCH6"));
    EXPECT_FALSE(fs::exists(gamePath("modules/Vorlane.PATCH6")));  // the package's module stays in the package
    // The game executable is not patched by a package build.
    EXPECT_EQ(wordAt(game.exe, 0x1B3860), 0u);
    EXPECT_TRUE(log.has(" - Vorlane Package Created..."));
}

// Two cases that end alike: no path given, and a path to a file that does not exist. A missing
// picture is neither a refusal nor a problem, so the package is still made.
TEST_F(PackageBuild, WithoutOrWithAMissingPreviewNoPictureIsCopied)
{
    ASSERT_TRUE(atelier::CreatePackage(request()).succeeded());
    EXPECT_TRUE(platform::listFolder(project / "Pack/Compiled/MyMod", "*.png").empty());
    // Needs a name of its own, since "MyMod" exists after the first build and would be refused.
    auto req = request("Second");
    req.previewPath = (tmp / "gone.png").string();
    ASSERT_TRUE(atelier::CreatePackage(req).succeeded());
    EXPECT_TRUE(fs::exists(project / "Pack/Compiled/Second/Second.txt"));
    EXPECT_TRUE(platform::listFolder(project / "Pack/Compiled/Second", "*.png").empty());
}

TEST_F(PackageBuild, ExistingNameWritesNothing)
{
    // A folder that holds nothing but one stray file already counts as an existing package.
    testsupport::writeFile(project / "Pack/Compiled/MyMod/old.txt", "old package");
    // A build also writes this file into the game, so the game gets a version of its own first: if
    // the refusal came too late, the snapshot would show the change.
    testsupport::writeFile(gamePath("data/mes/gamedesc.mes"), "game's own");
    auto projectBefore = snapshot(project);
    auto gameBefore = snapshot(game.root);
    auto result = atelier::CreatePackage(request());
    EXPECT_EQ(result.status, OperationStatus::Refused);
    EXPECT_NE(result.refusal.find("already exists"), std::string::npos);
    EXPECT_EQ(snapshot(project), projectBefore);
    EXPECT_EQ(snapshot(game.root), gameBefore);
    EXPECT_TRUE(runner.calls().empty());
    EXPECT_EQ(atelier::checkPackageName("MyMod"), atelier::PackageNameCheck::Exists);
}

// The packer is looked for before the package folder is made, so its absence leaves no half-made
// folder.
TEST_F(PackageBuild, MissingPackerWritesNothing)
{
    fs::remove(project / "Pack/Current/Kegmaker.exe");
    auto result = atelier::CreatePackage(request());
    EXPECT_EQ(result.status, OperationStatus::Refused);
    EXPECT_FALSE(fs::exists(project / "Pack/Compiled/MyMod"));
}

TEST_F(PackageBuild, FailingPackerLeavesNoPackageBehind)
{
    runner.onRun(testsupport::stubPacker({.exitCode = 1}));
    auto result = atelier::CreatePackage(request());
    EXPECT_EQ(result.status, OperationStatus::Refused);
    // The packer's exit code has to reach the user through the refusal text. A failed packer run
    // gives Refused, not Done with a problem.
    EXPECT_NE(result.refusal.find("exit code 1"), std::string::npos) << result.refusal;
    EXPECT_FALSE(fs::exists(project / "Pack/Compiled/MyMod"));
    EXPECT_FALSE(log.has(" - Vorlane Package Created..."));
    // Guards `back()`, which must not be called on an empty vector.
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find(" - Vorlane Package Refused: "), std::string::npos) << log.lines.back();
}

TEST_F(PackageBuild, ABuildThatFailsHalfWayRemovesWhatItMadeAndTheNameCanBeUsedAgain)
{
    auto packer = testsupport::stubPacker();
    // The file vanishes while the packer runs, after the checks made before the build and before
    // the copies. That is how a copy can fail although the checks had passed. `packer` is held by
    // reference and lives until the end of the test.
    runner.onRun([&](const testsupport::RunCall& call) {
        fs::remove(project / "Dlg/00001Smith.dlg");  // the user deletes it meanwhile
        return packer(call);
    });
    auto failed = atelier::CreatePackage(request());
    EXPECT_EQ(failed.status, OperationStatus::Done);
    ASSERT_EQ(failed.problems.size(), 1u);
    EXPECT_NE(failed.problems[0].find("00001Smith.dlg"), std::string::npos) << failed.problems[0];
    // The half-made package goes, but its parent "Pack/Compiled" has to stay. Were the folder
    // left, the second build would be refused because the name exists.
    EXPECT_FALSE(fs::exists(project / "Pack/Compiled/MyMod"));
    EXPECT_TRUE(fs::is_directory(project / "Pack/Compiled"));
    EXPECT_FALSE(log.has(" - Vorlane Package Created..."));

    runner.onRun(testsupport::stubPacker());
    // The deleted dialog file is still gone. The second build succeeds because it takes the files
    // that are there now.
    EXPECT_TRUE(atelier::CreatePackage(request()).succeeded());
    EXPECT_TRUE(fs::exists(packagePath("content/modules/Vorlane.PATCH6")));
}

// For texts of more than one byte: the string constructor that takes a count repeats a single char
// and could not repeat "é" in UTF-8.
std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(PackageName, OnlyPlainFolderNamesAreAccepted)
{
    // The limit of 64 counts characters, not bytes: 64 times "é" is 128 bytes and passes, 65 times
    // does not. Windows device names are refused in either case and with an extension, as
    // "nul.txt" shows, but "Console" merely begins like one. A dot or space at the end is refused,
    // at the beginning it is allowed.
    const struct {
        std::string name;
        bool valid;
    } cases[] = {
        {"MyMod", true}, {"My Mod 2", true}, {"mod-1_(beta)", true}, {"v1.2", true}, {std::string(64, 'a'), true},
        {"", false}, {".", false}, {"..", false}, {"a..b", true}, {"v1..2", true}, {"a/b", false}, {"a\\b", false},
        {"C:mod", false}, {"a\"b", false}, {"it's", true}, {"Bob's Mod", true}, {"..mod", true}, {"a*b", false}, {"a?b", false}, {"a<b>", false},
        {"a|b", false}, {"tab\there", false}, {"mod.", false}, {"mod ", false}, {" mod", true},
        {"CON", false}, {"nul.txt", false}, {"com1", false}, {"Console", true}, {std::string(65, 'a'), false},
        {repeat("\xC3\xA9", 64), true}, {repeat("\xC3\xA9", 65), false},
        // Letters the game's code page lacks (the name is game text too).
        {repeat("\xE6\x97\xA5", 64), false}, {"\xD0\x93\xD0\xB5\xD1\x80\xD0\xBE\xD0\xB9", false},
        {"x & del /q *", false},
    };
    for (const auto& c : cases) EXPECT_EQ(atelier::IsValidPackageName(c.name), c.valid) << "\"" << c.name << "\"";
}

TEST(PackageName, TheRuleForbidsNothingThatIsAccepted)
{
    // Names with an apostrophe or two dots inside are folder names: the rule does not forbid them.
    const std::string rule = atelier::PackageNameRule();
    EXPECT_TRUE(atelier::IsValidPackageName("Bob's Mod v1..2"));
    // The rule's text may not hold an apostrophe at all, not even in a word such as "can't", or
    // this check fails.
    EXPECT_EQ(rule.find('\''), std::string::npos) << rule;
    EXPECT_NE(rule.find("not \".\" or \"..\""), std::string::npos) << rule;
    // Ties the check and its explanation together: a character that is refused must also be named
    // in the text the user reads.
    for (const char* c : {"\\", "/", ":", "*", "?", "\"", "<", ">", "|"}) {
        EXPECT_FALSE(atelier::IsValidPackageName(std::string("a") + c + "b")) << c;
        EXPECT_NE(rule.find(c), std::string::npos) << c;
    }
}

// A disk too full for the package (its copies, the module, the description) is refused before
// anything is written; the free space is asked of a stand-in, not of the machine's disk.
TEST_F(PackageBuild, ADiskTooFullIsRefusedBeforeAnythingIsWritten)
{
    const std::string compiled = (project / "Pack/Compiled").string();
    // Folders below "Pack/Compiled" get 2000 and all others 2 to the power of 40, under different
    // disk names. So the refusal can come from the package's own disk and from no other.
    atelier::setFreeSpaceQuery([&](const fs::path& folder) -> std::optional<atelier::DiskRoom> {
        if (folder.string().starts_with(compiled)) return atelier::DiskRoom{"packages", 2000};
        return atelier::DiskRoom{"elsewhere", std::uintmax_t(1) << 40};
    });
    const auto before = snapshot(tmp.path());
    auto result = atelier::CreatePackage(request());
    ASSERT_EQ(result.status, OperationStatus::Refused);
    EXPECT_NE(result.refusal.find("not enough free space"), std::string::npos) << result.refusal;
    // The line end is part of the search, so the message must name exactly this folder and not a
    // longer path below it.
    EXPECT_NE(result.refusal.find(compiled + "\n"), std::string::npos) << result.refusal;
    EXPECT_EQ(snapshot(tmp.path()), before);
    EXPECT_TRUE(runner.calls().empty());
}

TEST_F(PackageBuild, BadNameIsRefusedBeforeAnythingIsWritten)
{
    // The snapshot takes in the whole temporary folder, because a name such as "../Escaped" would
    // lead out of "Pack/Compiled" and a narrower one could miss it.
    auto before = snapshot(tmp.path());
    for (const char* bad : {"../Escaped", "a\\b", "x\" & del *"}) {
        auto result = atelier::CreatePackage(request(bad));
        EXPECT_EQ(result.status, OperationStatus::Refused) << bad;
        // The refusal is the rule itself, word for word, whichever part of it the name breaks.
        EXPECT_EQ(result.refusal, atelier::PackageNameRule()) << bad;
    }
    EXPECT_EQ(snapshot(tmp.path()), before);
    EXPECT_TRUE(runner.calls().empty());
}

} // namespace
