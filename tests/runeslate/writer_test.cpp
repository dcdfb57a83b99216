// The statement-text writer: header lines, layout of a line, filled placeholders, damaged
// scripts, comments and shortcuts put back.
#include <gtest/gtest.h>

#include "platform/Files.h"
#include "runeslate/core/Compiler.h"
#include "runeslate/core/ScriptText.h"
#include "tests/runeslate/ScriptGenerator.h"
#include "tests/support/TempDir.h"

namespace {

using namespace runeslate;
using Lines = std::vector<std::string>;

// Loads the tables from synthetic wording before each test. Here the files lie directly in the
// folder that is passed, with no semes folder between.
class Writer : public ::testing::Test {
protected:
    void SetUp() override
    {
        rstest::writeSyntheticWording(dir.path());
        LoadOpcodeTablesFromFolder(tables, dir.path(), {});
    }
    Lines text(const scriptrec& s, const OpcodeMacros& macros = {}) { return ScriptTextLines(s, tables, macros); }

    testsupport::TempDir dir;
    OpcodeTables tables;
};

TEST_F(Writer, HeaderLines)
{
    scriptrec s;
    s.setDescription("old hermit");
    // The third header line is kept even without flags, as an empty one, so in these tests the
    // statements start at index 3.
    s.maxLinesAllocated = 10;
    EXPECT_EQ(text(s), (Lines{"description \"old hermit\"", "MAX_LINES_ALLOCATED 10", ""}));
    // Flags are bits: 3 is 1 + 2, the first two names. A blank follows each name, the last one
    // included.
    s.flags = 3;
    EXPECT_EQ(text(s)[2], "flags MAGICAL_TRAP NONMAGICAL_TRAP ");
    // 511 is 2^9 - 1, which sets all nine flags; TELEPORT_TRIGGER is the ninth, 2^8 = 256.
    EXPECT_EQ(FlagsLineText(511),
              "flags MAGICAL_TRAP NONMAGICAL_TRAP AUTO_REMOVE DEATH_SPEECH SURRENDER_SPEECH RADIUS_TWO "
              "RADIUS_THREE RADIUS_FIVE TELEPORT_TRIGGER ");
    // A negative value gives no flags line, although -1 has all its bits set.
    EXPECT_EQ(FlagsLineText(-1), "");
    EXPECT_EQ(FlagValueFromName("teleport_TRIGGER"), 256);
    EXPECT_EQ(FlagValueFromName("flags"), 0);
}

TEST_F(Writer, LineLayout)
{
    scriptrec s;
    s.lineCount = 4;
    s.lines[0].condition.opcode = 12;       // always
    s.lines[0].thenAction.opcode = 13;      // end the script
    s.lines[0].elseAction.opcode = 23;      // clear the map
    s.lines[1].condition.opcode = 12;
    s.lines[1].thenAction.opcode = 13;      // ELSE 0: no ELSE line
    s.lines[2].elseAction.opcode = 23;      // no condition: never an ELSE line
    // Action 0 is written out as "do nothing" when it is the THEN action, whereas an ELSE action
    // of 0 is dropped.
    s.lines[2].thenAction.opcode = 0;
    // Conditions and actions have separate tables: 12 is "always" as a condition but "return and
    // skip default" as an action.
    s.lines[3].thenAction.opcode = 12;
    Lines expected = {"description \"\"", "MAX_LINES_ALLOCATED 0", "",
                      "0. IF always", "    THEN end the script", "    ELSE clear the map", "",
                      "1. IF always", "    THEN end the script", "",
                      "2. do nothing", "",
                      "3. return and skip default", ""};
    EXPECT_EQ(text(s), expected);
}

TEST_F(Writer, PlaceholdersAreFilledByArgumentKind)
{
    ScriptStatement st;
    st.opcode = 1;   // assign (num) to (num)
    // Types and values are matched to the placeholders by position. A PC variable also names an
    // object, taken from the extras, which are left at their default here; a global flag prints
    // its number alone.
    st.types = {kPcVariable, kGlobalFlag};
    st.values = {4, 12};
    EXPECT_EQ(FillPlaceholders(st, "x assign (num) to (num)", OpcodeKind::Action, tables),
              "x assign PC Variable 4 of Any Container in Vicinity to Global Flag 12");
    st.opcode = 7;   // destroy (obj)
    st.types = {rstest::kLocalObject};
    st.values = {2};
    // The underscore becomes a blank before the placeholder is filled, although CountPlaceholders
    // finds none in text joined this way. A local object prints its number, while Player below
    // prints only its name.
    EXPECT_EQ(FillPlaceholders(st, "destroy_(obj)", OpcodeKind::Action, tables), "destroy Local Object 2");
    st.types = {rstest::kPlayer};
    EXPECT_EQ(FillPlaceholders(st, "destroy (obj)", OpcodeKind::Action, tables), "destroy Player");
}

TEST_F(Writer, DamagedStatementsAreMarkedAndRefusedByTheCompiler)
{
    scriptrec s;
    s.lineCount = 4;
    // An unknown opcode replaces the whole statement with a marker, while a bad argument replaces
    // just its own placeholder, so the words around it stay readable.
    s.lines[0].thenAction.opcode = 999;
    s.lines[1].condition.opcode = 77;
    s.lines[1].thenAction.opcode = 7;
    s.lines[1].thenAction.types[0] = 40;                    // object index past the table
    s.lines[2].thenAction.opcode = 11;                      // print (num)
    s.lines[2].thenAction.types[0] = 9;                     // no such value kind
    s.lines[3].thenAction.opcode = 11;
    s.lines[3].thenAction.types[0] = kPcFlag;
    s.lines[3].thenAction.extras[0] = 99;                   // object index past the table
    Lines problems;
    Lines lines = ScriptTextLines(s, tables, {}, &problems);
    EXPECT_EQ(lines[3], "0. <damaged: action 999>");
    EXPECT_EQ(lines[5], "1. IF <damaged: condition 77>");
    EXPECT_EQ(lines[6], "    THEN destroy <damaged: object 40>");
    EXPECT_EQ(lines[8], "2. print <damaged: value type 9>");
    EXPECT_EQ(lines[10], "3. print PC Flag 0 of <damaged: object 99>");
    // The problems follow the order of the script, a condition before its THEN action. Script
    // lines count from 0, as in the text, but arguments count from 1.
    EXPECT_EQ(problems, (Lines{"Line 0: unknown action opcode 999", "Line 1: unknown condition opcode 77",
                               "Line 1: argument 1 names object 40, which the object table does not have",
                               "Line 2: argument 1 has value type 9, which is not one of 0 to 6",
                               "Line 3: argument 1 names object 99, which the object table does not have"}));

    ScriptCompiler compiler(tables);
    scriptrec back;
    // Text with damage markers must not compile, or a damaged script could be turned into a
    // different one unnoticed.
    EXPECT_FALSE(compiler.CompileLines(BuildCompileInput(lines, false, {}), back));
}

TEST_F(Writer, CommentsStandAtTheirLines)
{
    scriptrec s;
    s.lineCount = 1;
    s.lines[0].thenAction.opcode = 13;
    // The number is a position in the finished text, with comments already placed counted in:
    // "//second" lands at index 5 because "//first" takes index 3. A position past the end puts
    // the comment last.
    s.comments = {{"//first", 3}, {"//second", 5}, {"//far away", 90}};
    Lines lines = text(s);
    EXPECT_EQ(lines, (Lines{"description \"\"", "MAX_LINES_ALLOCATED 0", "", "//first", "0. end the script",
                            "//second", "", "//far away"}));
    // A line number inside header lines 0 to 2 would put the comment where compiling drops it:
    // it stands at line 3 instead.
    s.comments = {{"//before", -4}, {"//header", 1}};
    EXPECT_EQ(text(s), (Lines{"description \"\"", "MAX_LINES_ALLOCATED 0", "", "//header", "//before",
                              "0. end the script", ""}));
    s.flags = kRadiusTwo;
    s.comments = {{"//header", 2}};
    EXPECT_EQ(text(s)[3], "//header");
}

TEST_F(Writer, ShortcutsArePutBackForTheWordsTheyMark)
{
    scriptrec s;
    s.lineCount = 2;
    s.lines[0].thenAction.opcode = 5;   // teleport (obj) to map (num)
    s.lines[0].thenAction.types = {rstest::kPlayer, kNumber};
    s.lines[1].condition.opcode = 12;
    s.lines[1].thenAction.opcode = 7;   // destroy (obj)
    s.lines[1].thenAction.types[0] = rstest::kPlayer;
    s.lines[1].elseAction.opcode = 7;
    s.lines[1].elseAction.types[0] = rstest::kTriggerer;
    // The macros turn the wording back into its short form, here "teleport" into "tlp" and
    // "destroy" into "dst", in plain, THEN and ELSE statements alike.
    Lines lines = text(s, rstest::syntheticMacros());
    EXPECT_EQ(lines[3], "0. tlp Player to map 0");
    EXPECT_EQ(lines[6], "    THEN dst Player");
    EXPECT_EQ(lines[7], "    ELSE dst Triggerer");
}

TEST_F(Writer, WritesTheTextFileWhole)
{
    scriptrec s;
    s.lineCount = 1;
    s.lines[0].thenAction.opcode = 13;
    WriteScriptText(s, dir / "out.txt", tables, {});
    // Lines end in CR LF, the last one too; the empty line after the statement therefore shows as
    // a second CR LF at the end.
    EXPECT_EQ(platform::readFileText(dir / "out.txt"),
              "description \"\"\r\nMAX_LINES_ALLOCATED 0\r\n\r\n0. end the script\r\n\r\n");
}

} // namespace
