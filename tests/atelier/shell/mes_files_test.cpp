// Reading and replacing message-file entries: first-match rules, sequential mode, multi-line
// entries and the whole-file rewrite.
#include <fstream>

#include "shell_fixture.h"
#include "platform/Errors.h"

using namespace atelier;
using shelltest::ProjectTest;
using testsupport::writeFile;

namespace {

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
    writeFile(conf("t.mes"), std::string(c.content));
    EXPECT_EQ(ReadMesEntry(conf("t.mes"), c.n, false), c.expected) << c.name;
}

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

INSTANTIATE_TEST_SUITE_P(Cases, ReadMesEntryTable, ::testing::ValuesIn(kReadCases));

TEST_F(ProjectTest, ReadMesEntryOfAMissingFileIsEmpty)
{
    EXPECT_EQ(ReadMesEntry(conf("none.mes"), 1, false), "");
    EXPECT_EQ(ReadMesEntry(conf("none.mes"), 1, true), "");
}

TEST_F(ProjectTest, SequentialModeStartsWhereTheLastMatchWas)
{
    writeFile(conf("s.mes"), std::string("{1}{a}\r\n{2}{b}\r\n{1}{again}\r\n{3}{c}\r\n"));
    MesSequentialLine = 0;
    EXPECT_EQ(ReadMesEntry(conf("s.mes"), 2, true), "b");
    EXPECT_EQ(MesSequentialLine, 1);
    // Entry 1 is found again only at or after the remembered line.
    EXPECT_EQ(ReadMesEntry(conf("s.mes"), 1, true), "again");
    EXPECT_EQ(MesSequentialLine, 2);
    // A non-sequential read neither uses nor moves the position.
    EXPECT_EQ(ReadMesEntry(conf("s.mes"), 1, false), "a");
    EXPECT_EQ(MesSequentialLine, 2);
    MesSequentialLine = 99;
    EXPECT_EQ(ReadMesEntry(conf("s.mes"), 3, true), "");
}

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
        std::ofstream(conf("p.mes"), std::ios::binary | std::ios::trunc) << text;
        EXPECT_EQ(ReadMesEntry(conf("p.mes"), 1, false), std::string(text).substr(4, 3));
    }
}

TEST_F(ProjectTest, MultilineEntriesJoinTheirLinesWithCrLf)
{
    writeFile(conf("m.mes"), std::string("{4}{x}\r\n{5}{line one\r\nline two\r\nline three}  // note\r\n{6}{y}\r\n"));
    EXPECT_EQ(ReadMesEntryMultiline(conf("m.mes"), 5, false), "line one\r\nline two\r\nline three  // note");
    EXPECT_EQ(ReadMesEntryMultiline(conf("m.mes"), 5, true), "line one\r\nline two\r\nline three  ");
    EXPECT_EQ(ReadMesEntryMultiline(conf("m.mes"), 4, false), "x");
    EXPECT_EQ(ReadMesEntryMultiline(conf("m.mes"), 9, false), "");
}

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
    EXPECT_FALSE(std::filesystem::exists(conf("none.mes")));
}

TEST_F(ProjectTest, ReplaceMesLineReplacesEveryLiveLineOfTheEntry)
{
    writeFile(conf("r.mes"), std::string("{9}{a}\r\n{19}{keep}\r\n// comment\r\n{9}{b}\n"));
    EXPECT_TRUE(ReplaceMesLine(conf("r.mes"), 9, "{9}{new}"));
    EXPECT_EQ(read(conf("r.mes")), "{9}{new}\r\n{19}{keep}\r\n// comment\r\n{9}{new}\r\n");
    EXPECT_EQ(ReadMesEntry(conf("r.mes"), 9, false), "new");
    EXPECT_FALSE(std::filesystem::exists(conf("r.mes.back")));
}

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
    EXPECT_TRUE(ReplaceMesEntryMultiline(conf("r.mes"), 9, "{9}{two\r\nlines}"));
    EXPECT_EQ(read(conf("r.mes")), "//{9}{retired}\r\n{9}{two\r\nlines}\r\n  // {9}{note}\r\n");
}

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
    EXPECT_EQ(ReadMesEntry(conf("c.mes"), 12, false), "two");
    EXPECT_EQ(read(conf("c.mes")), "//{12}{old}\r\n{12}{two\r\nlines}\r\n{5}{five} // {12}{note}\r\n");
    EXPECT_EQ(ReadMesEntry(conf("c.mes"), 5, false), "five // 12note");
}

TEST_F(ProjectTest, ReplaceMultilineDropsTheOldContinuationLines)
{
    writeFile(conf("r.mes"), std::string("{1}{a}\r\n{5}{old one\r\nold two\r\nold three}\r\n{6}{b}\r\n"));
    EXPECT_TRUE(ReplaceMesEntryMultiline(conf("r.mes"), 5, "{5}{new one\r\nnew two}"));
    EXPECT_EQ(read(conf("r.mes")), "{1}{a}\r\n{5}{new one\r\nnew two}\r\n{6}{b}\r\n");
    EXPECT_EQ(ReadMesEntryMultiline(conf("r.mes"), 5, false), "new one\r\nnew two");
}

TEST_F(ProjectTest, ReplaceMultilineOfAnUnclosedEntryKeepsTheEntriesAfterIt)
{
    writeFile(conf("r.mes"), std::string("{5}{never closed\r\nstill five\r\n{6}{six}\r\n{7}{seven}\r\n"));
    EXPECT_TRUE(ReplaceMesEntryMultiline(conf("r.mes"), 5, "{5}{fixed}"));
    EXPECT_EQ(read(conf("r.mes")), "{5}{fixed}\r\n{6}{six}\r\n{7}{seven}\r\n");
}

TEST_F(ProjectTest, AByteOrderMarkIsNoPartOfTheFirstEntryAndSurvivesARewrite)
{
    writeFile(conf("b.mes"), std::string("\xEF\xBB\xBF{1}{first}\r\n{2}{second}\r\n"));
    EXPECT_EQ(ReadMesEntry(conf("b.mes"), 1, false), "first");
    EXPECT_TRUE(ReplaceMesLine(conf("b.mes"), 2, "{2}{new}"));
    EXPECT_EQ(read(conf("b.mes")), "\xEF\xBB\xBF{1}{first}\r\n{2}{new}\r\n");
}

TEST_F(ProjectTest, LoadEffectListTakesCommentedEntriesInFileOrder)
{
    writeFile(conf("effect.mes"), std::string("// effects\r\n"
                                              "{49}{too low} // x\r\n"
                                              "{50}{\tStrength +1}  // armor\r\n"
                                              "{51}{no comment}\r\n"
                                              "{60}{ Fire }//f\r\n"
                                              "{55}{below 60} // found after 50, so 60 above it is passed\r\n"
                                              "{2000}{last}//\r\n"
                                              "{2001}{beyond} //\r\n"));
    std::vector<std::string> list{"stale"};
    LoadEffectList(list);
    EXPECT_EQ(list, (std::vector<std::string>{"0050: Strength +1  // armor", "0055: below 60 // found after 50, so 60 above it is passed", "2000: last//"}));
}

TEST_F(ProjectTest, LoadEffectListWithoutTheFileIsEmpty)
{
    std::vector<std::string> list{"stale"};
    LoadEffectList(list);
    EXPECT_TRUE(list.empty());
}

} // namespace
