// Reading and replacing message-file entries: first-match rules, sequential mode, multi-line
// entries and the whole-file rewrite.
#include <fstream>
#include <random>

#include "shell_fixture.h"
#include "platform/Errors.h"

using namespace atelier;
using shelltest::ProjectTest;
using testsupport::writeFile;

namespace {

// Pins how numbered entries of the form {key}{text} are found and rewritten, on files written byte
// for byte so that line ends, marks and comments count. The free functions come first: the readers
// return text, and the Replace functions write to disk at once. MesFile follows; it reads the file
// when constructed, takes edits in memory and writes them at save(). Sequential reads share the
// global MesSequentialLine, so tests that depend on the position set it first. An edit that has no
// single place, or would not read back, throws MesEntryLocked and leaves the bytes alone.
struct ReadCase {
    const char* name;
    const char* content;
    int n;
    const char* expected;
};

class ReadMesEntryTable : public ProjectTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadMesEntryTable, ReturnsTheFirstLineHoldingTheKey)
{
    const ReadCase& c = GetParam();
    // The content is a C string and ends at its first NUL, so a case holding one needs another
    // type, as OddFile has.
    writeFile(conf("t.mes"), std::string(c.content));
    EXPECT_EQ(ReadMesEntry(conf("t.mes"), c.n, false), c.expected) << c.name;
}

// Braces are dropped rather than matched, so text behind the closing one comes along: {12}{Long
// Sword}  // weapon gives "Long Sword  // weapon". The key is compared as text with its braces,
// which keeps 5 apart from 15 and {012} apart from 12. A hash ends the text, and a leading
// quotation mark limits it to the quoted part, where a doubled mark stands for one.
const ReadCase kReadCases[] = {
    {"plain", "{1}{one}\r\n{2}{two}\r\n", 2, "two"},
    {"empty text ends the search", "{5}{}\r\n{5}{later}\r\n", 5, ""},
    {"key of 5 is not inside 15", "{15}{x}\r\n{5}{y}\r\n", 5, "y"},
    {"hash cuts the text", "{7}{a#b}\r\n", 7, "a"},
    {"text after the closing brace stays", "{12}{Long Sword}  // weapon\r\n", 12, "Long Sword  // weapon"},
    {"commented line is no entry", "//{12}{old}\r\n{12}{new}\r\n", 12, "new"},
    {"indented commented line is no entry", "  // {12}{old}\r\n{12}{new}\r\n", 12, "new"},
    {"key inside a comment after an entry", "{5}{five} // was {12}{old}\r\n{12}{new}\r\n", 12, "new"},
    {"quoted text alone", "{3}{\"quoted\" rest}\r\n", 3, "quoted"},
    {"doubled quotes", "{3}{\"say \"\"hi\"\"\"}\r\n", 3, "say \"hi\""},
    {"only the first line of a multi-line entry", "{4}{first\r\nsecond}\r\n", 4, "first"},
    {"missing entry", "{1}{one}\r\n", 9, ""},
    {"leading zero is another key", "{012}{x}\r\n", 12, ""},
    {"LF line ends", "{1}{one}\n{2}{two}\n", 2, "two"},
    {"negative number", "{-3}{minus}\r\n", -3, "minus"},
    {"binary noise", "\xff\x01{\x01}}{{{1}\x02{\xfe}", 1, ""},
};

// Without a name generator the cases are only numbered, so the c.name printed on failure tells
// which one it was.
INSTANTIATE_TEST_SUITE_P(Cases, ReadMesEntryTable, ::testing::ValuesIn(kReadCases));

// The single-line reader treats a missing file like a missing entry, while the multi-line reader
// and the Replace functions raise an IoError for it.
TEST_F(ProjectTest, ReadMesEntryOfAMissingFileIsEmpty)
{
    EXPECT_EQ(ReadMesEntry(conf("none.mes"), 1, false), "");
    EXPECT_EQ(ReadMesEntry(conf("none.mes"), 1, true), "");
}

TEST_F(ProjectTest, SequentialModeStartsWhereTheLastMatchWas)
{
    writeFile(conf("s.mes"), std::string("{1}{a}\r\n{2}{b}\r\n{1}{again}\r\n{3}{c}\r\n"));
    // The position is global and may be left over from an earlier read.
    MesSequentialLine = 0;
    EXPECT_EQ(ReadMesEntry(conf("s.mes"), 2, true), "b");
    // Lines count from 0, and entry 2 stands on the second one.
    EXPECT_EQ(MesSequentialLine, 1);
    // Entry 1 is found again only at or after the remembered line.
    EXPECT_EQ(ReadMesEntry(conf("s.mes"), 1, true), "again");
    EXPECT_EQ(MesSequentialLine, 2);
    // A non-sequential read neither uses nor moves the position.
    EXPECT_EQ(ReadMesEntry(conf("s.mes"), 1, false), "a");
    EXPECT_EQ(MesSequentialLine, 2);
    // A position past the end finds nothing, and the search does not start over from the top,
    // although entry 3 is in the file.
    MesSequentialLine = 99;
    EXPECT_EQ(ReadMesEntry(conf("s.mes"), 3, true), "");
}

// Both texts have the same length, so the size of the file does not tell the second version from
// the first.
TEST_F(ProjectTest, AChangedFileIsReadAgain)
{
    writeFile(conf("c.mes"), std::string("{1}{old}\r\n"));
    EXPECT_EQ(ReadMesEntry(conf("c.mes"), 1, false), "old");
    writeFile(conf("c.mes"), std::string("{1}{new}\r\n"));
    EXPECT_EQ(ReadMesEntry(conf("c.mes"), 1, false), "new");
}

TEST_F(ProjectTest, AFileRewrittenInPlaceWithTheSameSizeIsReadAgain)
{
    // Same inode, same size and (with coarse time stamps) possibly the same time.
    for (const char* text : {"{1}{aaa}\r\n", "{1}{bbb}\r\n", "{1}{ccc}\r\n"}) {
        // The temporary stream is closed at the end of the statement, so the bytes are on disk
        // before the read below.
        std::ofstream(conf("p.mes"), std::ios::binary | std::ios::trunc) << text;
        // The text starts behind the four characters {1}{ and is three long, so the first round
        // expects "aaa".
        EXPECT_EQ(ReadMesEntry(conf("p.mes"), 1, false), std::string(text).substr(4, 3));
    }
}

TEST_F(ProjectTest, MultilineEntriesJoinTheirLinesWithCrLf)
{
    writeFile(conf("m.mes"), std::string("{4}{x}\r\n{5}{line one\r\nline two\r\nline three}  // note\r\n{6}{y}\r\n"));
    EXPECT_EQ(ReadMesEntryMultiline(conf("m.mes"), 5, false), "line one\r\nline two\r\nline three  // note");
    // The last argument cuts the comment from its slashes on, but the two blanks before them stay.
    EXPECT_EQ(ReadMesEntryMultiline(conf("m.mes"), 5, true), "line one\r\nline two\r\nline three  ");
    EXPECT_EQ(ReadMesEntryMultiline(conf("m.mes"), 4, false), "x");
    // A missing entry gives an empty text; only a missing file throws.
    EXPECT_EQ(ReadMesEntryMultiline(conf("m.mes"), 9, false), "");
}

// Reading is lenient where writing is not: the same kind of entry is refused by
// ReplaceMesEntryMultiline, because where it ends is unknown.
TEST_F(ProjectTest, MultilineEntryWithoutClosingBraceStopsAtTheEndOfTheFile)
{
    writeFile(conf("m.mes"), std::string("{1}{a}\r\n{5}{never\r\nclosed"));
    EXPECT_EQ(ReadMesEntryMultiline(conf("m.mes"), 5, false), "never\r\nclosed");
}

TEST_F(ProjectTest, MultilineReadAndReplaceOfAMissingFileRaiseTheIoError)
{
    EXPECT_THROW(ReadMesEntryMultiline(conf("none.mes"), 1, false), platform::IoError);
    EXPECT_THROW(ReplaceMesLine(conf("none.mes"), 1, "{1}{x}"), platform::IoError);
    EXPECT_THROW(ReplaceMesEntryMultiline(conf("none.mes"), 1, "{1}{x}"), platform::IoError);
    // A failed replace must not leave a new file behind.
    EXPECT_FALSE(std::filesystem::exists(conf("none.mes")));
}

// An entry whose key stands on two lines (twice, or once more inside another entry's line) is not
// one entry in one place: rewriting "every line holding the key" overwrote the other entry's
// line. Such an entry is refused and the file keeps every byte.
TEST_F(ProjectTest, ReplaceMesLineRefusesAnEntryWhoseKeyStandsOnMoreThanOneLine)
{
    // In the first file {19} is no second 9, but the last line is. In the second, 57 comes again
    // behind entry 70. In the third, entry 9 covers two lines before its key returns.
    const std::string files[] = {
        "{9}{a}\r\n{19}{keep}\r\n// comment\r\n{9}{b}\n",
        "{57}{st +1} //only once here\r\n{70}{dx +1}{57}{cn +2} //holds key 57 again\r\n",
        "{9}{multi\r\nline}\r\n{9}{again}\r\n",
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        writeFile(conf("r.mes"), file);
        // The character behind the first brace picks the key: '5' means the file starting with
        // {57}, and the others start with {9}.
        const int n = file[1] == '5' ? 57 : 9;
        EXPECT_THROW(ReplaceMesLine(conf("r.mes"), n, "{" + std::to_string(n) + "}{new}"), MesEntryLocked);
        EXPECT_THROW(ReplaceMesEntryMultiline(conf("r.mes"), n, "{" + std::to_string(n) + "}{new}"), MesEntryLocked);
        EXPECT_EQ(read(conf("r.mes")), file);
    }
    // The entry sharing its line is refused too: its line holds another entry.
    writeFile(conf("r.mes"), files[1]);
    EXPECT_THROW(ReplaceMesLine(conf("r.mes"), 70, "{70}{x}"), MesEntryLocked);
    EXPECT_EQ(read(conf("r.mes")), files[1]);
}

// An absent entry is reported by a false result, where a missing file or a locked entry throws.
// MesFile is stricter and throws MesEntryLocked for an absent entry too.
TEST_F(ProjectTest, ReplaceMesLineWithoutTheEntryLeavesTheFileAsItWas)
{
    const std::string before = "{1}{a}\n{2}{b}";  // LF ends and no final line end: kept as they are
    writeFile(conf("r.mes"), before);
    EXPECT_FALSE(ReplaceMesLine(conf("r.mes"), 9, "{9}{x}"));
    EXPECT_EQ(read(conf("r.mes")), before);
}

TEST_F(ProjectTest, ReplaceLeavesCommentedOutEntriesAlone)
{
    writeFile(conf("r.mes"), std::string("//{9}{retired}\r\n{9}{live}\r\n  // {9}{note}\r\n"));
    EXPECT_TRUE(ReplaceMesLine(conf("r.mes"), 9, "{9}{new}"));
    EXPECT_EQ(read(conf("r.mes")), "//{9}{retired}\r\n{9}{new}\r\n  // {9}{note}\r\n");
    // One line grows into two here, and the commented entry below moves down without a change.
    EXPECT_TRUE(ReplaceMesEntryMultiline(conf("r.mes"), 9, "{9}{two\r\nlines}"));
    EXPECT_EQ(read(conf("r.mes")), "//{9}{retired}\r\n{9}{two\r\nlines}\r\n  // {9}{note}\r\n");
}

// Readers and writers must agree on which line is the entry. If one of them counted the key inside
// a comment, a written text would not be the text read back.
TEST_F(ProjectTest, WhatIsWrittenBesideACommentedOutEntryReadsBack)
{
    const std::string file = "//{12}{old}\r\n{12}{cur}\r\n{5}{five} // {12}{note}\r\n";
    writeFile(conf("c.mes"), file);
    EXPECT_EQ(ReadMesEntry(conf("c.mes"), 12, false), "cur");
    EXPECT_EQ(ReadMesEntryMultiline(conf("c.mes"), 12, false), "cur");
    EXPECT_TRUE(ReplaceMesLine(conf("c.mes"), 12, "{12}{new}"));
    EXPECT_EQ(ReadMesEntry(conf("c.mes"), 12, false), "new");
    EXPECT_EQ(ReadMesEntryMultiline(conf("c.mes"), 12, false), "new");
    MesSequentialLine = 0;
    EXPECT_EQ(ReadMesEntry(conf("c.mes"), 12, true), "new");
    EXPECT_EQ(MesSequentialLine, 1);
    EXPECT_TRUE(ReplaceMesEntryMultiline(conf("c.mes"), 12, "{12}{two\r\nlines}"));
    EXPECT_EQ(ReadMesEntryMultiline(conf("c.mes"), 12, false), "two\r\nlines");
    // The single-line reader sees only the first line of what was just written.
    EXPECT_EQ(ReadMesEntry(conf("c.mes"), 12, false), "two");
    EXPECT_EQ(read(conf("c.mes")), "//{12}{old}\r\n{12}{two\r\nlines}\r\n{5}{five} // {12}{note}\r\n");
    // The trailing comment belongs to the returned text, and its braces are dropped as well:
    // {12}{note} shrinks to 12note.
    EXPECT_EQ(ReadMesEntry(conf("c.mes"), 5, false), "five // 12note");
}

// Three old lines give way to two new ones. Replacing only the line with the key would leave "old
// two" and "old three" behind as stray text.
TEST_F(ProjectTest, ReplaceMultilineDropsTheOldContinuationLines)
{
    writeFile(conf("r.mes"), std::string("{1}{a}\r\n{5}{old one\r\nold two\r\nold three}\r\n{6}{b}\r\n"));
    EXPECT_TRUE(ReplaceMesEntryMultiline(conf("r.mes"), 5, "{5}{new one\r\nnew two}"));
    EXPECT_EQ(read(conf("r.mes")), "{1}{a}\r\n{5}{new one\r\nnew two}\r\n{6}{b}\r\n");
    EXPECT_EQ(ReadMesEntryMultiline(conf("r.mes"), 5, false), "new one\r\nnew two");
}

TEST_F(ProjectTest, AnUnclosedEntryIsRefusedAndKeepsTheEntriesAfterIt)
{
    const std::string file = "{5}{never closed\r\nstill five\r\n{6}{six}\r\n{7}{seven}\r\n";
    writeFile(conf("r.mes"), file);
    // Entries 6 and 7 stand behind the open text, so rewriting up to the next closing brace or the
    // end of the file could take them along.
    EXPECT_THROW(ReplaceMesEntryMultiline(conf("r.mes"), 5, "{5}{fixed}"), MesEntryLocked);
    EXPECT_EQ(read(conf("r.mes")), file);
    // The open entry blocks only itself; a complete entry further down can still be replaced.
    EXPECT_TRUE(ReplaceMesLine(conf("r.mes"), 6, "{6}{new six}"));
    EXPECT_EQ(read(conf("r.mes")), "{5}{never closed\r\nstill five\r\n{6}{new six}\r\n{7}{seven}\r\n");
}

// The three bytes in front of {1} must not hide the first key from the search, and a rewrite of
// another entry has to carry them over.
TEST_F(ProjectTest, AByteOrderMarkIsNoPartOfTheFirstEntryAndSurvivesARewrite)
{
    writeFile(conf("b.mes"), std::string("\xEF\xBB\xBF{1}{first}\r\n{2}{second}\r\n"));
    EXPECT_EQ(ReadMesEntry(conf("b.mes"), 1, false), "first");
    EXPECT_TRUE(ReplaceMesLine(conf("b.mes"), 2, "{2}{new}"));
    EXPECT_EQ(read(conf("b.mes")), "\xEF\xBB\xBF{1}{first}\r\n{2}{new}\r\n");
}

TEST_F(ProjectTest, LoadEffectListTakesCommentedEntriesInFileOrder)
{
    // Numbers are searched upwards from 50 to 2000, moving forward through the file. 49 and 2001
    // are out of range and 51 has no comment, so it is left out. After 50 comes 55, by which time
    // the line of 60 has been passed; 2000 is found last. Blanks at the start of the text are
    // trimmed.
    writeFile(conf("effect.mes"), std::string("// effects\r\n"
                                              "{49}{too low} // x\r\n"
                                              "{50}{\tStrength +1}  // armor\r\n"
                                              "{51}{no comment}\r\n"
                                              "{60}{ Fire }//f\r\n"
                                              "{55}{below 60} // found after 50, so 60 above it is passed\r\n"
                                              "{2000}{last}//\r\n"
                                              "{2001}{beyond} //\r\n"));
    // Starts with an old item to show that loading replaces the list instead of adding to it.
    std::vector<std::string> list{"stale"};
    LoadEffectList(list);
    EXPECT_EQ(list, (std::vector<std::string>{"0050: Strength +1  // armor", "0055: below 60 // found after 50, so 60 above it is passed", "2000: last//"}));
}

// A missing file still clears the list, and no error is raised.
TEST_F(ProjectTest, LoadEffectListWithoutTheFileIsEmpty)
{
    std::vector<std::string> list{"stale"};
    LoadEffectList(list);
    EXPECT_TRUE(list.empty());
}

// The odd forms a message file takes; entries 1 and 2 stand in each.
struct OddFile {
    const char* name;
    // A std::string and not a C string, because one of the forms contains a NUL.
    std::string bytes;
};

std::vector<OddFile> oddFiles()
{
    // Both entries must be writable in each form, since the test below asserts it. The form with
    // the NUL gives its length, 20 bytes, because a string built from the bare literal would stop
    // at the NUL. A key inside a trailing comment, such as {9}, does not make a line shared.
    return {
        {"CR LF, comment behind", "{1}{one}\r\n{2}{two} // note\r\n"},
        {"LF only", "{1}{one}\n{2}{two}\n"},
        {"no final line end", "{1}{one}\r\n{2}{two}"},
        {"byte-order mark", "\xEF\xBB\xBF{1}{one}\r\n{2}{two}\r\n"},
        {"trailing blanks and tabs", "{1}{one}  \r\n{2}{t\two}\t\r\n  \r\n"},
        {"lone CR", "{1}{o\rne}\r\n{2}{two}\r\r\n"},
        {"NUL, code-page and undefined bytes", std::string("{1}{\xE9\x81\x80}\r\n{2}{a\0b}\r\n", 20)},
        {"multi-line entry", "{1}{line one\r\nline two}\r\n{2}{two}\r\n"},
        {"multi-line entry, LF, brace alone", "{1}{line one\nline two\n}\n{2}{two}\n"},
        {"comments and blank lines", "// head\r\n\r\n{1}{one}\r\n//{2}{old}\r\n{2}{two} // {9}{x}\r\n"},
        {"a long line without blanks", "{1}{" + std::string(100000, 'x') + "}\r\n{2}{two}\r\n"},
        {"blanks before the key", "  {1}{one}\r\n{2}{two}\r\n"},
        {"empty texts", "{1}{}\r\n{2}{}\r\n"},
    };
}

// The laws of the model: an unchanged entry writes back the same bytes; a new text changes the
// entry's own bytes and no others, and reads back.
TEST_F(ProjectTest, AnEntryRewrittenAsItWasKeepsEveryByteAndAnEditChangesOnlyItsOwn)
{
    for (const OddFile& f : oddFiles()) {
        for (int n : {1, 2}) {
            SCOPED_TRACE(std::string(f.name) + ", entry " + std::to_string(n));
            writeFile(conf("o.mes"), f.bytes);
            MesFile same(conf("o.mes"));
            const MesEntry e = same.entry(n);
            ASSERT_TRUE(e.writable()) << mesEntryStateText(e.state);
            // Setting the same text must not count as a change, even where the file's line ends or
            // trailing blanks are unusual.
            same.setEntry(n, e.body);
            EXPECT_FALSE(same.changed());
            same.save();
            EXPECT_EQ(read(conf("o.mes")), f.bytes);

            MesFile edit(conf("o.mes"));
            // A reference into the model, so the bytes before and after the entry are copied out
            // below before setEntry() alters it. The indexes first and last of the entry name its
            // lines, and each span gives the byte range of one.
            const auto& spans = edit.data().spans;
            const std::string before = f.bytes.substr(0, spans[std::size_t(e.first)].begin);
            const std::string after = f.bytes.substr(spans[std::size_t(e.last)].end);
            // 3 - n names the other entry: 2 for 1, and 1 for 2.
            const MesEntry other = edit.entry(3 - n);
            edit.setEntry(n, "new\r\ntext");
            edit.save();
            const std::string written = read(conf("o.mes"));
            // Keeps the subtraction below from wrapping around when the written file is too short.
            ASSERT_GE(written.size(), before.size() + after.size());
            EXPECT_EQ(written.substr(0, before.size()), before);
            EXPECT_EQ(written.substr(written.size() - after.size()), after);
            // Read again from disk, so the result does not rest on what the edited model still
            // holds in memory.
            MesFile back(conf("o.mes"));
            EXPECT_EQ(back.entry(n).body, "new\r\ntext");
            EXPECT_EQ(back.entry(n).tail, e.tail);
            EXPECT_EQ(back.entry(3 - n).body, other.body);
            // The line break is written as the file's own.
            const bool lfOnly = f.bytes.find("\r\n") == std::string::npos;
            // The body is handed in and read back with CR LF, but on disk it takes the file's own
            // form; a file without any CR LF gets a plain LF.
            EXPECT_NE(written.find(lfOnly ? "new\ntext" : "new\r\ntext"), std::string::npos);
        }
    }
}

// An entry that cannot be found again in one place, or whose text does not end where it should,
// is reported as such and refused by every edit, which leaves the file as it was.
TEST_F(ProjectTest, EntriesThatStandInNoSinglePlaceAreReportedAndRefused)
{
    struct Case {
        const char* name;
        const char* bytes;
        int n;
        MesEntryState state;
    };
    // A key found again on another line is Repeated, while a second key on the same line makes it
    // SharedLine, even if it is the entry's own. An entry is Unclosed when another key comes
    // before its closing brace: in "{1}{a", "x {2}{b}}" the braces behind b cannot be trusted to
    // end entry 1.
    const Case cases[] = {
        {"key twice", "{1}{a}\r\n{1}{b}\r\n", 1, MesEntryState::Repeated},
        {"key again inside another entry's line", "{1}{a}\r\n{2}{b}{1}{c}\r\n", 1, MesEntryState::Repeated},
        {"two entries on one line", "{1}{a}{2}{b}\r\n", 2, MesEntryState::SharedLine},
        {"its own key twice on its line", "{1}{a}{1}{b}\r\n", 1, MesEntryState::SharedLine},
        {"unclosed at the end of the file", "{1}{a\r\nb", 1, MesEntryState::Unclosed},
        {"unclosed before the next entry", "{1}{a\r\n{2}{b}\r\n", 1, MesEntryState::Unclosed},
        {"a key on a continuation line", "{1}{a\r\nx {2}{b}}\r\n", 1, MesEntryState::Unclosed},
        {"lines ending in different ways", "{1}{a\r\nb\nc}\r\n", 1, MesEntryState::MixedLineEnds},
        {"missing", "{1}{a}\r\n", 3, MesEntryState::Missing},
        {"only in a comment", "// {3}{x}\r\n{1}{a}\r\n", 3, MesEntryState::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(conf("s.mes"), std::string(c.bytes));
        MesFile f(conf("s.mes"));
        EXPECT_EQ(f.state(c.n), c.state);
        EXPECT_THROW(f.setEntry(c.n, "x"), MesEntryLocked);
        // The second way to edit has to refuse as well; it takes whole lines with the key in them
        // instead of just the text.
        EXPECT_THROW(f.replaceEntryLines(c.n, "{" + std::to_string(c.n) + "}{x}"), MesEntryLocked);
        EXPECT_FALSE(f.changed());
    }
}

// What is written must read back as the same entry in the same place: a text that would close the
// entry early, or carry another entry in, is refused.
TEST_F(ProjectTest, ATextThatWouldNotReadBackIsRefused)
{
    writeFile(conf("w.mes"), std::string("{1}{a}\r\n{2}{b}\r\n"));
    MesFile f(conf("w.mes"));
    // The first body would end the entry at x, the second would bring in key 2 again, and the
    // third would begin an entry 3 on its second line.
    for (const char* body : {"x}y", "x{2}{y", "x\r\n{3}{y"}) {
        SCOPED_TRACE(body);
        EXPECT_THROW(f.setEntry(1, body), MesEntryLocked);
    }
    EXPECT_THROW(f.replaceEntryLines(1, "{1}{a}\r\n{3}{added}"), MesEntryLocked);
    // The refused edits share one model, so this also shows that none of them left a partial
    // change behind.
    EXPECT_FALSE(f.changed());
}

TEST_F(ProjectTest, AFileChangedOnDiskSinceItWasReadIsNotOverwritten)
{
    writeFile(conf("c.mes"), std::string("{1}{a}\r\n"));
    MesFile f(conf("c.mes"));
    f.setEntry(1, "mine");
    writeFile(conf("c.mes"), std::string("{1}{theirs}\r\n{2}{added}\r\n"));
    // save() compares the disk with what was read at construction. The failure is an IoError and
    // not MesEntryLocked, because the entry itself was fine and the file underneath had changed.
    EXPECT_THROW(f.save(), platform::IoError);
    EXPECT_EQ(read(conf("c.mes")), "{1}{theirs}\r\n{2}{added}\r\n");
}

// Files built from the odd-input axes with a fixed seed: every entry the model calls writable
// gives back the same bytes unchanged, and one edit changes only the bytes of its own lines.
TEST_F(ProjectTest, GeneratedFilesKeepTheLawsForEveryWritableEntry)
{
    // The generator's sequence is fixed by the C++ standard, and plain remainders are used instead
    // of library distributions, so the same files come up on each platform.
    std::mt19937 rng(37);
    // The NUL is built by count, because a literal would give an empty string. "{5}{" plants a
    // second key inside a line, which yields repeated and shared entries.
    const std::vector<std::string> pieces = {"a",  " ",  "\t", "\r", "#", "//", "\"", "\xE9", "\x81", std::string(1, '\0'),
                                             "{", "}", ":", "1,2", "{5}{", "x"};
    const std::vector<std::string> ends = {"\r\n", "\n", "\r\n", "\r\n"};
    for (int round = 0; round < 300; ++round) {
        std::string bytes = rng() % 5 == 0 ? "\xEF\xBB\xBF" : "";
        const int lines = 1 + static_cast<int>(rng() % 8);
        for (int i = 0; i < lines; ++i) {
            // Of five outcomes one is a comment, one a line without a key and three an entry with
            // a key from 0 to 5.
            switch (rng() % 5) {
            case 0: bytes += "// comment"; break;
            case 1: break;
            default: bytes += "{" + std::to_string(rng() % 6) + "}{"; break;
            }
            for (int k = static_cast<int>(rng() % 5); k > 0; --k) bytes += pieces[rng() % pieces.size()];
            // A third of the lines miss this brace on average, which produces unclosed entries and
            // entries running over several lines.
            if (rng() % 3) bytes += "}";
            for (int k = static_cast<int>(rng() % 3); k > 0; --k) bytes += pieces[rng() % pieces.size()];
            // The last line goes without a line end about half the time; the lines before it
            // always get one.
            if (i + 1 < lines || rng() % 2) bytes += ends[rng() % ends.size()];
        }
        // Prints the bytes in escaped form, so a failing file can be copied into a case of its
        // own.
        SCOPED_TRACE(::testing::PrintToString(bytes));
        writeFile(conf("g.mes"), bytes);
        for (int n = 0; n < 6; ++n) {
            // A fresh model for each key. Nothing is saved in this loop, so the disk keeps the
            // generated bytes and an edit of one entry cannot reach the next.
            MesFile f(conf("g.mes"));
            const MesEntry e = f.entry(n);
            if (!e.writable()) {
                EXPECT_THROW(f.setEntry(n, "z"), MesEntryLocked);
                continue;
            }
            f.setEntry(n, e.body);
            // raw is the whole file as the model holds it, so the comparison needs no save.
            EXPECT_EQ(f.data().raw, bytes);
            // A new text may be refused where it would not read back (a "//" in the old text hid
            // a key behind it); the file then keeps every byte.
            try {
                f.setEntry(n, "z");
            } catch (const MesEntryLocked&) {
                EXPECT_EQ(f.data().raw, bytes);
                continue;
            }
            const std::string& out = f.data().raw;
            const auto& span = MesFile(conf("g.mes")).data().spans;
            const std::size_t from = span[std::size_t(e.first)].begin, to = span[std::size_t(e.last)].end;
            EXPECT_EQ(out.substr(0, from), bytes.substr(0, from));
            EXPECT_EQ(out.substr(out.size() - (bytes.size() - to)), bytes.substr(to));
            EXPECT_EQ(f.entry(n).body, "z");
        }
    }
}

} // namespace
