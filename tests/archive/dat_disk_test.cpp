// The archive library's writers and the disk. On a full disk (a file-size limit stands in for it)
// appending members, writing the directory, the rebuild (beside the archive and in place) and
// extraction each report the failure and leave every file as it was, never a short archive or
// file; a rebuild that can make its temporary file nowhere says so.
#include <cstdlib>

#include <gtest/gtest.h>

#include "archive/core/DatLib.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "tests/archive/dat_fixtures.h"
#include "tests/support/DatReader.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/builders/GameBuilder.h"

using namespace vordat;
using platform::Bytes;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kLimit = 64 * 1024;

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(e.path(), folder).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

// A folder of sources and an archive "x.dat" holding small.mes and big.bin (which packs to
// more than the limit), its directory written.
struct Fixture {
    TempDir tmp;
    fs::path src = tmp / "src", archive = tmp / "arc" / "x.dat";
    Fixture()
    {
        testsupport::writeFile(src / "small.mes", std::string("small"));
        testsupport::writeFile(src / "more.mes", std::string("more"));
        testsupport::writeFile(src / "data" / "big.bin", dattest::patternBytes(300 * 1024, 5));
        fs::create_directories(archive.parent_path());
        datfileheader dat;
        NewDatFile(dat, archive.string());
        AddDatFiles(dat, {DatAddItemFor("small.mes", src), DatAddItemFor("data\\big.bin", src)});
        WriteDatDirectory(dat);
    }
    datfileheader open() const
    {
        datfileheader dat;
        OpenDatDirectory(dat, archive.string());
        return dat;
    }
};

} // namespace

TEST(DatFullDisk, AppendingMembersFailsAndCutsTheArchiveBack)
{
    Fixture f;
    const Bytes before = platform::readFile(f.archive);
    testsupport::runWithFileSizeLimit(before.size() + 4096, [&] {
        datfileheader dat = f.open();
        // The first member does not fit: the add stops there, and nothing of it stays.
        EXPECT_THROW(AddDatFiles(dat, {DatAddItemFor("data\\big.bin", f.src), DatAddItemFor("more.mes", f.src)}),
                     platform::IoError);
    });
    EXPECT_EQ(platform::readFile(f.archive), before);
    EXPECT_EQ(namesIn(f.archive.parent_path()), std::vector<std::string>{"x.dat"});
}

TEST(DatFullDisk, WritingTheDirectoryFailsAndCutsTheArchiveBack)
{
    Fixture f;
    datfileheader dat = f.open();
    AddDatFiles(dat, {DatAddItemFor("more.mes", f.src)});  // appended, no directory written yet
    const Bytes before = platform::readFile(f.archive);
    testsupport::runWithFileSizeLimit(before.size() + 16, [&] { EXPECT_THROW(WriteDatDirectory(dat), platform::IoError); });
    EXPECT_EQ(platform::readFile(f.archive), before);
    WriteDatDirectory(dat);  // with room, the same directory is written
    EXPECT_EQ(dattest::readArchive(f.archive).member("more.mes"), "more");
}

// The rebuild writes the new archive beside the old one, or, in a folder the user may not
// write, in the temporary folder and then into the archive in place.
TEST(DatFullDisk, ARebuildThatDoesNotFitFailsAndLeavesTheOldArchive)
{
    for (bool inPlace : {false, true}) {
        Fixture f;
        const Bytes before = platform::readFile(f.archive);
        const fs::path folder = f.archive.parent_path();
        testsupport::runUnprivileged({f.tmp.path()}, [&] {
            if (inPlace) fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
            datfileheader dat = f.open();
            dat.entries[FindDatEntry(dat, "small.mes")].deleted = 1;
            testsupport::runWithFileSizeLimit(kLimit, [&] {
                try {
                    RebuildDat(dat);
                    ADD_FAILURE() << "a rebuild larger than the disk holds was reported written";
                } catch (const platform::IoError& e) {
                    EXPECT_NE(std::string(e.what()).find(f.archive.string()), std::string::npos) << e.what();
                }
            });
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
        });
        EXPECT_EQ(platform::readFile(f.archive), before) << (inPlace ? "in place" : "beside");
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{"x.dat"}) << (inPlace ? "in place" : "beside");
    }
}

TEST(DatFullDisk, AMemberThatDoesNotFitIsReportedNotExtractedAndLeavesNoShortFile)
{
    Fixture f;
    const fs::path out = f.tmp / "out";
    testsupport::writeFile(out / "data" / "old.bin", std::string("old"));
    testsupport::writeFile(out / "small.mes", std::string("the user's"));
    testsupport::runWithFileSizeLimit(kLimit, [&] {
        datfileheader dat = f.open();
        std::vector<std::string> reported;
        DatCallbacks cb;
        cb.onError = [&](const std::string& e) { reported.push_back(e); };
        ExtractDatFiles(dat, {0, 1, 2}, out, true, cb);
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_NE(reported[0].find("big.bin"), std::string::npos) << reported[0];
    });
    EXPECT_EQ(namesIn(out), (std::vector<std::string>{"data", "data/old.bin", "small.mes"}));
    EXPECT_EQ(platform::readFileText(out / "small.mes"), "small");
}

// In a folder the user may not write, the new archive is made in the temporary folder; where the
// user may not write that either, the rebuild is refused before any work, saying where it looked.
TEST(DatRebuild, ARebuildThatCanMakeItsTemporaryFileNowhereSaysSo)
{
    Fixture f;
    const Bytes before = platform::readFile(f.archive);
    const fs::path folder = f.archive.parent_path(), noTemp = f.tmp / "no-temp";
    fs::create_directories(noTemp);
    testsupport::runUnprivileged({f.tmp.path()}, [&] {
        const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec;
        fs::permissions(folder, readOnly, fs::perm_options::replace);
        fs::permissions(noTemp, readOnly, fs::perm_options::replace);
        const std::string oldTemp = fs::temp_directory_path().string();
        ::setenv("TMPDIR", noTemp.c_str(), 1);
        datfileheader dat = f.open();
        dat.entries[FindDatEntry(dat, "small.mes")].deleted = 1;
        try {
            RebuildDat(dat);
            ADD_FAILURE() << "rebuilt without a temporary file";
        } catch (const platform::IoError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(f.archive.string()), std::string::npos) << message;
            EXPECT_NE(message.find("temporary folder"), std::string::npos) << message;
            EXPECT_NE(message.find(noTemp.string()), std::string::npos) << message;
        }
        ::setenv("TMPDIR", oldTemp.c_str(), 1);
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
        fs::permissions(noTemp, fs::perms::owner_all, fs::perm_options::replace);
    });
    EXPECT_EQ(platform::readFile(f.archive), before);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"x.dat"});
}
