// The round trip property: a canonical compiled script written as statement text and compiled
// back is the same record, and the same ".scr" bytes.
#include <gtest/gtest.h>

#include <set>

#include "runeslate/core/Compiler.h"
#include "runeslate/core/ScriptFile.h"
#include "runeslate/core/ScriptText.h"
#include "tests/runeslate/ScriptGenerator.h"
#include "tests/support/TempDir.h"

namespace {

using namespace runeslate;

// Checks that turning a compiled script into statement text and compiling that text gives back an
// equal record. Each test draws canonical scripts from a generator with a fixed seed, so a failing
// script number can be reproduced. One test also compares the file bytes, another keeps line
// numbers in the compiler's input, and the last saves and loads each script first. The fixture
// writes synthetic wording to a temporary folder before loading the opcode tables from it.
class RoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        rstest::writeSyntheticWording(dir.path());
        LoadOpcodeTablesFromFolder(tables, dir.path(), {});
    }
    testsupport::TempDir dir;
    OpcodeTables tables;
};

std::string describe(const scriptrec& x, const OpcodeTables& t, const OpcodeMacros& m, const std::string& log)
{
    std::string s;
    for (const auto& l : ScriptTextLines(x, t, m)) s += l + "\n";
    return s + "-- log:\n" + log;
}

TEST_F(RoundTrip, RandomCanonicalScriptsCompileBackToTheSameRecord)
{
    const OpcodeMacros macros = rstest::syntheticMacros();
    std::string log;
    CompileHooks hooks;
    // The hook holds a reference to log, so log has to outlive the compiler's use of the hook.
    hooks.log = [&log](const std::string& s) { log += s + "\n"; };
    ScriptCompiler compiler(tables, hooks);
    rstest::ScriptGenerator gen(tables, 20261217);
    scriptrec y;
    int checked = 0;
    std::set<int> actions, conditions, kinds;   // what the scripts exercised
    for (int i = 0; i < 4000; ++i) {
        scriptrec x = gen.next();
        for (int n = 0; n < x.lineCount; ++n) {
            const auto& line = x.lines[n];
            actions.insert(line.thenAction.opcode);
            conditions.insert(line.condition.opcode);
            // Only slots that the statement's template has a placeholder for are counted.
            // Conditions and actions are looked up as separate opcode kinds, so the condition
            // needs its own case.
            for (const ScriptStatement* st : {&line.condition, &line.thenAction, &line.elseAction})
                for (int k = 0; k < CountPlaceholders(tables.OpcodeTemplate(st->opcode, st == &line.condition
                                                                                      ? OpcodeKind::Condition
                                                                                      : OpcodeKind::Action));
                     ++k)
                    kinds.insert(st->types[k]);
        }
        // Emptied for each script, so a failure prints only the messages of the script that
        // failed.
        log.clear();
        bool same = rstest::roundTrip(x, tables, macros, compiler, y);
        ASSERT_TRUE(same) << "script " << i << ":\n" << describe(x, tables, macros, log);
        ASSERT_EQ(ScriptFileBytes(y), ScriptFileBytes(x));
        ++checked;
    }
    EXPECT_EQ(checked, 4000);
    EXPECT_EQ(actions.size(), 24u);      // every usable action
    EXPECT_EQ(conditions.size(), 12u);   // no condition and the eleven usable ones
    EXPECT_EQ(kinds.size(), 24u);        // every value kind and object index
}

TEST_F(RoundTrip, LineNumbersKeptInTheCompileInputGiveTheSameRecord)
{
    ScriptCompiler compiler(tables);
    rstest::ScriptGenerator gen(tables, 99);
    for (int i = 0; i < 1000; ++i) {
        scriptrec x = gen.next();
        // The copy brings over the header fields; its lines are then emptied, so equal lines can
        // only come from the compiler.
        scriptrec y = x;
        y.clearLines();
        y.lineCount = 0;
        ASSERT_TRUE(compiler.CompileLines(BuildCompileInput(ScriptTextLines(x, tables, {}), true, {}), y)) << i;
        ASSERT_EQ(y, x) << i;
    }
}

TEST_F(RoundTrip, ScriptsSurviveSavingLoadingAndCompiling)
{
    rstest::ScriptGenerator gen(tables, 7);
    ScriptCompiler compiler(tables);
    scriptrec y;
    for (int i = 0; i < 50; ++i) {
        scriptrec x = gen.next(40);
        // Agrees with the 00123 prefix of the file name below, so the loaded record can equal this
        // one.
        x.scriptId = 123;
        auto path = dir / "00123hermit.scr";
        SaveScriptFile(x, path);
        scriptrec loaded;
        LoadScriptFile(loaded, path);
        ASSERT_EQ(loaded, x) << "script " << i;
        ASSERT_TRUE(rstest::roundTrip(loaded, tables, {}, compiler, y)) << "script " << i;
    }
}

} // namespace
