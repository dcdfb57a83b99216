// Word routines, the message-file entry rule, and the opcode tables in folder and archive mode.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/core/DatLib.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "runeslate/core/OpcodeTables.h"
#include "runeslate/core/ScriptArchive.h"
#include "runeslate/core/ScriptMes.h"
#include "runeslate/core/Words.h"
#include "tests/runeslate/SyntheticWording.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

namespace {

using namespace runeslate;
namespace fs = std::filesystem;

// The empty text passes IsNumber but makes ToNumber throw, so a true answer from the first does
// not promise that the second can convert.
TEST(Words, NumberTest)
{
    for (const char* yes : {"123", "-5", "", "0"}) EXPECT_TRUE(IsNumber(yes)) << yes;
    for (const char* no : {"-", "5-", "1.5", "+5", "a1"}) EXPECT_FALSE(IsNumber(no)) << no;
    EXPECT_THROW(ToNumber(""), NumberError);
    EXPECT_THROW(ToNumber("2147483648"), NumberError);
    EXPECT_EQ(ToNumber("-2147483648"), INT32_MIN);
}

TEST(Words, WordsAreRunsOutsideTheSeparators)
{
    EXPECT_EQ(CountWords("  a b::c ", " :"), 3u);
    EXPECT_EQ(GetWord(2, "a b::c", " :"), "b");
    // Words count from 1; a number past the last word, zero or a negative number gives the empty
    // text, not an error.
    EXPECT_EQ(GetWord(4, "a b::c", " :"), "");
    EXPECT_EQ(GetWord(0, "a b", " "), "");
    EXPECT_EQ(GetWord(-3, "a b", " "), "");
    // The position counts from 1 too: c is at offset 5, so the result is 6, and 0 means no such
    // word.
    EXPECT_EQ(FindWordStart(3, "a b::c", " :"), 6u);
    EXPECT_EQ(FindWordStart(0, "a", " "), 0u);
    // The arguments are the text to find, its replacement and the text to work on. Replaced text
    // is not searched again: the two pairs in aaaa become aa, which is not shortened to a.
    EXPECT_EQ(ReplaceAll("aa", "a", "aaaa"), "aa");
    EXPECT_EQ(ReplaceAll("", "x", "abc"), "abc");
}

TEST(Words, LineNumbersAndLeadingBlanksComeOff)
{
    EXPECT_EQ(RemoveLineNumber("0. IF x"), "IF x");
    EXPECT_EQ(RemoveLineNumber("12. y"), "y");
    EXPECT_EQ(RemoveLineNumber("123. z"), "z");
    // One to three digits before the dot come off; a number of four digits stays.
    EXPECT_EQ(RemoveLineNumber("1234. z"), "1234. z");
    EXPECT_EQ(RemoveLineNumber("//a.b"), "//a.b");   // a comment keeps its text
    EXPECT_EQ(RemoveLineNumber("    THEN a.b"), "    THEN a.b");
    EXPECT_EQ(StripLeadingBlanks(std::string(10, ' ') + "x"), "x");
    EXPECT_EQ(StripLeadingBlanks(std::string(11, ' ') + "x"), " x");
}

TEST(ScriptMes, AnEntryStandsWholeOnOneLine)
{
    // Entries 6 to 10 each break the rule in one way: empty text, a blank between the brace pairs,
    // text after the entry, a blank before it, and text that runs over a line end.
    ScriptMesFile f = ScriptMesFile::parse(
        "{5}{Open the door}\r\n{6}{}\r\n{7} {x}\r\n{8}{x} //note\r\n {9}{x}\r\n{10}{first\r\nsecond}\r\n"
        "// a comment\r\n{5}{again}\r\n");
    EXPECT_EQ(f.count(), 2u);   // {5}{Open the door} and the second {5}
    // Number 5 is given twice: the count includes both, but the lookup returns the first.
    EXPECT_EQ(f.entry(5), "Open the door");
    for (int n : {6, 7, 8, 9, 10}) EXPECT_FALSE(f.entry(n)) << n;
}

TEST(ScriptMes, MissingFileShowsTheErrorBox)
{
    testsupport::TempDir dir;
    std::vector<std::string> boxes;
    auto box = [&boxes](const std::string& s) { boxes.push_back(s); };
    // Counting reports the missing file and answers 0, while fetching an entry reports it and
    // throws, hence two boxes.
    EXPECT_EQ(CountMesEntries(dir / "none.mes", box), 0u);
    EXPECT_THROW(GetMesEntry(1, dir / "none.mes", box), platform::IoError);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].rfind("Couldn't find \"" + (dir / "none.mes").string() + "\"\n\rI was looking for it in ", 0), 0u);
}

// googletest builds a new fixture for each test, so a test may delete or rewrite its wording files
// without affecting the next one.
class Tables : public ::testing::Test {
protected:
    void SetUp() override
    {
        rstest::writeSyntheticWording(dir / "semes");
    }
    testsupport::TempDir dir;
    OpcodeTables tables;
    std::vector<std::string> messages;
    MessageSink sink = [this](const std::string& s) { messages.push_back(s); };
};

TEST_F(Tables, FolderModeFillsTheFourTables)
{
    LoadOpcodeTables(tables, {dir.path(), false}, sink);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(tables.lastAction, static_cast<int>(rstest::syntheticActions().size()) - 1);
    EXPECT_EQ(tables.ActionNames[1], "assign (num) to (num)");
    EXPECT_EQ(tables.ConditionNames[0], "");
    EXPECT_EQ(tables.ConditionNames[3], "(obj) is dead");
    EXPECT_EQ(tables.FocusNames[22], "Player");
    EXPECT_EQ(tables.ValueKindNames[5], "PC Variable");
}

TEST_F(Tables, FolderModeFallsBackToDataSemes)
{
    // The wording lies only under data, so the first folder tried is absent; that is reported once
    // and loading goes on.
    fs::path game = dir / "game";
    rstest::writeSyntheticWording(game / "data" / "semes");
    LoadOpcodeTables(tables, {game, false}, sink);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], game.string() + "\\semes doesn't exist. Trying " + game.string() + "\\data\\semes");
    EXPECT_EQ(tables.FocusNames[9], "Attachee");
}

TEST_F(Tables, MissingActionFileLeavesItsTableEmptyOtherFilesStopTheLoading)
{
    fs::remove(dir / "semes" / "action.mes");
    LoadOpcodeTables(tables, {dir.path(), false}, sink);
    // lastAction is the highest filled index, not a count, so an empty action table shows as -1.
    EXPECT_EQ(tables.lastAction, -1);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(tables.FocusNames[9], "Attachee");

    fs::remove(dir / "semes" / "focus.mes");
    // This copy holds the names of the load before, so the comparison shows that the failing load
    // did not clear them.
    OpcodeTables untouched = tables;
    EXPECT_THROW(LoadOpcodeTables(tables, {dir.path(), false}, sink), platform::IoError);
    EXPECT_EQ(tables.FocusNames, untouched.FocusNames);
}

TEST_F(Tables, ActionFileLongerThanTheTableIsCut)
{
    testsupport::MesEntries many;
    // The two letter counts together make each text different: entry 27 has 27 % 26 + 1 = 2 of a
    // and 27 / 26 + 1 = 2 of b, giving "act aabb".
    for (int i = 0; i < 230; ++i)
        many.emplace_back(i, "act " + std::string(static_cast<std::size_t>(i % 26 + 1), 'a') +
                                 std::string(static_cast<std::size_t>(i / 26 + 1), 'b'));
    testsupport::writeMesFile(dir / "semes" / "action.mes", many);
    LoadOpcodeTables(tables, {dir.path(), false}, sink);
    // Indexes 0 to 200 are kept, 201 of the 230 entries.
    EXPECT_EQ(tables.lastAction, 200);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("230"), std::string::npos);
}

TEST_F(Tables, TemplatesWithMoreThanEightPlaceholdersAreLeftOut)
{
    std::string nine = "do";
    for (int i = 0; i < 9; ++i) nine += " (num)";
    testsupport::writeMesFile(dir / "semes" / "action.mes", {{0, "do nothing"}, {1, nine}, {2, "print (num)"}});
    LoadOpcodeTables(tables, {dir.path(), false}, sink);
    // The refused template leaves a gap: slot 1 stays empty, and entry 2 keeps its index, because
    // an opcode is a position in the table.
    EXPECT_EQ(tables.ActionNames[1], "");
    EXPECT_FALSE(tables.isKnownOpcode(1, OpcodeKind::Action));
    EXPECT_EQ(tables.ActionNames[2], "print (num)");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("at most 8"), std::string::npos);
}

TEST_F(Tables, TemplateRoutines)
{
    // A placeholder must be a word of its own: a colon ends a word, but underscores join their
    // neighbours, so the second text has none.
    EXPECT_EQ(CountPlaceholders("give (obj) a reward of (num):x"), 2);
    EXPECT_EQ(CountPlaceholders("give_(num)_coins"), 0);
    // Placeholders count from 0 and words from 1: (num) is placeholder 1 and the sixth word.
    // Placeholder 2 does not exist, which gives 0.
    EXPECT_EQ(PlaceholderWordIndex(1, "give (obj) a reward of (num)"), 6);
    EXPECT_EQ(PlaceholderWordIndex(2, "give (obj) a reward of (num)"), 0);
    EXPECT_EQ(PlaceholderKind(0, "give (obj) a reward of (num)"), "(obj)");
    EXPECT_EQ(PlaceholderKind(5, "give (obj)"), "");
}

TEST_F(Tables, ObjectNames)
{
    LoadOpcodeTables(tables, {dir.path(), false}, sink);
    EXPECT_EQ(tables.FocusIndex("local_OBJECT"), 21);
    // An unknown name yields index 0, so IsFocusName is the call that tells whether a name exists.
    EXPECT_EQ(tables.FocusIndex("nobody"), 0);
    EXPECT_FALSE(tables.IsFocusName("nobody"));
    EXPECT_TRUE(tables.IsFocusName("current_looped_object"));
    // The first name in table order wins, wherever the other stands in the text.
    EXPECT_EQ(tables.MatchFocusName(1, "make Player follow any item in vicinity"), "Any Item in Vicinity");
    EXPECT_EQ(tables.MatchFocusName(1, "make Player follow Triggerer"), "Player");
    // The number is the word to start from: at 3 the search begins at "follow", past Player.
    EXPECT_EQ(tables.MatchFocusName(3, "make Player follow Triggerer"), "Triggerer");
    EXPECT_EQ(tables.MatchFocusName(1, "nothing here"), "");
}

// Archive mode: the wording files are members of the game's archives.
class ArchiveTables : public Tables {
protected:
    // An archive in the data folder holding the given files of `from` under "semes\".
    void makeArchive(const std::string& name, const fs::path& from, const std::vector<std::string>& files)
    {
        // The directory is written last, after the members it has to list have been added.
        vordat::datfileheader dat;
        vordat::NewDatFile(dat, (dir / name).string());
        for (const auto& f : files) vordat::AddDatFile(dat, vordat::DatAddItemFor("semes\\" + f, from));
        vordat::WriteDatDirectory(dat);
    }
};

TEST_F(ArchiveTables, ArchiveModeReadsTheMembersWithoutWritingFiles)
{
    makeArchive("vorlane3.dat", dir.path(), {"action.mes", "condition.mes", "focus.mes", "value.mes"});
    fs::path newer = dir / "newer";
    testsupport::writeMesFile(newer / "semes" / "action.mes", {{0, "do nothing"}, {1, "newer action"}});
    makeArchive("vorlane4.dat", newer, {"action.mes"});
    // With the folder gone, only the archives can supply the wording. The listing is taken after
    // this, so it can be compared with the one after loading.
    fs::remove_all(dir / "semes");
    auto before = platform::listRecursive(dir.path());

    vordat::datfileheader game;
    LoadOpcodeTablesFromArchives(tables, dir.path(), sink, &game);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(tables.lastAction, 1);   // action.mes of vorlane4.dat
    EXPECT_EQ(tables.ActionNames[1], "newer action");
    EXPECT_EQ(tables.ConditionNames[3], "(obj) is dead");
    // The header handed back is that of vorlane3.dat, although the action names came from
    // vorlane4.dat.
    EXPECT_EQ(game.archivePath, (dir / "vorlane3.dat").string());
    EXPECT_EQ(platform::listRecursive(dir.path()), before);
}

TEST_F(ArchiveTables, MissingMemberIsRefused)
{
    makeArchive("vorlane3.dat", dir.path(), {"action.mes", "condition.mes", "value.mes"});
    // Folder mode fills the tables first, so that the refused archive load has contents it could
    // spoil.
    LoadOpcodeTables(tables, {dir.path(), false}, sink);
    OpcodeTables before = tables;
    try {
        LoadOpcodeTables(tables, {dir.path(), true}, sink);
        // FAIL returns from the test, so the comparison at the end is reached only through the
        // catch; another exception type would escape and fail the test.
        FAIL() << "no error";
    } catch (const platform::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("semes\\focus.mes"), std::string::npos);
    }
    EXPECT_EQ(tables.ActionNames, before.ActionNames);
}

TEST_F(ArchiveTables, MissingArchiveRaisesTheFileError)
{
    EXPECT_ANY_THROW(LoadOpcodeTables(tables, {dir / "nothing", true}, sink));
}

} // namespace
