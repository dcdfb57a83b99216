// The ".scr" layout, the ".cmt" comment file and script IDs taken from file names.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Errors.h"
#include "platform/Files.h"
#include "runeslate/core/ScriptFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

namespace {

using namespace runeslate;
namespace fs = std::filesystem;

// Pins down how a script record is laid out in bytes, how its comments are kept in a companion
// file and how IDs are read from file names. A script is a 64-byte header followed by 132 bytes a
// line: condition, THEN and ELSE statements of 44 bytes each. Several tests start from the
// one-line record built here, turn it into bytes or a file, and compare what is read back. Others
// feed in damaged data or block a save, and check that the record or the files on disk stay as
// they were.
scriptrec oneLineScript()
{
    scriptrec s;
    s.attachedBits = 0x80000001u;
    s.counters = {1, 2, 3, 255};
    s.setDescription("hermit");
    s.flags = kMagicalTrap | kRadiusFive;
    s.maxLinesAllocated = 10;
    s.reserved = 77;
    s.lineCount = 1;
    s.lines[0].condition.opcode = 5;
    s.lines[0].condition.types[0] = 3;
    s.lines[0].condition.values[0] = -2;
    s.lines[0].thenAction.opcode = 7;
    return s;
}

TEST(ScriptFile, HeaderAndStatementsSitAtTheirOffsets)
{
    platform::Bytes b = ScriptFileBytes(oneLineScript());
    ASSERT_EQ(b.size(), 64u + 132u);
    EXPECT_EQ(platform::getU32(b, 0, ""), 0x80000001u);
    EXPECT_EQ(b[4], 1);
    EXPECT_EQ(b[7], 255);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[8]), 6), "hermit");
    // The six letters fill bytes 8 to 13, so a shorter description is followed by a zero byte.
    EXPECT_EQ(b[14], 0);
    // The two flags set in the sample combine to 128 + 2 = 130.
    EXPECT_EQ(platform::getU32(b, 48, ""), 130u);
    EXPECT_EQ(platform::getU32(b, 52, ""), 1u);
    EXPECT_EQ(platform::getU32(b, 56, ""), 10u);
    EXPECT_EQ(platform::getU32(b, 60, ""), 77u);
    EXPECT_EQ(platform::getU32(b, 64, ""), 5u);                 // condition opcode
    EXPECT_EQ(b[68], 3);                                        // first type byte
    // The type here is 3, below 5, so the slot is one 32-bit number and -2 is stored in two's
    // complement.
    EXPECT_EQ(platform::getU32(b, 76, ""), 0xFFFFFFFEu);        // first slot, 32-bit value
    // A statement is a 4-byte opcode, 8 type bytes and 8 slots of 4 bytes, 44 in all, so THEN
    // starts that far after the condition.
    EXPECT_EQ(platform::getU32(b, 64 + 44, ""), 7u);            // THEN opcode

    scriptrec back;
    ReadScriptBytes(b, back);
    EXPECT_EQ(back, oneLineScript());
}

TEST(ScriptFile, DescriptionOfFortyCharactersHasNoNul)
{
    scriptrec s;
    std::string forty(40, 'x');
    // 43 characters go in and the last three are dropped, because the field is 40 bytes wide, from
    // 8 up to the flags at 48.
    s.setDescription(forty + "cut");
    platform::Bytes b = ScriptFileBytes(s);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[8]), 40), forty);
    scriptrec back;
    ReadScriptBytes(b, back);
    EXPECT_EQ(back.descriptionText(), forty);

    s.setDescription("ab");
    // The target still holds forty characters from the read above, so this also shows that a
    // shorter description replaces all of them.
    ReadScriptBytes(ScriptFileBytes(s), back);
    EXPECT_EQ(back.descriptionText(), "ab");
}

TEST(ScriptFile, SlotsOfTypeFiveAndAboveHoldTwoSixteenBitWords)
{
    scriptrec s;
    s.lineCount = 1;
    ScriptStatement& st = s.lines[0].thenAction;
    st.types[0] = kPcVariable;
    // Too large for 16 bits: only the low word is stored, 70000 - 65536 = 4464, and the extra
    // takes the other two bytes.
    st.values[0] = 70000;
    st.extras[0] = 3;
    st.types[1] = 12;   // an object index of 5 or more
    st.values[1] = 0;
    platform::Bytes b = ScriptFileBytes(s);
    // Header, then the condition statement, then the opcode and type bytes of THEN.
    const std::size_t slot0 = 64 + 44 + 12;
    EXPECT_EQ(platform::getU16(b, slot0, ""), 4464u);
    EXPECT_EQ(platform::getU16(b, slot0 + 2, ""), 3u);
    EXPECT_EQ(platform::getU32(b, slot0 + 4, ""), 0u);

    scriptrec back;
    ReadScriptBytes(b, back);
    EXPECT_EQ(back.lines[0].thenAction.values[0], 4464);
    EXPECT_EQ(back.lines[0].thenAction.extras[0], 3);
}

TEST(ScriptFile, ReadingASixteenBitSlotKeepsTheUpperHalfOfTheValue)
{
    platform::ByteWriter w;
    w.i32(1);
    for (int i = 0; i < 8; ++i) w.u8(i == 0 ? 6 : 0);
    w.u16(0x1234);
    w.u16(9);
    w.zeros(28);
    platform::ByteReader r(w.data());
    ScriptStatement st;
    // Reading replaces only the low 16 bits, so 0x0005 stays above the 0x1234 from the file. A
    // caller that reuses a statement keeps its old upper half.
    st.values[0] = 0x00050000;
    ReadStatementRecord(r, st);
    EXPECT_EQ(st.values[0], 0x00051234);
    EXPECT_EQ(st.extras[0], 9);
}

TEST(ScriptFile, DamagedFilesAreRefusedAndTheRecordKept)
{
    scriptrec keep = oneLineScript();
    platform::Bytes good = ScriptFileBytes(keep);

    struct Case {
        const char* what;
        platform::Bytes bytes;
    };
    platform::Bytes tooMany = good;
    platform::putU32(tooMany, 52, 502, "");
    platform::Bytes negative = good;
    // Read as a signed count this is -1.
    platform::putU32(negative, 52, 0xFFFFFFFFu, "");
    // The header still promises one line, but only 195 of the 196 bytes are there.
    platform::Bytes shortLine(good.begin(), good.end() - 1);
    platform::Bytes shortHeader(good.begin(), good.begin() + 63);
    for (const Case& c : {Case{"502 lines", tooMany}, Case{"negative count", negative},
                          Case{"truncated line", shortLine}, Case{"truncated header", shortHeader}}) {
        scriptrec s = keep;
        EXPECT_THROW(ReadScriptBytes(c.bytes, s), platform::FormatError) << c.what;
        // A refused read must leave the caller's record untouched, not half filled.
        EXPECT_EQ(s, keep) << c.what;
    }
}

TEST(ScriptFile, CommentsGoToTheCommentFileAndComeBack)
{
    testsupport::TempDir dir;
    scriptrec s = oneLineScript();
    s.comments = {{"// guard the door", 4}, {"//", 9}};
    s.scriptId = 123;
    fs::path path = dir / "00123hermit.scr";
    SaveScriptFile(s, path);
    // The count comes first, then two rows for each comment: its text and its line number. Every
    // row ends in CR LF.
    EXPECT_EQ(platform::readFileText(dir / "00123hermit.cmt"), "2\r\n// guard the door\r\n4\r\n//\r\n9\r\n");

    scriptrec back;
    LoadScriptFile(back, path);
    EXPECT_EQ(back, s);
    EXPECT_EQ(back.scriptId, 123);
}

TEST(ScriptFile, EmptyScriptIsSixtyFourBytesAndSavingItDeletesTheOldCommentFile)
{
    testsupport::TempDir dir;
    fs::path path = dir / "00001empty.scr";
    // This old file is well formed, so a save without comments may delete it; a damaged one is
    // kept, as a later test shows.
    testsupport::writeFile(dir / "00001empty.cmt", std::string_view("1\r\n//old\r\n3\r\n"));
    SaveScriptFile(scriptrec{}, path);
    EXPECT_EQ(fs::file_size(path), 64u);
    EXPECT_FALSE(fs::exists(dir / "00001empty.cmt"));
    // Only the script file is left: no temporary file stays behind.
    EXPECT_EQ(platform::listFolder(dir.path(), "*").size(), 1u);
}

TEST(ScriptFile, SavingRefusesWhatTheFormatCannotHold)
{
    testsupport::TempDir dir;
    fs::path path = dir / "x.scr";
    testsupport::writeFile(path, std::string_view("old"));
    scriptrec s;
    s.lineCount = 502;
    EXPECT_THROW(SaveScriptFile(s, path), platform::FormatError);
    // Back to a valid count, so the next refusal can only come from the 122 comments.
    s.lineCount = 0;
    s.comments.resize(122, {"//c", 3});
    EXPECT_THROW(SaveScriptFile(s, path), platform::FormatError);
    // Both refusals come before the existing file is touched.
    EXPECT_EQ(platform::readFileText(path), "old");
}

TEST(ScriptFile, DamagedCommentFilesAreRefused)
{
    // A count the lines do not fill, and lines past the count's comments, which a save would
    // drop: refused whole.
    for (const char* text : {"122\r\n", "x\r\n", "2\r\n//a\r\n3\r\n", "1\r\n//a\r\nthree\r\n", "",
                             "1\r\n//a\r\n3\r\n//b\r\n"}) {
        EXPECT_THROW(ParseCommentFile(text), platform::FormatError) << text;
    }
    // Bare LF endings and negative line numbers are accepted.
    EXPECT_EQ(ParseCommentFile("1\n//a\n-2\n").at(0).line, -2);
    // Blank rows after the last comment are harmless, unlike a further comment beyond the count.
    EXPECT_EQ(ParseCommentFile("1\r\n//a\r\n3\r\n\r\n\r\n").size(), 1u);
}

// A comment file that cannot be read is never deleted or replaced unless the caller says so;
// saving writes both files or neither.
TEST(ScriptFile, SavingKeepsAnUnreadableCommentFileAndWritesBothFilesOrNeither)
{
    testsupport::TempDir dir;
    const fs::path path = dir / "00001gate.scr";
    const fs::path cmt = dir / "00001gate.cmt";
    // Promises three comments but holds two, which makes it unreadable.
    const std::string damaged = "3\r\n// the gate opens\r\n3\r\n// counts crossings\r\n7\r\n";
    testsupport::writeFile(cmt, std::string_view(damaged));
    EXPECT_NE(UnreadableCommentFile(path), "");
    scriptrec s = oneLineScript();
    // With no comments to write, the save succeeds and leaves the damaged file alone.
    SaveScriptFile(s, path);
    EXPECT_EQ(platform::readFileText(cmt), damaged);
    s.comments = {{"// new", 3}};
    const platform::Bytes before = platform::readFile(path);
    // A save would now shrink the script from 196 bytes to 64, so unchanged bytes prove that it
    // was not written.
    s.lineCount = 0;
    EXPECT_THROW(SaveScriptFile(s, path), platform::IoError);
    EXPECT_EQ(platform::readFile(path), before);
    EXPECT_EQ(platform::readFileText(cmt), damaged);
    SaveScriptFile(s, path, {}, DamagedComments::Replace);
    EXPECT_EQ(platform::readFileText(cmt), "1\r\n// new\r\n3\r\n");
    EXPECT_EQ(fs::file_size(path), 64u);

    // A read-only comment file: neither file changes, whether it would be replaced or deleted.
    fs::permissions(cmt, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // One comment calls for replacing the file, none for deleting it.
    for (std::size_t comments : {1u, 0u}) {
        s.comments.resize(comments, {"// other", 3});
        // A written script would be 196 bytes long, so a size of 64 shows that the earlier one is
        // still there.
        s.lineCount = 1;
        EXPECT_THROW(SaveScriptFile(s, path), platform::IoError);
        EXPECT_EQ(fs::file_size(path), 64u);
        EXPECT_EQ(platform::readFileText(cmt), "1\r\n// new\r\n3\r\n");
    }
    EXPECT_EQ(platform::listFolder(dir.path(), "*").size(), 2u);   // no temporary file left
}

TEST(ScriptFile, LoadingAMissingFileRaisesTheFileError)
{
    testsupport::TempDir dir;
    scriptrec s;
    EXPECT_THROW(LoadScriptFile(s, dir / "00002none.scr"), platform::IoError);
}

TEST(ScriptFile, DescriptionIsReadFromTheHeaderAlone)
{
    testsupport::TempDir dir;
    scriptrec s = oneLineScript();
    SaveScriptFile(s, dir / "a.scr");
    EXPECT_EQ(ReadScriptDescription(dir / "a.scr"), "hermit");
}

TEST(ScriptFile, ScriptIdAndNameComeFromTheFileName)
{
    struct Case {
        std::string path, id, name;
    };
    // The ID is a five-character numeric prefix in which a minus sign takes one place. Without
    // such a prefix the ID is "0" and the name comes back whole, folder included. Backslashes
    // separate folders too.
    for (const Case& c : {Case{"00123hermit.scr", "00123", "hermit.scr"},
                          Case{"C:\\game\\scr\\00123hermit.scr", "00123", "hermit.scr"},
                          Case{"/x/hermit.scr", "0", "/x/hermit.scr"},
                          Case{"-1234x.scr", "-1234", "x.scr"},
                          Case{"12a45b.scr", "0", "12a45b.scr"}}) {
        EXPECT_EQ(ScriptIdFromName(c.path), c.id) << c.path;
        EXPECT_EQ(ScriptNameWithoutId(c.path), c.name) << c.path;
    }
    EXPECT_EQ(ScriptIdNumber("-1234x.scr"), -1234);
    EXPECT_EQ(FormatScriptId(42), "00042");
}

TEST(ScriptFile, TypedScriptIdsMustFitTheFiveDigitPrefix)
{
    EXPECT_EQ(ParseScriptId("0"), 0);
    EXPECT_EQ(ParseScriptId(" 99999 "), 99999);
    // A minus sign is refused here, although a file name may carry a negative ID. The last entry
    // is also too large for a 32-bit integer.
    for (const char* bad : {"100000", "-1", "", "12x", "99999999999"}) EXPECT_FALSE(ParseScriptId(bad)) << bad;
}

} // namespace
