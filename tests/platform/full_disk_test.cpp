// The save routine, copies and streamed saves on a full disk (a file-size limit stands in for
// it): a failure is reported and leaves the old file whole, never a short file reported as saved.
#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "platform/Files.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/builders/GameBuilder.h"

using namespace platform;
using testsupport::TempDir;

namespace {

std::string pattern(std::size_t size, char seed)
{
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>(seed + i * 7 + i / 251);
    return s;
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::path& p : listFolder(folder, "*", ListKind::Both)) names.push_back(p.filename().string());
    return names;
}

// Whether the file holds exactly the content; the sizes when it does not (the contents are long).
testing::AssertionResult holds(const fs::path& file, const std::string& content)
{
    std::error_code ec;
    if (!fs::exists(file, ec)) return testing::AssertionFailure() << file << " is missing";
    const std::string got = readFileText(file);
    if (got == content) return testing::AssertionSuccess();
    return testing::AssertionFailure() << file << " holds " << got.size() << " bytes, not the " << content.size()
                                       << " expected";
}

constexpr std::uint64_t kLimit = 8192;

// Old file (0: none), new content, and whether it fits under kLimit. The pieces a buffered
// writer keeps back (under 16 KiB) and a write that ends exactly at the limit are among them.
struct SizeCase {
    std::size_t oldSize;
    std::size_t newSize;
    bool fits;
};
const SizeCase kSizes[] = {
    {4500, 12000, false}, {0, 10000, false}, {4500, kLimit + 1, false},
    {100, 100000, false}, {4500, kLimit, true}, {0, 3000, true},
};

} // namespace

TEST(FullDisk, ASaveThatDoesNotFitThrowsAndLeavesTheOldFileWhole)
{
    TempDir t;
    int n = 0;
    for (const SizeCase& c : kSizes) {
        const fs::path file = t / ("save" + std::to_string(++n) + ".pro");
        const std::string old = pattern(c.oldSize, 'o'), content = pattern(c.newSize, 'n');
        if (c.oldSize) testsupport::writeFile(file, old);
        testsupport::runWithFileSizeLimit(kLimit, [&] {
            if (c.fits) {
                EXPECT_NO_THROW(writeFileAtomic(file, content)) << c.newSize;
                return;
            }
            try {
                writeFileAtomic(file, content);
                ADD_FAILURE() << c.newSize << " bytes over " << c.oldSize << " were reported saved";
            } catch (const IoError& e) {
                EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            }
        });
        if (c.fits)
            EXPECT_TRUE(holds(file, content));
        else if (c.oldSize)
            EXPECT_TRUE(holds(file, old)) << c.newSize << " bytes over " << c.oldSize;
        else
            EXPECT_FALSE(fs::exists(file)) << c.newSize << " bytes: a short new file was left";
    }
    std::vector<std::string> names = namesIn(t.path());
    EXPECT_EQ(names.size(), 5u) << "a temporary file was left";  // the old or saved files
}

TEST(FullDisk, ACopyThatDoesNotFitReturnsFalseAndLeavesNoShortFile)
{
    TempDir t;
    int n = 0;
    for (const SizeCase& c : kSizes) {
        const std::string tag = std::to_string(++n);
        const fs::path from = t / ("from" + tag + ".mes"), to = t / "game" / ("to" + tag + ".mes");
        const std::string old = pattern(c.oldSize, 'o'), content = pattern(c.newSize, 'n');
        testsupport::writeFile(from, content);
        if (c.oldSize) testsupport::writeFile(to, old);
        fs::create_directories(to.parent_path());
        testsupport::runWithFileSizeLimit(kLimit, [&] {
            EXPECT_EQ(copyFile(from, to), c.fits) << c.newSize << " bytes over " << c.oldSize;
        });
        if (c.fits)
            EXPECT_TRUE(holds(to, content));
        else if (c.oldSize)
            EXPECT_TRUE(holds(to, old)) << c.newSize << " bytes over " << c.oldSize;
        else
            EXPECT_FALSE(fs::exists(to)) << c.newSize << " bytes: a short copy was left";
    }
    EXPECT_EQ(namesIn(t / "game").size(), 5u) << "a temporary file was left";
}

// Where no file can be made beside the target (a folder the user may not write) the target is
// written in place: the space is reserved first, so a full disk leaves it as it was instead of
// destroying the only copy. Through the save routine, a copy and a streamed save.
TEST(FullDisk, AFileWrittenInPlaceIsLeftWholeWhenTheSpaceIsNotThere)
{
    using fs::perms;
    TempDir t;
    const fs::path folder = t / "theirs";
    const std::string old = pattern(4500, 'o'), longer = pattern(12000, 'n'), shorter = pattern(3000, 's');
    const fs::path saved = folder / "saved.pro", copied = folder / "copied.mes", streamed = folder / "x.dat",
                   fits = folder / "fits.pro";
    for (const fs::path& f : {saved, copied, streamed, fits}) testsupport::writeFile(f, old);
    testsupport::writeFile(t / "source.mes", longer);
    testsupport::runUnprivileged({t.path()}, [&] {
        fs::permissions(folder, perms::owner_read | perms::owner_exec, fs::perm_options::replace);
        ASSERT_NE(::access(folder.c_str(), W_OK), 0);
        StreamedSave save(streamed);
        testsupport::writeFile(save.tempPath(), longer);
        testsupport::runWithFileSizeLimit(kLimit, [&] {
            EXPECT_THROW(writeFileAtomic(saved, longer), IoError);
            EXPECT_FALSE(copyFile(t / "source.mes", copied));
            EXPECT_THROW(save.commit(), IoError);
            EXPECT_NO_THROW(writeFileAtomic(fits, shorter));
        });
        fs::permissions(folder, perms::owner_all, fs::perm_options::replace);
    });
    for (const fs::path& f : {saved, copied, streamed}) EXPECT_TRUE(holds(f, old));
    EXPECT_TRUE(holds(fits, shorter));
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"copied.mes", "fits.pro", "saved.pro", "x.dat"}));
}
