// The world-editor helpers: preparing the extraction, the stripped-down copy found by file times,
// its update, the clipboard capture of mob files and the map cache.
#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

#include "atelier/shell/core/WorldEd.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

using namespace atelier;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Every test starts with a game folder that holds only an empty modules folder, so there is no
// working module, no copy and no reference file until the test writes them. The path helpers only
// build names and create nothing, so they also serve to check that a file is absent.
class WorldEdCore : public ::testing::Test {
protected:
    void SetUp() override
    {
        game = tmp / "Game";
        fs::create_directories(game / "modules");
    }
    fs::path working(const std::string& rel) const { return game / "modules" / "Vorlane.PATCH5" / rel; }
    fs::path clean(const std::string& rel) const { return game / "modules" / "Vorlane.PATCH_CLEAN" / rel; }
    fs::path reference() const { return game / "modules" / "last_time_check.txt"; }
    // The new time is counted from the present moment, not from the file's own time, so two calls
    // with 3h leave both files about equally new. Only the write time is set here, which is what
    // lets a test tell "modified" from "created". Call it after writing the file, since writing
    // sets the time again.
    static void shiftTime(const fs::path& p, std::chrono::hours by)
    {
        fs::last_write_time(p, fs::file_time_type::clock::now() + by);
    }
    std::string read(const fs::path& p) const { return platform::readFileText(p); }

    testsupport::TempDir tmp;
    fs::path game;
};

// Two copying rules meet here. Files from Conf replace what the game folder has, so "old" in
// RefreshMaps.bat becomes new text. Files from Pack/Current only fill gaps, so Kegmaker.exe stays
// "old" while the absent binkw32.dll arrives.
TEST_F(WorldEdCore, ExtractionCopiesTheBatchFilesAndKeepsAnExistingPacker)
{
    fs::path atelier = tmp / "Atelier";
    for (const char* f : {"VorlaneCampaignEditor.bat", "VorlaneCampaignEditor.txt", "RefreshMaps.bat", "RefreshMaps.sh"})
        testsupport::writeFile(atelier / "Conf" / f, std::string("new ") + f);
    for (const char* f : {"Kegmaker.exe", "Mss32.dll", "binkw32.dll"})
        testsupport::writeFile(atelier / "Pack" / "Current" / f, std::string("new"));
    testsupport::writeFile(game / "RefreshMaps.bat", std::string("old"));
    testsupport::writeFile(game / "Kegmaker.exe", std::string("old"));
    // A reference left from an earlier extraction has to go. Without one, the next
    // SaveModifiedFiles counts as a first run and sets a fresh reference, instead of measuring the
    // newly extracted files against 2020.
    testsupport::writeFile(reference(), std::string("2020-01-01 00:00:00\r\n"));
    PrepareCampaignExtraction(atelier, game);
    EXPECT_EQ(read(game / "RefreshMaps.bat"), "new RefreshMaps.bat");
    EXPECT_EQ(read(game / "RefreshMaps.sh"), "new RefreshMaps.sh");
    EXPECT_EQ(read(game / "VorlaneCampaignEditor.txt"), "new VorlaneCampaignEditor.txt");
    EXPECT_EQ(read(game / "Kegmaker.exe"), "old");
    EXPECT_EQ(read(game / "binkw32.dll"), "new");
    EXPECT_FALSE(fs::exists(reference()));
}

TEST_F(WorldEdCore, FirstRunOnlySetsTheReferenceThenNewFilesAreCopiedInPlace)
{
    testsupport::writeFile(working("maps/map01/a.sec"), std::string("sector"));
    testsupport::writeFile(working("maps/map01/mobile/G_1.mob"), std::string("mob"));
    auto now = std::chrono::system_clock::now();
    // The time is passed in rather than read inside the call, so the text expected in the
    // reference file can be worked out exactly. With no reference there is nothing to compare
    // with: the call writes one, copies nothing and doesn't even create the copy's folder.
    SavedFilesResult first = SaveModifiedFiles(game, now);
    EXPECT_TRUE(first.firstTime);
    EXPECT_FALSE(fs::exists(game / "modules" / "Vorlane.PATCH_CLEAN"));
    EXPECT_EQ(read(reference()), FormatReferenceTime(now) + "\r\n");

    // A reference long past: every file is new, the sector is new and modified (counted twice).
    testsupport::writeFile(reference(), std::string("2001-02-03 04:05:06\r\n"));
    SavedFilesResult second = SaveModifiedFiles(game, now + 1h);
    EXPECT_FALSE(second.firstTime);
    // a.sec gives two and G_1.mob gives one. The number counts findings, not files, so it is 3
    // although only two files are copied.
    EXPECT_EQ(second.count, 3);
    EXPECT_EQ(read(clean("maps/map01/a.sec")), "sector");
    EXPECT_EQ(read(clean("maps/map01/mobile/G_1.mob")), "mob");
    // The reference moves on to the time handed to this second call, one hour later than the
    // first, so the next run measures from here.
    EXPECT_EQ(read(reference()), FormatReferenceTime(now + 1h) + "\r\n");
}

TEST_F(WorldEdCore, OnlySectorsWrittenAfterTheReferenceAreCopied)
{
    testsupport::writeFile(working("maps/a.sec"), std::string("a"));
    testsupport::writeFile(working("maps/b.sec"), std::string("b"));
    testsupport::writeFile(working("maps/c.mob"), std::string("c"));
    shiftTime(working("maps/b.sec"), 3h);
    shiftTime(working("maps/c.mob"), 3h);  // mob files count by creation only
    // The reference lies between the two write times. All three files were created before it, so
    // none is new; a.sec was also written before it, while b.sec at three hours ahead was written
    // after it. That leaves b.sec as the one file to count and copy.
    auto ref = std::chrono::system_clock::now() + 1h;
    testsupport::writeFile(reference(), FormatReferenceTime(ref) + "\r\n");
    SavedFilesResult r = SaveModifiedFiles(game, std::chrono::system_clock::now());
    EXPECT_EQ(r.count, 1);
    EXPECT_TRUE(fs::exists(clean("maps/b.sec")));
    EXPECT_FALSE(fs::exists(clean("maps/a.sec")));
    EXPECT_FALSE(fs::exists(clean("maps/c.mob")));
}

TEST_F(WorldEdCore, UnreadableReferenceIsRefusedAfterItIsRewritten)
{
    testsupport::writeFile(working("maps/a.sec"), std::string("a"));
    testsupport::writeFile(reference(), std::string("yesterday\r\n"));
    auto now = std::chrono::system_clock::now();
    // The present time is written to the reference file before the error is thrown, so a later run
    // finds a reference it can read. The sector is not copied on the way.
    EXPECT_THROW(SaveModifiedFiles(game, now), platform::FormatError);
    EXPECT_EQ(read(reference()), FormatReferenceTime(now) + "\r\n");
    EXPECT_FALSE(fs::exists(clean("maps/a.sec")));
    // The whole text has to be a date and time. A valid beginning followed by anything else yields
    // no value, rather than the part that could be read.
    EXPECT_FALSE(ParseReferenceTime("2020-01-01 10:00:00 extra"));
    auto t = ParseReferenceTime("2020-01-01 10:00:00");
    ASSERT_TRUE(t);
    // Reading and formatting are each other's inverse to the second, which the reference file
    // depends on: SaveModifiedFiles writes it with one and has to understand it with the other on
    // the next run.
    EXPECT_EQ(FormatReferenceTime(*t), "2020-01-01 10:00:00");
}

TEST_F(WorldEdCore, ReferenceDatesOutOfRangeOrThatDoNotExistAreRefused)
{
    testsupport::writeFile(working("maps/a.sec"), std::string("a"));
    // Dates past what a clock time holds would wrap to another century, and days beyond their
    // month would carry into the next: each is a reference that cannot be read.
    for (const char* text : {"9999-12-31 23:59:59", "2026-02-30 10:00:00", "2025-02-29 10:00:00",
                             "2026-04-31 10:00:00", "31.02.2026 10:00:00", "31.12.9999 23:59:59",
                             "9999-12-31T23:59:59"}) {
        // The reference has to be written again for each text, because a refused run replaces it
        // with the present time. Without this line the second pass would test a valid date.
        testsupport::writeFile(reference(), std::string(text) + "\r\n");
        EXPECT_THROW(SaveModifiedFiles(game, std::chrono::system_clock::now()), platform::FormatError) << text;
        EXPECT_FALSE(fs::exists(clean("maps/a.sec"))) << text;
        // The parser is also asked directly, so the refusal is known to come from reading the date
        // and not from a later step.
        EXPECT_FALSE(ParseReferenceTime(text)) << text;
    }
    // The last day of February in a leap year and a date far ahead that a clock time still holds.
    for (const char* text : {"2024-02-29 10:00:00", "2200-06-15 10:00:00"}) {
        // Formatting the result back shows that the date was neither wrapped nor carried over. A
        // clock that counts nanoseconds in 64 bits ends in the year 2262, so 2200 still fits while
        // 9999 above does not.
        auto t = ParseReferenceTime(text);
        ASSERT_TRUE(t) << text;
        EXPECT_EQ(FormatReferenceTime(*t), text);
    }
}

TEST(ReferenceTime, OurFormAndTheSystemsDateAndTimeFormRead)
{
    // The values are picked to expose mix-ups. Day 17 cannot be taken for a month, and hour 16
    // comes out as 4 if an afternoon mark in a twelve-hour form is overlooked.
    const QDateTime at(QDate(2026, 12, 17), QTime(16, 35, 27));
    // The texts built from this locale differ from machine to machine, so the parser has to follow
    // the settings of the system it runs on, beside the fixed forms in the table.
    const QLocale system = QLocale::system();
    struct Case {
        std::string text;
        bool seconds;  // the form keeps the seconds
    };
    const Case cases[] = {
        {"2026-12-17 16:35:27", true},
        {system.toString(at, QLocale::ShortFormat).toStdString(), false},
        {system.toString(at, QLocale::LongFormat).toStdString(), false},
        {system.toString(at.date(), QLocale::ShortFormat).toStdString() + " " +
             system.toString(at.time(), QLocale::LongFormat).toStdString(), true},
        {"17.12.2026 16:35:27", true},
        {"2026-12-17T16:35:27", true},
    };
    for (const Case& c : cases) {
        auto t = ParseReferenceTime(c.text);
        ASSERT_TRUE(t) << c.text;
        // QDateTime turns the seconds since the epoch into local time, so the comparison holds
        // only if the parser took the text as local time. Read as UTC, the hour would be off
        // wherever the two differ.
        QDateTime got = QDateTime::fromSecsSinceEpoch(std::chrono::system_clock::to_time_t(*t));
        EXPECT_EQ(got.date(), at.date()) << c.text;
        EXPECT_EQ(got.time().hour(), 16) << c.text;
        EXPECT_EQ(got.time().minute(), 35) << c.text;
        if (c.seconds) {
            EXPECT_EQ(got.time().second(), 27) << c.text;
        }
    }
    EXPECT_FALSE(ParseReferenceTime("yesterday"));
}

TEST(FolderListing, AFoldersOwnFilesComeBeforeItsSubfolders)
{
    testsupport::TempDir tmp;
    // The files are written in no useful order, so the expected list can only come from the
    // listing's own sorting. note.txt is there to be left out by the pattern.
    for (const char* f : {"z.mob", "a/b.mob", "a/c/d.mob", "a/e.mob", "b/a.mob", "A1.mob", "a/note.txt"})
        testsupport::writeFile(tmp / f, std::string("x"));
    std::vector<std::string> got;
    for (const fs::path& p : ListFilesFoldersLast(tmp.path(), "*.mob"))
        got.push_back(fs::relative(p, tmp.path()).generic_string());
    // Within a the files b.mob and e.mob come first, then the subfolder c with d.mob, and only
    // then folder b. A plain sort by path would put a/c/d.mob between a/b.mob and a/e.mob.
    EXPECT_EQ(got, (std::vector<std::string>{"A1.mob", "z.mob", "a/b.mob", "a/e.mob", "a/c/d.mob", "b/a.mob"}));
}

// Each file stands for one case. a.sec is newer in the working module and is copied; b.sec is
// newer in the copy and stays; new.sec was never saved, so it is not added; gone.sec has no
// working version left and is kept. Only a.sec counts, hence 1.
TEST_F(WorldEdCore, UpdateCopiesOnlyNewerVersionsOfSavedFiles)
{
    testsupport::writeFile(working("maps/a.sec"), std::string("a2"));
    testsupport::writeFile(working("maps/b.sec"), std::string("b2"));
    testsupport::writeFile(working("maps/new.sec"), std::string("n"));
    testsupport::writeFile(clean("maps/a.sec"), std::string("a1"));
    testsupport::writeFile(clean("maps/b.sec"), std::string("b1"));
    testsupport::writeFile(clean("maps/gone.sec"), std::string("g"));
    shiftTime(working("maps/a.sec"), 2h);
    shiftTime(clean("maps/b.sec"), 2h);  // the saved copy is the newer one
    EXPECT_EQ(UpdateSavedFiles(game), 1);
    EXPECT_EQ(read(clean("maps/a.sec")), "a2");
    EXPECT_EQ(read(clean("maps/b.sec")), "b1");
    EXPECT_FALSE(fs::exists(clean("maps/new.sec")));
    EXPECT_EQ(read(clean("maps/gone.sec")), "g");
}

TEST_F(WorldEdCore, CaptureOffersEachNewObjectNameOnce)
{
    testsupport::writeFile(working("maps/m1/mobile/G_ABC_1.mob"), std::string("1"));
    testsupport::writeFile(working("maps/m2/mobile/G_ABC_1.mob"), std::string("2"));
    testsupport::writeFile(working("maps/m2/mobile/G_XYZ.mob"), std::string("x"));
    // An older copy elsewhere in the game folder is not the one to save.
    testsupport::writeFile(clean("maps/m9/G_ABC_1.mob"), std::string("old"));
    MobCapture capture;
    auto a = capture.poll("G_ABC_1", game);
    ASSERT_EQ(a.kind, MobCapture::Kind::Offer);
    EXPECT_EQ(a.file, working("maps/m2/mobile/G_ABC_1.mob"));  // the last match
    // The capture remembers the last object name it dealt with. Asking again gives nothing, and
    // the unrelated text in between does not make it forget. Once G_XYZ has been offered, G_ABC_1
    // is a new name again and is offered a second time.
    EXPECT_EQ(capture.poll("G_ABC_1", game).kind, MobCapture::Kind::Nothing);
    EXPECT_EQ(capture.poll("some text", game).kind, MobCapture::Kind::Nothing);
    EXPECT_EQ(capture.poll("G_ABC_1", game).kind, MobCapture::Kind::Nothing);
    EXPECT_EQ(capture.poll("G_XYZ", game).kind, MobCapture::Kind::Offer);
    EXPECT_EQ(capture.poll("G_ABC_1", game).kind, MobCapture::Kind::Offer);
    // The prefix ignores letter case, the file name match does not.
    EXPECT_EQ(capture.poll("g_xyz", game).kind, MobCapture::Kind::Missing);
    EXPECT_EQ(capture.poll("g_XYZ", game).kind, MobCapture::Kind::Missing);
    EXPECT_EQ(capture.poll("G_NONE", game).kind, MobCapture::Kind::Missing);
    EXPECT_EQ(capture.poll("", game).kind, MobCapture::Kind::Nothing);

    // The file offered by the first poll is saved under its path below the working module, so the
    // m2 version with the text "2" arrives in the copy.
    ASSERT_TRUE(MobCapture::save(a.file, game));
    EXPECT_EQ(read(clean("maps/m2/mobile/G_ABC_1.mob")), "2");
    // A file that already lies in the stripped-down copy has no place to be copied to, and save
    // reports that by returning false.
    EXPECT_FALSE(MobCapture::save(clean("maps/m9/G_ABC_1.mob"), game));
}

TEST_F(WorldEdCore, CaptureListsTheWorkingModuleOncePerRunAndTakesTheLastInTheSystemsOrder)
{
    // A folder's own file comes before its subfolders: the subfolder's file is the last match.
    testsupport::writeFile(working("maps/b_G_DOOR_1.mob"), std::string("own"));
    // In a plain sort by path this file would come before b_G_DOOR_1.mob. It is last only because
    // folders follow the files beside them.
    testsupport::writeFile(working("maps/a/G_DOOR_1.mob"), std::string("sub"));
    testsupport::writeFile(working("maps/a/G_TREE.mob"), std::string("t"));
    MobCapture capture;
    auto door = capture.poll("G_DOOR_1", game);
    ASSERT_EQ(door.kind, MobCapture::Kind::Offer);
    EXPECT_EQ(door.file, working("maps/a/G_DOOR_1.mob"));
    EXPECT_EQ(capture.poll("G_TREE", game).kind, MobCapture::Kind::Offer);
    // The second name was found in the list made for the first, so the folder was read once for
    // both.
    EXPECT_EQ(capture.listings(), 1);
    // A name not in the list is looked for once more (the map may have been saved meanwhile).
    testsupport::writeFile(working("maps/a/G_NEW.mob"), std::string("n"));
    EXPECT_EQ(capture.poll("G_NEW", game).kind, MobCapture::Kind::Offer);
    // G_NEW was written after the list was made. Missing it there caused one fresh listing, which
    // found the file and raised the number from 1 to 2.
    EXPECT_EQ(capture.listings(), 2);
}

// The capture looks at every mob file below the game folder (the stripped-down copy's own aside)
// and takes the last in the system's order; a file outside the working module keeps its path
// below its own module folder in the copy, any other its path below the game folder.
TEST_F(WorldEdCore, CaptureSearchesTheWholeGameFolder)
{
    testsupport::writeFile(working("maps/m1/mobile/G_BOAT.mob"), std::string("working"));
    testsupport::writeFile(game / "modules/Vorlane/maps/m3/mobile/G_ONLY_HERE.mob", std::string("campaign"));
    testsupport::writeFile(game / "modules/Zeta/maps/m1/mobile/G_BOAT.mob", std::string("zeta"));
    testsupport::writeFile(game / "G_LOOSE.mob", std::string("loose"));
    testsupport::writeFile(clean("maps/m1/mobile/G_BOAT.mob"), std::string("saved copy"));
    // found is the file poll should offer and place is where its copy belongs. For G_BOAT, Zeta
    // sorts after Vorlane.PATCH5, so its file wins; dropping modules/Zeta leaves
    // maps/m1/mobile/G_BOAT.mob below the copy. G_LOOSE.mob is in no module and keeps its path
    // below the game folder.
    struct Case {
        const char* text;
        fs::path found;
        fs::path place;
    } cases[] = {
        {"G_ONLY_HERE", game / "modules/Vorlane/maps/m3/mobile/G_ONLY_HERE.mob", clean("maps/m3/mobile/G_ONLY_HERE.mob")},
        {"G_BOAT", game / "modules/Zeta/maps/m1/mobile/G_BOAT.mob", clean("maps/m1/mobile/G_BOAT.mob")},
        {"G_LOOSE", game / "G_LOOSE.mob", clean("G_LOOSE.mob")},
    };
    MobCapture capture;
    for (const Case& c : cases) {
        auto found = capture.poll(c.text, game);
        ASSERT_EQ(found.kind, MobCapture::Kind::Offer) << c.text;
        EXPECT_EQ(found.file, c.found) << c.text;
        EXPECT_EQ(MobCapture::placeInCopy(found.file, game), c.place) << c.text;
        ASSERT_TRUE(MobCapture::save(found.file, game)) << c.text;
        // For G_BOAT the copy already held a file reading "saved copy", so this also shows that
        // saving replaces an earlier version.
        EXPECT_EQ(read(c.place), read(c.found)) << c.text;
    }
    // An empty path means that the file has no place in the copy, either because it is in there
    // already or because it lies outside the game folder.
    EXPECT_TRUE(MobCapture::placeInCopy(clean("maps/m1/mobile/G_BOAT.mob"), game).empty());
    EXPECT_TRUE(MobCapture::placeInCopy(tmp / "Elsewhere" / "G_BOAT.mob", game).empty());
}

// Only files directly inside the campaign's maps folder are removed, with or without an extension.
// The clearing does not go down into subfolders, so sub and its map file remain.
TEST_F(WorldEdCore, MapsCacheLosesItsFilesOnly)
{
    fs::path maps = game / "modules" / "Vorlane" / "maps";
    testsupport::writeFile(maps / "a.map", std::string("1"));
    testsupport::writeFile(maps / "noext", std::string("1"));
    testsupport::writeFile(maps / "sub" / "keep.map", std::string("1"));
    ClearMapsCache(game);
    EXPECT_FALSE(fs::exists(maps / "a.map"));
    EXPECT_FALSE(fs::exists(maps / "noext"));
    EXPECT_TRUE(fs::exists(maps / "sub" / "keep.map"));
}

} // namespace
