// The statement compiler: its rules one by one, its messages, and where it stops.
#include <gtest/gtest.h>

#include "runeslate/core/Compiler.h"
#include "runeslate/core/ScriptText.h"
#include "tests/runeslate/SyntheticWording.h"
#include "tests/support/TempDir.h"

namespace {

using namespace runeslate;

// Feeds statement lines to ScriptCompiler and checks the opcodes, the arguments, the messages and
// the script that results. Each test gets a new fixture, whose SetUp writes the synthetic wording
// to a temporary folder and loads the tables from those files, so the expected opcodes are
// positions in the lists of SyntheticWording.h. Most tests go through compile(), which starts with
// an empty log and script, and then read the script after a success or the log after a failure.
// Two tests call the opcode lookups directly to check the steps below it.
class Compiler : public ::testing::Test {
protected:
    void SetUp() override
    {
        rstest::writeSyntheticWording(dir.path());
        LoadOpcodeTablesFromFolder(tables, dir.path(), {});
    }
    // Clears the log and the script first, so the cases of a loop cannot see each other's results.
    bool compile(const std::vector<std::string>& lines)
    {
        log.clear();
        script = scriptrec{};
        return compiler.CompileLines(lines, script);
    }
    // Joins the messages one to a line, both for failure output and for tests that search for part
    // of a message.
    std::string logText() const
    {
        std::string s;
        for (const auto& l : log) s += l + "\n";
        return s;
    }

    testsupport::TempDir dir;
    // Declared before the compiler, which is constructed with it. The tables are still unfilled at
    // that point and are loaded in SetUp, so the compiler has to work on this very object and not
    // on an early copy.
    OpcodeTables tables;
    std::vector<std::string> log;
    // The first hook collects each message in log; the other two are left empty.
    ScriptCompiler compiler{tables, CompileHooks{[this](const std::string& s) { log.push_back(s); }, {}, {}}};
    scriptrec script;
};

TEST_F(Compiler, StatementOpcodeRules)
{
    struct Case {
        const char* line;
        OpcodeKind kind;
        int opcode;
    };
    // A statement is matched by its template once its number or leading word is off and its
    // arguments are placeholders. "0. raise 3 of Attachee stat" has to match "raise (num) of (obj)
    // stat", 26, whereas in "print PC Variable 4 of Player" the object belongs to the variable and
    // the match is "print (num)", 11.
    const Case cases[] = {
        {"0. print 17", OpcodeKind::Action, 11},                          // a number
        {"0. print Local Flag 3", OpcodeKind::Action, 11},                // local flag, not after set
        {"0. print Local 4", OpcodeKind::Action, 11},                     // local
        {"0. print PC Variable 4 of Player", OpcodeKind::Action, 11},     // pc variable ... of object
        {"0. print Counter 2", OpcodeKind::Action, 11},                   // counter
        {"0. print Global Variable 7", OpcodeKind::Action, 11},           // global variable
        {"0. print Global Flag 7", OpcodeKind::Action, 11},               // global flag
        {"0. set global flag 7", OpcodeKind::Action, 25},                 // "set" keeps the flag words
        {"0. destroy Extra Object", OpcodeKind::Action, 7},               // extra object
        {"0. destroy Local Object 5", OpcodeKind::Action, 7},             // local object and its number
        {"0. destroy Player", OpcodeKind::Action, 7},                     // a one-word object name
        {"0. destroy Any Item in Vicinity", OpcodeKind::Action, 7},       // a longer object name
        {"0. destroy Current Looped Object", OpcodeKind::Action, 7},
        {"0. pay 100 coins to Player", OpcodeKind::Action, 8},            // "(num) coins" reads "100 coins"
        {"0. raise 3 of Attachee stat", OpcodeKind::Action, 26},          // "of (obj)" kept for stats
        {"0. transfer with triggerer Player", OpcodeKind::Action, 27},
        {"0. remove from time queue with attachee Player", OpcodeKind::Action, 28},
        {"0. bind with triggerer Player and attachee Triggerer", OpcodeKind::Action, 29},
        {"0. IF Player is dead", OpcodeKind::Condition, 3},
        {"IF Local Object 4 can see Attachee", OpcodeKind::Condition, 10},
        {"THEN DESTROY player", OpcodeKind::Action, 7},               // letter case does not matter
    };
    for (const Case& c : cases) {
        // Starts as true, so the check below also proves that a successful call clears it.
        bool error = true;
        EXPECT_EQ(compiler.StatementOpcode(c.line, c.kind, error, true), c.opcode) << c.line << "\n" << logText();
        EXPECT_FALSE(error) << c.line;
    }
}

TEST_F(Compiler, LookupOpcodeSteps)
{
    // These texts already have placeholders. They show what the lookup forgives: an underscore for
    // a space, a surplus "(num)", "0" or "of (obj)" at the end, and different letter case.
    EXPECT_EQ(compiler.LookupOpcode("destroy_(obj)", OpcodeKind::Action), 7);
    EXPECT_EQ(compiler.LookupOpcode("destroy (obj) (num)", OpcodeKind::Action), 7);
    EXPECT_EQ(compiler.LookupOpcode("print (num) 0", OpcodeKind::Action), 11);
    EXPECT_EQ(compiler.LookupOpcode("print (num) of (obj)", OpcodeKind::Action), 11);
    // "Triggerer" and "Attachee" are object names as well as words of template 29, so replacing
    // names turns those words into "(obj)" too. The doubled placeholders must still find the
    // template.
    EXPECT_EQ(compiler.LookupOpcode("bind with (obj) (obj) and (obj) (obj)", OpcodeKind::Action), 29);
    EXPECT_EQ(compiler.LookupOpcode("(OBJ) IS DEAD", OpcodeKind::Condition), 3);
    // Zero means that nothing matched. For actions it is also the opcode of "do nothing", so the
    // number alone does not tell the two apart.
    EXPECT_EQ(compiler.LookupOpcode("", OpcodeKind::Condition), 0);
    EXPECT_EQ(compiler.LookupOpcode("fly away", OpcodeKind::Action), 0);
}

TEST_F(Compiler, ArgumentsAreReadBackByKind)
{
    struct Case {
        const char* line;
        std::uint8_t type;
        std::int32_t value;
        std::uint16_t extra;
    };
    // For a PC variable or flag, extra holds the code of the object it belongs to: 22 for Player,
    // the same code that Player has as an argument type further down. 1999 and 3199 are the
    // highest numbers allowed.
    const Case cases[] = {
        {"0. print Local 4", kLocal, 4, 0},
        {"0. print Counter 2", kCounter, 2, 0},
        {"0. print Global Variable 1999", kGlobalVariable, 1999, 0},
        {"0. print Global Variable -5", kGlobalVariable, -5, 0},
        {"0. print Global Flag 3199", kGlobalFlag, 3199, 0},
        {"0. print 25", kNumber, 25, 0},
        {"0. print PC Flag 9 of Player", kPcFlag, 9, 22},
        {"0. print PC Variable 4 of Triggerer", kPcVariable, 4, 23},
        {"0. destroy Local Object 2", 21, 2, 0},
        {"0. destroy Any Item in Vicinity", 2, 0, 0},
    };
    for (const Case& c : cases) {
        // A hard stop, because a failed compile leaves no line to read the arguments from.
        ASSERT_TRUE(compile({c.line})) << c.line << "\n" << logText();
        const ScriptStatement& st = script.lines[0].thenAction;
        EXPECT_EQ(st.types[0], c.type) << c.line;
        EXPECT_EQ(st.values[0], c.value) << c.line;
        EXPECT_EQ(st.extras[0], c.extra) << c.line;
    }
    // Arguments fill the slots in the order of the sentence: in "heal (obj) by (num) points" the
    // object is slot 0 and the number slot 1.
    ASSERT_TRUE(compile({"0. heal Player by 5 points"}));
    EXPECT_EQ(script.lines[0].thenAction.types[0], 22);
    EXPECT_EQ(script.lines[0].thenAction.types[1], kNumber);
    EXPECT_EQ(script.lines[0].thenAction.values[1], 5);
}

TEST_F(Compiler, ErrorMessagesAndTheStopAtTheFirstError)
{
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {{"0. print 1", "1. fly away", "2. print 3"},
         {"Unable to determine action OPCODE for fly away", "on line 1",
          "Error parsing script: Unknown opcode \"1. fly away\" on line 1"}},
        {{"IF the moon is up"},
         {"Unable to determine condition OPCODE for the moon is up", "on line 0",
          "Error parsing script: Unknown opcode \"0. IF the moon is up\" on line 0"}},
        {{"0. print Global Variable 2000"},
         {"Error parsing script: \"Global Variable 2000 is not within the allowed range (0-1999)\" on line 0"}},
        {{"0. print Global Flag 3200"},
         {"Error parsing script: \"Global Flag 3200 is not within the allowed range (0-3199)\" on line 0"}},
        {{"0. print Local x"},
         {"Error while setting up values: '' is not a valid integer value", "Error parsing script: \"\" on line 0"}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(compile(c.lines));
        EXPECT_EQ(log, c.log) << logText();
        // A failed compile counts no lines, not even the good "0. print 1" before the error.
        EXPECT_EQ(script.lineCount, 0);
    }
}

TEST_F(Compiler, IfThenAndElseCountOnlyAsWholeWords)
{
    struct Case {
        std::vector<std::string> lines;
        int line;
        int condition;
        int thenAction;
    };
    // A condition of 0 means that the line has no IF part. The fourth case has both forms
    // together: THEN as a keyword and the "if" inside "life" as plain letters.
    const Case cases[] = {
        {{"0. give life to Player"}, 0, 0, 30},                        // "if" inside "life"
        {{"0. modify the stance of Triggerer"}, 0, 0, 31},             // and inside "modify"
        {{"0. strengthen Attachee"}, 0, 0, 32},                        // "then" inside a word stays
        {{"0. IF Player is dead", "THEN give life to Player"}, 0, 3, 30},
        {{"0. if Player is dead", "    then strengthen Player"}, 0, 3, 32},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(compile(c.lines)) << c.lines[0] << "\n" << logText();
        const ScriptLine& l = script.lines[c.line];
        EXPECT_EQ(l.condition.opcode, c.condition) << c.lines[0];
        EXPECT_EQ(l.thenAction.opcode, c.thenAction) << c.lines[0];
    }
}

TEST_F(Compiler, StatementsThatCannotBePlacedAreErrors)
{
    struct Case {
        std::vector<std::string> lines;
        const char* part;
    };
    std::vector<std::string> tooMany;
    // Runs from 0 to 501, which makes 502 statements, one more than the limit.
    for (int i = 0; i <= 501; ++i) tooMany.push_back(std::to_string(i) + ". print 1");
    // One comment more than the 121 allowed.
    std::vector<std::string> manyComments(122, "//c");
    const Case cases[] = {
        {{"0. print 1 // note"}, "neither numbered nor a THEN or ELSE line"},
        {{"print 1.5"}, "neither numbered nor a THEN or ELSE line"},
        {{"0. print 1", "0. print 2"}, "line number 0 is used twice"},
        {{"IF always", "THEN print 1", "THEN print 2"}, "line 0 already has a THEN action"},
        {{"IF always", "THEN print 1", "ELSE print 1", "ELSE print 2"}, "line 0 already has an ELSE action"},
        {{"x. print 1"}, "'x' is not a valid integer value"},
        {{"-1. print 1"}, "line numbers start at 0"},
        {tooMany, "at most 501 lines"},
        {manyComments, "at most 121 comments"},
        {{"0. print <damaged: value type 9>"}, "damaged statement"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(compile(c.lines)) << c.part;
        // Looks for a part of the message only, so the text around it may change without breaking
        // the test.
        EXPECT_NE(logText().find(c.part), std::string::npos) << logText();
    }
}

TEST_F(Compiler, LinesAreNumberedAndCounted)
{
    ASSERT_TRUE(compile({"IF Player is dead", "    THEN destroy Player"}));
    EXPECT_EQ(script.lineCount, 1);
    EXPECT_EQ(script.lines[0].condition.opcode, 3);
    EXPECT_EQ(script.lines[0].thenAction.opcode, 7);

    ASSERT_TRUE(compile({"0. print 1", "1. print 2", "5. print 3"}));
    EXPECT_EQ(script.lineCount, 3);
    // Lines are stored without gaps: the statement numbered 5 is the third one and lands at index
    // 2.
    EXPECT_EQ(script.lines[2].thenAction.values[0], 3);

    ASSERT_TRUE(compile({"", "//only a comment", ""}));
    // Comments and blank lines are accepted but do not count as script lines.
    EXPECT_EQ(script.lineCount, 0);
    ASSERT_EQ(script.comments.size(), 1u);
    // The recorded line is not the index in the input: the comment is the second of three lines
    // and gets 4.
    EXPECT_EQ(script.comments[0].line, 4);

    // Accepted without a number and without a message, but it adds no line.
    ASSERT_TRUE(compile({"do nothing"}));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(script.lineCount, 0);
}

TEST_F(Compiler, HeaderLines)
{
    // Naming a flag twice in different letter case is accepted, and so is NOTHING.
    ASSERT_TRUE(compile({"flags RADIUS_TWO radius_two NOTHING", "MAX_LINES_ALLOCATED 30",
                         "description \"" + std::string(50, 'd') + "\""}));
    EXPECT_EQ(script.flags, 64);
    EXPECT_EQ(script.maxLinesAllocated, 30);
    // The description keeps 40 characters, so the last 10 of the 50 are cut off without an error.
    EXPECT_EQ(script.descriptionText(), std::string(40, 'd'));

    // A missing closing quote is no error; the description runs to the end of the line.
    ASSERT_TRUE(compile({"description \"open end"}));
    EXPECT_EQ(script.descriptionText(), "open end");
}

TEST_F(Compiler, CompilesAStatementTextFile)
{
    // The blank line between the statements must be skipped and the CR LF endings must not end up
    // in the statements, so two lines are counted.
    testsupport::writeFile(dir / "in.txt", std::string_view("0. print 7\r\n\r\n1. destroy Player\r\n"));
    // Called directly and not through compile(), so nothing is reset first; the fixture's script
    // is still new here.
    ASSERT_TRUE(compiler.CompileScriptText(dir / "in.txt", script));
    EXPECT_EQ(script.lineCount, 2);
}

} // namespace
