// The Atelier's own packer "datpack", run as install and the campaign batch run it: packing the
// listed file kinds below its working folder, extracting an archive into it, and the failures
// that leave every file as it was. Archives are read back with the test's own reader.
#include <algorithm>

#include <gtest/gtest.h>

#include "archive/core/DatFormat.h"

#include "platform/Files.h"
#include "platform/Process.h"
#include "tests/support/DatReader.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::writeFile;

fs::path packer() { return fs::path(VORLANE_DIST_DIR) / "Atelier" / "Conf" / "datpack"; }

struct Ran {
    int exitCode = -1;
    std::string output;
};

Ran runPacker(const std::vector<std::string>& args, const fs::path& folder)
{
    Ran r;
    platform::RunResult run = platform::runner().run(packer(), args, folder,
                                                     [&r](const std::string& chunk) { r.output += chunk; });
    EXPECT_TRUE(run.started) << run.error;
    r.exitCode = run.exitCode;
    return r;
}

std::map<std::string, std::string> tree(const fs::path& root)
{
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (const fs::path& f : platform::listRecursive(root, "*"))
        if (fs::is_regular_file(f, ec)) out[fs::relative(f, root).generic_string()] = platform::readFileText(f);
    return out;
}

const std::vector<std::string> kInstallArgs{"-r", "Vorlane.PATCH6", "*.mes", "*.scr", "*.art", "*.dlg"};

TEST(DatPack, PacksTheListedKindsBelowItsFolderWithTheirRelativePaths)
{
    testsupport::TempDir tmp;
    const fs::path folder = tmp / "Pack Current";
    writeFile(folder / "mes/gamedesc.mes", std::string("{1}{Cloak}\r\n"));
    writeFile(folder / "oemes/GAMEONAME.MES", std::string("{1}{cloak}\r\n"));
    writeFile(folder / "art/item/sword_inv.art", std::string("ART\0\1\2", 6));
    writeFile(folder / "scr/00001Gate.scr", std::string(3000, 's'));
    writeFile(folder / "dlg/00001Smith.dlg", std::string("{1}{Hello}{}{}{}{}{}\r\n"));
    writeFile(folder / "deep/er/still.mes", std::string());
    // Not packed: other kinds, the packer itself, and the archive being written.
    writeFile(folder / "readme.txt", std::string("no"));
    writeFile(folder / "Kegmaker.exe", std::string("MZ"));
    writeFile(folder / "art/item/sword.art.bak", std::string("old"));
    writeFile(folder / "Vorlane.PATCH6", std::string("an older module"));

    Ran r = runPacker(kInstallArgs, folder);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const dattest::ReadArchive a = dattest::readArchive(folder / "Vorlane.PATCH6");
    dattest::expectWellFormed(a);
    const std::map<std::string, std::string> want{
        {"art\\item\\sword_inv.art", std::string("ART\0\1\2", 6)},
        {"deep\\er\\still.mes", ""},
        {"dlg\\00001Smith.dlg", "{1}{Hello}{}{}{}{}{}\r\n"},
        {"mes\\gamedesc.mes", "{1}{Cloak}\r\n"},
        {"oemes\\GAMEONAME.MES", "{1}{cloak}\r\n"},
        {"scr\\00001Gate.scr", std::string(3000, 's')},
    };
    for (const dattest::ReadEntry& e : a.entries)
        if (e.flags != 0x400) {
            EXPECT_EQ(e.flags, 2u) << e.name;  // every member compressed
        }
    EXPECT_EQ(a.memberFiles(), want);
    EXPECT_FALSE(fs::exists(folder / "Vorlane.PATCH6.partial"));
}

TEST(DatPack, ExtractsAnArchiveIntoItsFolderWithThePaths)
{
    testsupport::TempDir tmp;
    const fs::path module = tmp / "modules";
    testsupport::writeArchive(module / "Vorlane.dat", {{"maps\\Reedmarsh\\00000001.sec", std::string(700, '\7')},
                                                       {"maps\\Reedmarsh\\mobile\\G_ferry.mob", "MOB"},
                                                       {"rules\\town.mes", "{1}{Reedmarsh}\r\n"}});
    fs::create_directories(module / "Vorlane.PATCH5");
    Ran r = runPacker({"-x", "../Vorlane.dat"}, module / "Vorlane.PATCH5");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(tree(module / "Vorlane.PATCH5"),
              (std::map<std::string, std::string>{{"maps/Reedmarsh/00000001.sec", std::string(700, '\7')},
                                                  {"maps/Reedmarsh/mobile/G_ferry.mob", "MOB"},
                                                  {"rules/town.mes", "{1}{Reedmarsh}\r\n"}}));
}

// Member names stored in the game's code page ("gam\xE9.mes") are extracted under their names in
// the file-name encoding ("gamé.mes"), folders included.
TEST(DatPack, ExtractsNamesInTheGamesCodePageUnderTheirFileNames)
{
    testsupport::TempDir tmp;
    const fs::path module = tmp / "modules";
    testsupport::writeArchive(module / "Vorlane.dat", {{"gam\u00e9.mes", "{1}{caf\xE9}\r\n"},
                                                       {"maps\\\u00dcbersee\\m\u00fcll.mob", "MOB"}});
    EXPECT_EQ(dattest::readArchive(module / "Vorlane.dat").names(),
              (std::vector<std::string>{"gam\xE9.mes", "maps\\\xDC" "bersee", "maps\\\xDC" "bersee\\m\xFC" "ll.mob"}));
    fs::create_directories(module / "out");
    Ran r = runPacker({"-x", "../Vorlane.dat"}, module / "out");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(tree(module / "out"),
              (std::map<std::string, std::string>{{"gam\u00e9.mes", "{1}{caf\xE9}\r\n"},
                                                  {"maps/\u00dcbersee/m\u00fcll.mob", "MOB"}}));
    // What it says names the members as the files it wrote.
    EXPECT_NE(r.output.find("Extracting gam\u00e9.mes"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Extracting maps\\\u00dcbersee\\m\u00fcll.mob"), std::string::npos) << r.output;
}

// The packer writes its archive under the save routine's rules, as the archive library's rebuild
// does: the file a link names is written and the link stays, the archive keeps its permissions,
// no file of the user's is touched (one named like a temporary file included), and the trailer's
// path checksum covers the archive's path as the packer was given it.
TEST(DatPack, WritesTheRealFileOfALinkKeepsPermissionsAndTouchesNoOtherFile)
{
    testsupport::TempDir tmp;
    const fs::path folder = tmp / "Pack Current";
    writeFile(folder / "mes/gamedesc.mes", std::string("{1}{Cloak}\r\n"));
    writeFile(tmp / "real.PATCH6", std::string("an older module"));
    fs::permissions(tmp / "real.PATCH6", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("../real.PATCH6", folder / "Vorlane.PATCH6");
    writeFile(folder / "Vorlane.PATCH6.partial", std::string("the user's notes"));

    Ran r = runPacker(kInstallArgs, folder);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(fs::is_symlink(folder / "Vorlane.PATCH6"));
    EXPECT_EQ(fs::read_symlink(folder / "Vorlane.PATCH6"), fs::path("../real.PATCH6"));
    const dattest::ReadArchive a = dattest::readArchive(tmp / "real.PATCH6");
    dattest::expectWellFormed(a);
    EXPECT_EQ(a.memberFiles(), (std::map<std::string, std::string>{{"mes\\gamedesc.mes", "{1}{Cloak}\r\n"}}));
    // The checksum covers "Vorlane.PATCH6", the path given, never a temporary name.
    EXPECT_EQ(a.guid[1], vordat::DatPathChecksum("Vorlane.PATCH6"));
    EXPECT_EQ(fs::status(tmp / "real.PATCH6").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(platform::readFileText(folder / "Vorlane.PATCH6.partial"), "the user's notes");
    std::vector<std::string> files;
    for (const auto& d : fs::directory_iterator(folder)) files.push_back(d.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Vorlane.PATCH6", "Vorlane.PATCH6.partial", "mes"}));
}

// What the packer refuses: an exit code, a message, and no file changed or left half-written.
struct Failure {
    const char* name;
    std::vector<std::string> args;
    std::function<void(const fs::path& folder)> prepare;
    int exitCode;
    const char* says;
};

class DatPackFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(DatPackFailure, LeavesEveryFileAsItWas)
{
    testsupport::TempDir tmp;
    const fs::path folder = tmp / "work";
    writeFile(folder / "mes/kept.mes", std::string("{1}{kept}\r\n"));
    writeFile(folder / "Vorlane.PATCH6", std::string("an older module"));
    GetParam().prepare(folder);
    auto before = tree(folder);
    const fs::perms mode = fs::status(folder / "Vorlane.PATCH6").permissions();
    Ran r = runPacker(GetParam().args, folder);
    EXPECT_EQ(r.exitCode, GetParam().exitCode);
    EXPECT_NE(r.output.find(GetParam().says), std::string::npos) << r.output;
    EXPECT_EQ(tree(folder), before);
    EXPECT_EQ(fs::status(folder / "Vorlane.PATCH6").permissions(), mode);
}

// Extraction leaves a read-only file in its folder as it is and reports it as not extracted, in
// the one list of failures; the other members are extracted.
TEST(DatPack, ExtractLeavesAReadOnlyFileAndReportsIt)
{
    testsupport::TempDir tmp;
    const fs::path module = tmp / "modules";
    testsupport::writeArchive(module / "Vorlane.dat", {{"data\\x.mes", "{1}{new}\r\n"}, {"data\\y.mes", "{2}{y}\r\n"}});
    const fs::path out = module / "out";
    writeFile(out / "data/x.mes", std::string("{1}{the user's}\r\n"));
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(out / "data/x.mes", readOnly);
    Ran r = runPacker({"-x", "../Vorlane.dat"}, out);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("Not extracted: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("x.mes\": the file is read-only"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("1 member(s) of ../Vorlane.dat could not be extracted."), std::string::npos) << r.output;
    EXPECT_EQ(platform::readFileText(out / "data/x.mes"), "{1}{the user's}\r\n");
    EXPECT_EQ(fs::status(out / "data/x.mes").permissions(), readOnly);
    EXPECT_EQ(platform::readFileText(out / "data/y.mes"), "{2}{y}\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DatPackFailure,
    ::testing::Values(
        Failure{"NoArguments", {}, [](const fs::path&) {}, 2, "usage"},
        Failure{"PackWithoutMasks", {"-r", "Vorlane.PATCH6"}, [](const fs::path&) {}, 2, "usage"},
        Failure{"UnknownCommand", {"-a", "Vorlane.PATCH6", "*.mes"}, [](const fs::path&) {}, 2, "usage"},
        Failure{"ExtractMissingArchive", {"-x", "../Vorlane.dat"}, [](const fs::path&) {}, 1, "datpack:"},
        Failure{"ExtractNoArchiveAtAll",
                {"-x", "notes.dat"},
                [](const fs::path& f) { writeFile(f / "notes.dat", std::string("just some notes, no archive")); },
                1,
                "datpack:"},
        Failure{"ExtractDamagedMember",
                {"-x", "damaged.dat"},
                [](const fs::path& f) {
                    testsupport::writeArchive(f / "damaged.dat", {{"maps\\a.sec", std::string(500, 'a')}});
                    // The member's zlib stream is overwritten; the directory stays readable.
                    std::string bytes = platform::readFileText(f / "damaged.dat");
                    for (std::size_t i = 2; i < 8; ++i) bytes[i] = '\xEE';
                    writeFile(f / "damaged.dat", bytes);
                },
                1,
                "could not be extracted"},
        Failure{"PackIntoAReadOnlyArchive",
                {"-r", "Vorlane.PATCH6", "*.mes"},
                [](const fs::path& f) {
                    fs::permissions(f / "Vorlane.PATCH6",
                                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                },
                1,
                "read-only"},
        Failure{"PackAnUnreadableFile",
                {"-r", "Vorlane.PATCH6", "*.mes"},
                [](const fs::path& f) { fs::create_symlink(f / "nowhere.mes", f / "mes/broken.mes"); },
                1,
                "broken.mes"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
