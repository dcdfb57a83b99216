// The main window's script work and the module commands without windows: line counting,
// the compile check, save names, settings, macro rows, prototype names, module listing and
// archives, and the dialogue and override templates.
#include <gtest/gtest.h>

#include "archive/core/DatLib.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "runeslate/core/ModuleCommands.h"
#include "runeslate/core/ScriptSession.h"
#include "runeslate/core/Settings.h"
#include "runeslate/core/Words.h"
#include "tests/runeslate/ScriptGenerator.h"
#include "tests/runeslate/SyntheticWording.h"
#include "tests/support/DatReader.h"
#include "tests/support/TempDir.h"

namespace {

using namespace runeslate;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

TEST(ScriptSession, MaxLinesRoundsUpToTensUpTo120)
{
    // The second number is the value held before the call, which shows when it is kept. It is 7 in
    // most rows, a value that rounding to tens can't give, so a kept value is easy to tell from a
    // computed one.
    struct Case { int count; int previous; int expected; };
    // A count is rounded up to the next ten, so 11 gives 20 and 111 gives 120, while 10 and 20
    // stay as they are. Zero still gives 10, so an empty script has room for lines. From 121 on
    // the previous value comes back unchanged, even when it is itself above 120, as with 400 and
    // 130.
    for (Case c : {Case{0, 7, 10}, Case{10, 7, 10}, Case{11, 7, 20}, Case{20, 7, 20}, Case{111, 7, 120},
                   Case{120, 7, 120}, Case{121, 7, 7}, Case{400, 130, 130}})
        EXPECT_EQ(MaxLinesForCount(c.count, c.previous), c.expected) << c.count;
}

TEST(ScriptSession, CountsOnlyNumberedLines)
{
    Lines view = {"description \"\"", "MAX_LINES_ALLOCATED 10", "", "0. IF always", "    THEN end the script", "",
                  "1. print 25", "", "// 2. not a line", ".5 x", "12.5 odd"};
    // Words are split at blanks and dots, so ".5 x" and "12.5 odd" begin with a number too.
    EXPECT_EQ(CountNumberedLines(view), 4);
}

TEST(ScriptSession, NewScriptClearsEverythingButMaxLines)
{
    // The record is filled with values that differ from a fresh one, so that a field the reset
    // misses shows up in the comparison with a default record below.
    scriptrec s;
    s.scriptId = 5;
    s.lineCount = 3;
    s.flags = 9;
    s.attachedBits = 0xFFFF;
    s.counters = {1, 2, 3, 4};
    s.reserved = 77;
    s.maxLinesAllocated = 30;
    s.comments.push_back({"//x", 3});
    s.setDescription("old");
    // Index 2 is the last of the three counted lines, so the reset has to clear line contents as
    // well as the count.
    s.lines[2].thenAction.opcode = 7;
    ResetForNewScript(s);
    scriptrec expected;
    // The line limit is the one value carried over, so it is set by hand in the otherwise default
    // record.
    expected.maxLinesAllocated = 30;
    EXPECT_EQ(s, expected);
    EXPECT_EQ(NewScriptViewLines(30), (Lines{"description \"\"", "MAX_LINES_ALLOCATED 30", "", ""}));
}

TEST(ScriptSession, SaveNamesCarryTheScriptIdOnce)
{
    // The id is padded to five digits and put before the file name, not before the folder: 42
    // becomes 00042.
    EXPECT_EQ(SavePathWithId("/m/scr/hermit.scr", 42), fs::path("/m/scr/00042hermit.scr"));
    EXPECT_EQ(SavePathWithId("/m/scr/00042hermit.scr", 42), fs::path("/m/scr/00042hermit.scr"));
    // Only the script's own id counts as already present. The digits 00041 belong to another id,
    // so they are kept as part of the name and 00042 goes in front of them.
    EXPECT_EQ(SavePathWithId("/m/scr/00041hermit.scr", 42), fs::path("/m/scr/0004200041hermit.scr"));
    // A name that begins with an id is offered without its folder and its digits. One without an
    // id is offered as the whole path, unchanged, as the next check shows.
    EXPECT_EQ(ProposedSaveName("/m/scr/00042hermit.scr"), "hermit.scr");
    EXPECT_EQ(ProposedSaveName("/m/scr/hermit.scr"), "/m/scr/hermit.scr");
}

TEST(ScriptSession, StatementWordsLeaveOutNumberKeywordAndSpacing)
{
    // Four things happen here: the line number goes, the keyword IF goes, the underscore becomes a
    // blank, and runs of blanks shrink to one with none left at the ends.
    EXPECT_EQ(StatementWords("12. IF  Player_is dead "), "Player is dead");
    EXPECT_EQ(StatementWords("    THEN end the script"), "end the script");
    EXPECT_EQ(StatementWords("give life to Player"), "give life to Player");
    // Dots split words just as blanks do, so the text is read as 1, 5 and x. The leading number is
    // dropped once, and the 5 stays as an ordinary word.
    EXPECT_EQ(StatementWords("1.5 x"), "5 x");
    EXPECT_EQ(StatementWords("   "), "");
}

// Gives each test its own opcode tables, built from made-up wording files, so that the statements
// used below depend on no game data.
class SessionCompile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The wording files have to be in the folder before the tables are loaded from it.
        rstest::writeSyntheticWording(dir.path());
        LoadOpcodeTablesFromFolder(tables, dir.path(), {});
    }
    testsupport::TempDir dir;
    // Kept apart from the wording folder, so a listing of it shows just what a compile has left
    // behind.
    testsupport::TempDir temp;
    OpcodeTables tables;
    // Left empty, so statements are compiled as typed, with no shortcut replaced. The random
    // script test passes its own macros instead.
    OpcodeMacros macros;
};

TEST_F(SessionCompile, CompilesTheViewAndLeavesNoTemporaryFiles)
{
    ScriptCompiler compiler(tables);
    scriptrec s;
    s.scriptId = 42;
    s.maxLinesAllocated = 10;
    s.flags = kRadiusTwo;
    s.setDescription("hermit");
    // This comment was in the record before the compile. It has to give way to the one in the
    // view, which is why a single comment is expected afterwards.
    s.comments.push_back({"//stale", 9});
    Lines view = {"description \"hermit\"", "MAX_LINES_ALLOCATED 10", "flags RADIUS_TWO ", "", "0. IF always",
                  "    THEN end the script", "", "//greets", "1. print 25", ""};
    // The view mixes the forms a compile must cope with: a condition with its THEN on the next
    // line, a comment between statements, and blank lines. The comment takes no statement slot, so
    // "1. print 25" lands in lines[1].
    CompileViewResult r = CompileView(compiler, s, view, false, tables, macros, temp.path());
    ASSERT_TRUE(r.compiled);
    EXPECT_FALSE(r.mismatch);
    EXPECT_EQ(s.lineCount, 2);
    EXPECT_EQ(s.scriptId, 42);
    EXPECT_EQ(s.flags, kRadiusTwo);   // header fields come from the record, not view lines 0..2
    EXPECT_EQ(s.lines[1].thenAction.opcode, 11);
    EXPECT_EQ(s.lines[1].thenAction.values[0], 25);
    ASSERT_EQ(s.comments.size(), 1u);
    // The text written back matches the view line for line, including the blank after the flag
    // word, the indent before THEN and the empty last line.
    EXPECT_EQ(r.text, view);
    // The compile is handed this folder for its working files and has to clear them away again.
    EXPECT_TRUE(platform::listFolder(temp.path(), "*").empty());
}

// Every statement is written out again after compiling and compared with what was typed, in
// either mode; one that reads back otherwise stops the compile with its line in the log.
TEST_F(SessionCompile, StatementsThatWouldChangeAreReported)
{
    struct Case {
        std::string typed;
        std::string becomes;   // empty: the statement keeps its text
    };
    // Where a number is too large, the low 16 bits remain: 70000 - 65536 = 4464. In the fixed
    // wording the 100 belongs to the statement's text, so a typed 50 can't be stored and reads
    // back as 100. The cases with an empty second text show what isn't reported: different
    // capitals and a missing line number.
    const Case cases[] = {
        // An object name of several words after "of" is read by its first word only.
        {"0. print PC Variable 4464 of Any Portal in Vicinity", "0. print PC Variable 4464 of Any Container in Vicinity"},
        // Values that do not fit the file's 16-bit half.
        {"0. print PC Variable 70000 of Player", "0. print PC Variable 4464 of Player"},
        {"0. destroy Local Object 70000", "0. destroy Local Object 4464"},
        // A wording that holds a fixed number.
        {"0. pay 50 coins to Player", "0. pay 100 coins to Player"},
        {"0. print PC Variable 4464 of Player", ""},
        {"0. PRINT 25", ""},
        {"print Global Variable 7", ""},
        {"0. pay 100 coins to Player", ""},
    };
    // Both modes run through the same cases, so the debug setting can't change which statements
    // are reported.
    for (bool debug : {false, true}) {
        for (const Case& c : cases) {
            ScriptCompiler compiler(tables);
            scriptrec s;
            Lines log;
            CompileViewHooks hooks;
            hooks.log = [&](const std::string& l) { log.push_back(l); };
            const Lines view = {"description \"\"", "MAX_LINES_ALLOCATED 10", "", c.typed};
            CompileViewResult r = CompileView(compiler, s, view, debug, tables, macros, temp.path(), hooks);
            // A changed statement sets mismatch while compiled is still true. A caller that looks
            // at compiled alone would miss it.
            ASSERT_TRUE(r.compiled) << c.typed;
            EXPECT_EQ(r.mismatch, !c.becomes.empty()) << c.typed << " debug " << debug;
            const Lines expected = c.becomes.empty()
                                       ? Lines{}
                                       : Lines{"Error: the statement on line 3 would change when compiled.",
                                               "Typed: \"" + c.typed + "\"", "Becomes: \"" + c.becomes + "\""};
            EXPECT_EQ(log, expected);
        }
    }
}

TEST_F(SessionCompile, ConditionThenAndElseAreEachCompared)
{
    ScriptCompiler compiler(tables);
    scriptrec s;
    Lines log;
    CompileViewHooks hooks;
    hooks.log = [&](const std::string& l) { log.push_back(l); };
    const Lines view = {"description \"\"", "MAX_LINES_ALLOCATED 10", "", "IF always", "THEN end the script",
                        "ELSE do nothing", "", "IF Player is dead", "  THEN print 5", "  ELSE pay 5 coins to Player"};
    CompileViewResult r = CompileView(compiler, s, view, false, tables, macros, temp.path(), hooks);
    ASSERT_TRUE(r.compiled);
    EXPECT_TRUE(r.mismatch);
    // The "Becomes" line shows the writer's own form, with four blanks before ELSE, while the
    // "Typed" line keeps the two that were entered.
    EXPECT_EQ(log, (Lines{"Error: the statement on line 9 would change when compiled.",
                          "Typed: \"  ELSE pay 5 coins to Player\"", "Becomes: \"    ELSE pay 100 coins to Player\""}));
}

// The header lines 0 to 2 are not compiled: the description and flags are taken from them, and
// anything else there is reported instead of being dropped.
TEST_F(SessionCompile, HeaderLinesAreTakenOrReported)
{
    struct Case {
        Lines header;
        std::string error;        // a part of the logged error; empty: compiles
        std::string description;  // taken into the record
        std::int32_t flags;
    };
    // The description runs from the first quote to the last, so quotes inside it are kept, but
    // text after the last quote is an error. At 41 characters it is one over the limit. Flag words
    // may be in small letters, and their bits are added together. In the failing cases the
    // expected description and flags are the ones the record had before.
    const Case cases[] = {
        {{"description \"Old hermit\"", "MAX_LINES_ALLOCATED 10", ""}, "", "Old hermit", 0},
        {{"description \"the \"old\" one\"", "MAX_LINES_ALLOCATED 10", ""}, "", "the \"old\" one", 0},
        {{"description \"\"", "MAX_LINES_ALLOCATED 10", "flags RADIUS_TWO magical_trap"}, "", "", kRadiusTwo + kMagicalTrap},
        {{"description \"\"", "MAX_LINES_ALLOCATED 10", "print 25"},
         "Error: line 2 is a header line: \"print 25\" would be dropped at compile. Statements begin at line 3.", "kept",
         kRadiusFive},
        {{"description \"\"", "print 25", ""}, "line 1 is a header line", "kept", kRadiusFive},
        {{"print 25", "description \"\"", "MAX_LINES_ALLOCATED 10"}, "line 0 holds the description", "kept",
         kRadiusFive},
        {{"description \"" + std::string(41, 'd') + "\"", "MAX_LINES_ALLOCATED 10", ""}, "longer than 40 characters",
         "kept", kRadiusFive},
        {{"description \"a\" b", "MAX_LINES_ALLOCATED 10", ""}, "line 0 holds the description", "kept", kRadiusFive},
        {{"description \"\"", "MAX_LINES_ALLOCATED 10", "flags RADIUS_SIX"}, "\"RADIUS_SIX\" on line 2 is not a script flag",
         "kept", kRadiusFive},
    };
    for (const Case& c : cases) {
        ScriptCompiler compiler(tables);
        scriptrec s;
        s.setDescription("kept");
        s.flags = kRadiusFive;
        std::string logged;
        CompileViewHooks hooks;
        hooks.log = [&](const std::string& l) { logged += l + "\n"; };
        Lines view = c.header;
        view.push_back("0. print 25");
        CompileViewResult r = CompileView(compiler, s, view, false, tables, macros, temp.path(), hooks);
        EXPECT_EQ(r.compiled, c.error.empty()) << c.header[0] << "\n" << logged;
        if (!c.error.empty()) {
            EXPECT_NE(logged.find(c.error), std::string::npos) << logged;
        }
        EXPECT_EQ(s.descriptionText(), c.description) << c.header[0];
        EXPECT_EQ(s.flags, c.flags) << c.header[2];
    }

    // An unchanged header keeps what its lines cannot show: flag bits without a word, and the
    // bytes after the description's end.
    ScriptCompiler compiler(tables);
    scriptrec s;
    // The flags line is built from words, so the 512 bit can't appear in it. If the compile
    // rebuilt the flags from that line alone, the bit would be lost.
    s.flags = 512 + kRadiusTwo;
    s.setDescription("ab");
    // The text "ab" ends at index 2, so this byte lies behind the end and isn't part of the
    // description that is shown. Writing the same description again could wipe it.
    s.description[5] = 'x';
    const scriptrec before = s;
    // The view has just the three header lines. A script with no statements still compiles.
    CompileViewResult r = CompileView(compiler, s, {"description \"ab\"", "MAX_LINES_ALLOCATED 0", FlagsLineText(s.flags)},
                                      false, tables, macros, temp.path());
    ASSERT_TRUE(r.compiled);
    EXPECT_EQ(s.flags, before.flags);
    EXPECT_EQ(s.description, before.description);
}

// The compile check raises no false alarm: random scripts, shown as the writer writes them
// (macros put back, comments in place) and compiled as loaded, compile to the same lines, and a
// script without flags gives back the very text it was shown as.
TEST_F(SessionCompile, RandomScriptsPassTheCheckUnchanged)
{
    // The same macros go to the writer and to the compiler. The view may hold shortcuts in place
    // of the full wording, and the compiler needs the same list to turn them back.
    const OpcodeMacros shortcuts = rstest::syntheticMacros();
    // The fixed seed gives the same scripts on each run, so the index printed with a failure is
    // enough to find the script again.
    rstest::ScriptGenerator gen(tables, 20261218);
    for (int i = 0; i < 600; ++i) {
        const scriptrec x = gen.next();
        const Lines view = ScriptTextLines(x, tables, shortcuts);
        ScriptCompiler compiler(tables);
        // The record starts as a copy of the script, as it would be after loading, so the header
        // lines in the view agree with it.
        scriptrec s = x;
        std::string logged;
        CompileViewHooks hooks;
        hooks.log = [&](const std::string& l) { logged += l + "\n"; };
        CompileViewResult r = CompileView(compiler, s, view, false, tables, shortcuts, temp.path(), hooks);
        ASSERT_TRUE(r.compiled && !r.mismatch) << i << "\n" << logged;
        ASSERT_EQ(s.lineCount, x.lineCount) << i;
        // Whole lines are compared, conditions and both actions alike, because equal text alone
        // wouldn't show that the stored values match.
        ASSERT_TRUE(std::equal(x.lines.begin(), x.lines.end(), s.lines.begin())) << i;
        if (x.flags <= 0) {
            ASSERT_EQ(r.text, view) << i;
            ASSERT_EQ(s.comments, x.comments) << i;
        }
    }
}

// When a compile fails, the result has no text, so a caller must check compiled before it replaces
// what the user typed.
TEST_F(SessionCompile, AFailedCompileGivesNoText)
{
    ScriptCompiler compiler(tables);
    scriptrec s;
    std::vector<std::string> log;
    CompileViewHooks hooks;
    hooks.log = [&](const std::string& l) { log.push_back(l); };
    CompileViewResult r = CompileView(compiler, s, {"", "", "", "0. fly to the moon"}, false, tables, macros,
                                      temp.path(), hooks);
    EXPECT_FALSE(r.compiled);
    EXPECT_TRUE(r.text.empty());
    // The record was new before the call, and the failed statement hasn't been counted in it.
    EXPECT_EQ(s.lineCount, 0);
}

// The folders Quit remembers read back as they are named (blanks at their ends kept); one the
// file cannot keep (a line break in its name) leaves the line it had, and adds no other line.
TEST(Settings, RememberedFoldersReadBackOrKeepTheirLine)
{
    const std::string before = "[Files]\r\nOpen_DLG_LastDir=/old\r\nSave_DLG_LastDir=/old\r\nLastModuleDir=Vorlane\r\n";
    IniFile ini = IniFile::parse(before);
    RuneslateSettings s = ReadSettings(ini);
    // The blank at the end is part of the folder's name. A reader or writer that trims values
    // would bring back another folder.
    s.openDir = "/scripts ";
    // Written as it is, this value would end its line and start a second one that looks like a
    // DATPath setting. The old value is kept instead, and the line count at the end shows that
    // nothing was added.
    s.saveDir = "/a\nDATPath=/b";
    WriteLastFolders(ini, s);
    // The settings are read from the text that would be stored, not from the object in memory, so
    // the check covers both writing and parsing.
    const RuneslateSettings back = ReadSettings(IniFile::parse(ini.text()));
    EXPECT_EQ(back.openDir, "/scripts ");
    EXPECT_EQ(back.saveDir, "/old");
    EXPECT_EQ(back.dataPath, "");
    EXPECT_EQ(platform::splitLines(ini.text()).size(), platform::splitLines(before).size());
}

TEST(Settings, DefaultsAndWrittenValues)
{
    RuneslateSettings fresh = ReadSettings(IniFile::parse("[General]\r\nDATPath=C:\\Game\r\n"));
    EXPECT_EQ(fresh.opcodeBoxMaxItems, 24);
    EXPECT_TRUE(fresh.useCompressedData);
    EXPECT_FALSE(fresh.readFileList);
    // With no folder remembered, the open dialog starts in the data path.
    EXPECT_EQ(fresh.openDir, "C:\\Game");
    EXPECT_EQ(fresh.lastModule, "Vorlane");
    // A module name is used as a folder name, so a value that would lead out of the modules folder
    // is replaced by the default.
    EXPECT_EQ(ReadSettings(IniFile::parse("[Files]\r\nLastModuleDir=..\\..\\etc\r\n")).lastModule, "Vorlane");

    IniFile ini;
    RuneslateSettings s = fresh;
    s.useCompressedData = false;
    s.debugMode = true;
    s.opcodeBoxMaxItems = 30;
    s.dlgEditor = "parleyer.exe";
    // The preferences and the last folders are written by separate calls. The module name is
    // changed after the first call, so reading "Mod1" back shows that the second one stored it.
    WritePreferences(ini, s);
    s.lastModule = "Mod1";
    WriteLastFolders(ini, s);
    RuneslateSettings back = ReadSettings(IniFile::parse(ini.text()));
    EXPECT_FALSE(back.useCompressedData);
    EXPECT_TRUE(back.debugMode);
    EXPECT_EQ(back.opcodeBoxMaxItems, 30);
    EXPECT_EQ(back.dlgEditor, "parleyer.exe");
    EXPECT_EQ(back.lastModule, "Mod1");
    // Yes and no values are stored as 1 and 0 under the key with blanks in its name.
    EXPECT_NE(ini.text().find("Use Compressed Data=0"), std::string::npos);

    // An empty editor setting falls back to Notepad, and a backslash at the end of the installed
    // path is removed. An empty path stays empty.
    EXPECT_EQ(EditorProgram(""), "notepad.exe");
    EXPECT_EQ(DataPathFromInstalledTo("D:\\Game\\"), "D:\\Game");
    EXPECT_EQ(DataPathFromInstalledTo(""), "");
}

TEST(Settings, MacroRowsKeepTheSlotsDescriptions)
{
    testsupport::TempDir dir;
    const fs::path ini = dir / "opcode_macros.ini";
    // Each slot gets its own digit in all three parts, so a stored value shows which slot each
    // part came from.
    OpcodeMacros macros(3);
    for (int i = 0; i < 3; ++i) {
        macros[i].shortcut = "s" + std::to_string(i);
        macros[i].replacement = "r" + std::to_string(i);
        macros[i].description = "d" + std::to_string(i);
    }
    // The first of three rows deleted.
    ASSERT_EQ(StoreMacroRows(macros, {{"s1", "r1"}, {"s2", "r2"}}, ini), "");
    // The rows carry a shortcut and a replacement but no description, so the description comes
    // from the slot at the same position. After the first row is deleted, s1 moves into slot 1 and
    // takes d0, giving "s1|r1|d0". The empty string returned above means success, and the keys in
    // the file count from 1.
    IniFile written = IniFile::load(ini);
    EXPECT_EQ(written.readString(kMacroSection, "macro1"), "s1|r1|d0");
    EXPECT_EQ(written.readString(kMacroSection, "macro2"), "s2|r2|d1");
    // The fallback of -1 would show a missing count, which a fallback of 0 could pass off as an
    // empty list.
    EXPECT_EQ(written.readInteger(kMacroSection, "count", -1), 2);
    ASSERT_EQ(macros.size(), 2u);
    EXPECT_EQ(macros[0].shortcut, "s1");

    // A bar inside a row would split the stored value: refused, nothing changes.
    EXPECT_NE(StoreMacroRows(macros, {{"a|b", "x"}}, ini), "");
    // So would a row without shortcut or replacement: "|do nothing|" reads back as the
    // shortcut "do nothing" with nothing to replace it.
    EXPECT_NE(StoreMacroRows(macros, {{"s1", "r1"}, {"", "do nothing"}}, ini), "");
    EXPECT_NE(StoreMacroRows(macros, {{"s1", "r1"}, {"zz", ""}}, ini), "");
    // The refused calls have changed neither the list in memory nor the count in the file, so a
    // bad row doesn't lead to half of the rows being stored.
    EXPECT_EQ(macros.size(), 2u);
    EXPECT_EQ(IniFile::load(ini).readInteger(kMacroSection, "count", -1), 2);
    // Rows as the macros are: the file is not touched.
    const std::string before = platform::readFileText(ini);
    // The extra line changes the file without changing a macro. Storing equal rows has to leave
    // the bytes exactly as they are, the note included.
    testsupport::writeFile(ini, std::string_view(before + "; the user's note\r\n"));
    ASSERT_EQ(StoreMacroRows(macros, {{"s1", "r1"}, {"s2", "r2"}}, ini), "");
    EXPECT_EQ(platform::readFileText(ini), before + "; the user's note\r\n");
}

TEST(Settings, ProtoEnumCategoriesInFileOrder)
{
    // Blanks around the equals sign are dropped and empty lines are skipped. Categories and
    // entries keep the order of the file, so Sword stays before Axe and isn't sorted after it. The
    // numbers stay text.
    auto cats = ParseProtoEnum("[Weapons]\r\nSword=6001\r\nAxe = 6002\r\n\r\n[Armor]\r\nPlate=8001\r\n");
    ASSERT_EQ(cats.size(), 2u);
    EXPECT_EQ(cats[0].name, "Weapons");
    EXPECT_EQ(cats[0].entries, (std::vector<std::pair<std::string, std::string>>{{"Sword", "6001"}, {"Axe", "6002"}}));
    EXPECT_EQ(cats[1].entries.size(), 1u);
    testsupport::TempDir dir;
    // A file that isn't there throws instead of giving an empty list, so callers have to catch it.
    EXPECT_THROW(LoadProtoEnum(dir / "protoenum.ini"), std::exception);
}

class Modules : public ::testing::Test {
protected:
    fs::path data() const { return dir.path(); }
    testsupport::TempDir dir;
};

TEST_F(Modules, ListsModuleFoldersWithTheirScripts)
{
    // Two of these five folders count as modules, Mod1 and Empty. The names semes, Sound and rules
    // are left out, and an empty folder is still listed, with no scripts.
    for (const char* f : {"modules/Mod1/scr", "modules/semes", "modules/Sound", "modules/rules", "modules/Empty"})
        fs::create_directories(data() / f);
    testsupport::writeFile(data() / "modules/Mod1/scr/00001a.scr", std::string(64, '\0'));
    testsupport::writeFile(data() / "modules/Mod1/scr/00002b.scr", std::string(64, '\0'));
    testsupport::writeFile(data() / "modules/Mod1/scr/notes.txt", "x");
    // An archive beside the folder of the same name doesn't add a second entry for the module.
    testsupport::writeFile(data() / "modules/Mod1.dat", "x");
    auto modules = ListModules(data());
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[0].name, "Empty");
    EXPECT_EQ(modules[0].scriptCount, 0);
    EXPECT_EQ(modules[1].name, "Mod1");
    EXPECT_EQ(modules[1].scriptCount, 2);
    // A data folder that doesn't exist gives an empty list and no exception.
    EXPECT_TRUE(ListModules(data() / "missing").empty());
}

TEST_F(Modules, ScriptRowsShowIdNameAndDescription)
{
    fs::create_directories(data() / "scr");
    scriptrec s;
    s.setDescription("The hermit");
    SaveScriptFile(s, data() / "scr/00123hermit.scr");
    SaveScriptFile(s, data() / "scr/plain.scr");
    // Four bytes are too few for a script record. The file is still listed with its id, and its
    // description stays empty, so one damaged file doesn't stop the listing.
    testsupport::writeFile(data() / "scr/00009short.scr", "tiny");
    auto rows = ListModuleScripts(data());
    // The rows come in order of file name. The five digits become the id and are cut from the
    // shown name, so 00123hermit.scr gives 00123 and hermit.scr. A name without digits gets the id
    // "0".
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, "00009");
    EXPECT_EQ(rows[0].description, "");
    EXPECT_EQ(rows[1].id, "00123");
    EXPECT_EQ(rows[1].fileName, "hermit.scr");
    EXPECT_EQ(rows[1].description, "The hermit");
    EXPECT_EQ(rows[2].id, "0");
    EXPECT_EQ(rows[2].file, "plain.scr");
}

TEST_F(Modules, DialogPathsByMode)
{
    // The script's own folder plays no part: its file name is taken and the extension changed to
    // dlg. Vorlane stands for the game itself, so its dialogue lies in data/dlg, although
    // ModuleFolder still gives it a folder below modules.
    EXPECT_EQ(ScriptDialogPath(data(), "Vorlane", "/x/00042hermit.scr"), data() / "data/dlg/00042hermit.dlg");
    EXPECT_EQ(ScriptDialogPath(data(), "Mod1", "/x/00042hermit.scr"), data() / "modules/Mod1/dlg/00042hermit.dlg");
    EXPECT_EQ(ModuleFolder(data(), "Vorlane"), data() / "modules/Vorlane");
    EXPECT_FALSE(ModuleArchive(data(), "Vorlane"));
}

// An archive of the files below `from`, stored under their relative names.
void makeArchive(const fs::path& archive, const fs::path& from, const std::vector<std::string>& names)
{
    // The folder has to exist before the archive is created in it. The files are added one after
    // another, and the directory that lists them is written last, once all entries are known.
    fs::create_directories(archive.parent_path());
    vordat::datfileheader dat;
    vordat::NewDatFile(dat, archive.string());
    for (const auto& n : names) vordat::AddDatFile(dat, vordat::DatAddItemFor(n, from));
    vordat::WriteDatDirectory(dat);
}

TEST_F(Modules, PackedModuleIsExtractedWithItsFolders)
{
    testsupport::TempDir source;
    testsupport::writeFile(source / "scr/00001a.scr", std::string(64, '\0'));
    testsupport::writeFile(source / "mes/deep/gamebook.mes", "{1}{book}\r\n");
    // Names inside the archive use backslashes, and extraction has to turn them into real folders,
    // here two levels deep for the gamebook.
    makeArchive(data() / "modules/Mod1.dat", source.path(), {"scr\\00001a.scr", "mes\\deep\\gamebook.mes"});
    ASSERT_TRUE(ModuleArchive(data(), "Mod1"));
    std::vector<std::string> seen;
    ExtractProgress progress;
    progress.entry = [&](int, const std::string& name) { seen.push_back(name); };
    try {
        ExtractModuleArchive(data() / "modules/Mod1.dat", data() / "modules/Mod1", progress);
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    EXPECT_EQ(platform::readFileText(data() / "modules/Mod1/mes/deep/gamebook.mes"), "{1}{book}\r\n");
    EXPECT_TRUE(fs::is_regular_file(data() / "modules/Mod1/scr/00001a.scr"));
    // A lower bound, because folder entries may be reported along with the two files.
    EXPECT_GE(seen.size(), 2u);
    EXPECT_THROW(ExtractModuleArchive(data() / "modules/Missing.dat", data() / "modules/Missing"), std::exception);
}

// Names stored in the game's code page ("mes\\\xFC" "ber\\gam\xE9.mes") are extracted under their
// names in the file-name encoding, folders included; a dialog file named so is found by its name.
TEST_F(Modules, MemberNamesInTheGamesCodePageBecomeFileNames)
{
    testsupport::TempDir source;
    testsupport::writeFile(source / "mes/\u00fcber/gam\u00e9.mes", "{1}{caf\xE9}\r\n");
    testsupport::writeFile(source / "dlg/00042h\u00e9ros.dlg", "dlg");
    makeArchive(data() / "modules/Mod1.dat", source.path(), {"mes\\\u00fcber\\gam\u00e9.mes"});
    // Adding one file has also stored an entry for the folder that holds it, but none for mes
    // above it. The names are written as split literals because a hex escape would otherwise
    // swallow the letters b and e that follow it.
    ASSERT_EQ(dattest::readArchive(data() / "modules/Mod1.dat").names(),
              (Lines{"mes\\\xFC" "ber", "mes\\\xFC" "ber\\gam\xE9.mes"}));
    ExtractModuleArchive(data() / "modules/Mod1.dat", data() / "modules/Mod1");
    // Only names are converted. The \xE9 byte inside the file comes out as it went in.
    EXPECT_EQ(platform::readFileText(data() / "modules/Mod1/mes/\u00fcber/gam\u00e9.mes"), "{1}{caf\xE9}\r\n");
    // A single folder at the top shows that no second one was made under the unconverted name.
    EXPECT_EQ(platform::listFolder(data() / "modules/Mod1", "*", platform::ListKind::Both),
              (std::vector<fs::path>{data() / "modules/Mod1/mes"}));

    makeArchive(data() / "vorlane3.dat", source.path(), {"dlg\\00042h\u00e9ros.dlg"});
    fs::create_directories(data() / "data/dlg");
    // The archive stores the name in its own encoding while the caller asks for it in the file
    // system's, so the search has to convert one of them. An empty message hook is accepted.
    ASSERT_TRUE(ExtractGameDialog(data(), "00042h\u00e9ros.dlg", {}));
    EXPECT_EQ(platform::readFileText(data() / "data/dlg/00042h\u00e9ros.dlg"), "dlg");
}

TEST_F(Modules, CraftedArchiveNameLeavesTheModuleUntouched)
{
    testsupport::TempDir source;
    testsupport::writeFile(source / "a.mes", "a");
    testsupport::writeFile(source / "b.mes", "b");
    fs::create_directories(data() / "modules");
    vordat::datfileheader dat;
    vordat::NewDatFile(dat, (data() / "modules/Evil.dat").string());
    vordat::AddDatFile(dat, vordat::DatAddItemFor("a.mes", source.path()));
    vordat::AddDatFile(dat, vordat::DatAddItemFor("b.mes", source.path()));
    // The entry is added under a plain name and then renamed, before the directory is written.
    // From modules/Evil the new name leads two folders up, to b.mes in the data folder, which is
    // the place checked at the end.
    vordat::RenameDatEntry(dat, static_cast<std::size_t>(vordat::FindDatEntry(dat, "b.mes")), "..\\..\\b.mes");
    vordat::WriteDatDirectory(dat);
    fs::create_directories(data() / "modules/Evil");
    EXPECT_THROW(ExtractModuleArchive(data() / "modules/Evil.dat", data() / "modules/Evil"), platform::FormatError);
    // The entry a.mes has an ordinary name, yet it isn't extracted either. So the names have to be
    // checked before the first file is written; checking them one by one during extraction could
    // leave a half-filled module.
    EXPECT_TRUE(platform::listFolder(data() / "modules/Evil", "*", platform::ListKind::Both).empty());
    EXPECT_FALSE(fs::exists(data() / "b.mes"));
}

TEST_F(Modules, GameDialogComesFromTheNewestArchive)
{
    testsupport::TempDir old, newer;
    testsupport::writeFile(old / "dlg/00042hermit.dlg", "old");
    testsupport::writeFile(newer / "dlg/00042hermit.dlg", "new");
    testsupport::writeFile(old / "dlg/00001first.dlg", "x");
    makeArchive(data() / "vorlane3.dat", old.path(), {"dlg\\00001first.dlg", "dlg\\00042hermit.dlg"});
    fs::create_directories(data() / "data/dlg");
    std::vector<std::string> messages;
    auto sink = [&](const std::string& m) { messages.push_back(m); };

    // With one archive holding the dialogue, it is extracted without a message.
    ASSERT_TRUE(ExtractGameDialog(data(), "00042hermit.dlg", sink));
    EXPECT_EQ(platform::readFileText(data() / "data/dlg/00042hermit.dlg"), "old");
    EXPECT_TRUE(messages.empty());

    makeArchive(data() / "vorlane4.dat", newer.path(), {"dlg\\00042hermit.dlg"});
    // The file from the first call is already there and gets replaced. The archive with the higher
    // number wins, and the user is told which one it was.
    ASSERT_TRUE(ExtractGameDialog(data(), "00042hermit.dlg", sink));
    EXPECT_EQ(platform::readFileText(data() / "data/dlg/00042hermit.dlg"), "new");
    EXPECT_EQ(messages, (Lines{"A newer file of 00042hermit.dlg was found in Vorlane4.dat."}));

    messages.clear();
    // A name that is in neither archive gives false and one message, which explains the miss by
    // the index 0 that the search came back with.
    EXPECT_FALSE(ExtractGameDialog(data(), "00077none.dlg", sink));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "This script doesn't appear to have dialogue.\r\nLooked for dlg\\00077none.dlg\r\nBut the "
                           "file index was 0. Index 0 is dlg and the file that should be is 00077none.dlg");
}

TEST(DialogueTemplate, NodesForDialogAndFloatLines)
{
    // The line numbers in the output are those typed in the script, not positions in the view: "5.
    // dialog 100" is at index 3. The THEN on its own line has no number and is reported under the
    // 7 of its IF.
    Lines view = {"description \"\"", "MAX_LINES_ALLOCATED 10", "", "5. dialog 100", "", "6. float line 7 over Attachee",
                  "", "7. IF always", "    THEN dialog 300", ""};
    Lines out = DialogueTemplate(view, "00042hermit.scr", "Mod1", {});
    // A dialog call gets two entries, the NPC line and a PC line numbered one higher, such as 100
    // and 101. A float line gets a single entry, since nobody answers it.
    Lines expected = {"//", "//Dialog for script \"00042hermit.scr\" of module Mod1",
                      "// -- Generated by Runeslate 1.0 --", "//", "",
                      "//This node is called from line 5 ", "", "{100}{}{}{}{}{}{} // NPC Line",
                      "{101}{}{}{1}{}{}{} // Add PC Lines as needed", "",
                      "//Float message called from script line 6", "", "{7}{}{}{}{}{}{}",
                      "//This node is called from line 7 ", "", "{300}{}{}{}{}{}{} // NPC Line",
                      "{301}{}{}{1}{}{}{} // Add PC Lines as needed", ""};
    EXPECT_EQ(out, expected);
}

TEST(DialogueTemplate, OnlyTheFirstRandomGroupIsNoted)
{
    // The range 1 to 3 is kept for Local 4, so the float line that uses Local 4 gives the entries
    // 1, 2 and 3. The second range isn't kept, so the float line for Local 5 falls back to the
    // first word after "line" and gives "{Local}".
    Lines view = {"", "", "",
                  "0. random number 1 to 3 stored in Local 4",
                  "1. float line Local 4 over Attachee",
                  "2. random number 8 to 9 stored in Local 5",
                  "3. float line Local 5 over Attachee"};
    std::vector<std::string> messages;
    int asked = 0;
    DialogueTemplateHooks hooks;
    hooks.message = [&](const std::string& m) { messages.push_back(m); };
    // The description is asked for once, for the group that is written out, and its answer goes
    // into the comment above the entries.
    hooks.askDescription = [&]() -> std::optional<std::string> {
        ++asked;
        return "greetings";
    };
    Lines out = DialogueTemplate(view, "s.scr", "Mod1", hooks);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Random number 1 to 3\r\nStored to Local 4. Auto-generating dialog lines if needed.");
    // Skips the heading, which is four comment lines and an empty one.
    Lines tail(out.begin() + 5, out.end());
    EXPECT_EQ(tail, (Lines{"//", "//Random floatmessages 1 - 3 from line 1", "//", "//Description: greetings",
                           "{1}{}{}{}{}{}{}", "{2}{}{}{}{}{}{}", "{3}{}{}{}{}{}{}",
                           "//Float message called from script line 3", "", "{Local}{}{}{}{}{}{}"}));
}

TEST(DialogueTemplate, BadNumbersWriteNothing)
{
    // A word in place of the number ends the whole template with an exception, so no partial text
    // is returned.
    EXPECT_THROW(DialogueTemplate({"", "", "", "1. dialog abc"}, "s.scr", "M", {}), NumberError);
    // Both bounds fit a 32-bit integer, so it is the size of the range that is refused. One entry
    // for each number would mean about two billion lines.
    Lines huge = {"", "", "", "0. random number 0 to 2000000000 stored in Local 4", "1. float line Local 4 over Attachee"};
    EXPECT_THROW(DialogueTemplate(huge, "s.scr", "M", {}), std::runtime_error);
}

TEST(OverrideTemplate, OneNodePerConstant)
{
    // The numbers needn't follow one another: each entry takes its constant's own number, so 20
    // comes right after 1. The name and the text go above it as comments. The heading shows the
    // script path as it was passed, folder included.
    std::vector<gdconst> consts = {{1, "GREETING", "Hello there"}, {20, "BYE", "Farewell"}};
    EXPECT_EQ(OverrideTemplate("/m/scr/00042hermit.scr", consts),
              (Lines{"// NPC Dialogue OVERRIDES for script \"/m/scr/00042hermit.scr\"",
                     "// Template auto-generated by Runeslate", "", "// 1: GREETING", "// Hello there",
                     "{1}{}{}{}{}{}{}", "", "// 20: BYE", "// Farewell", "{20}{}{}{}{}{}{}", ""}));
}

} // namespace
