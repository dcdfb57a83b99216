// Opcode macros, the ini and comma-text rules they are stored by, the compile input, template
// generation, the reference sheet and the dialogue override constants.
#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "platform/Files.h"
#include "runeslate/core/IniFile.h"
#include "runeslate/core/Macros.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

namespace {

using namespace runeslate;
using Lines = std::vector<std::string>;

// Parses ini text held in memory. Each parser message is appended to the caller's vector; with a
// null pointer the messages are dropped, so a test that passes none checks nothing about warnings.
OpcodeMacros macrosOf(const std::string& ini, Lines* warnings = nullptr)
{
    return ParseOpcodeMacros(ini, [warnings](const std::string& w) {
        if (warnings) warnings->push_back(w);
    });
}

TEST(IniFile, WindowsRules)
{
    IniFile ini = IniFile::parse("; comment\r\n[General]\r\nDATPath = C:\\Game\\data \r\nQuoted=\"a b\"\r\n"
                                 "Flag=2\r\n[Other]\r\ndatpath=elsewhere\r\n");
    EXPECT_EQ(ini.readString("general", "datpath"), "C:\\Game\\data");   // no escapes, blanks trimmed
    EXPECT_EQ(ini.readString("GENERAL", "quoted"), "a b");
    EXPECT_EQ(ini.readString("General", "missing", "dflt"), "dflt");
    // Text that is not a number gives the caller's default: the key holds a path, so 24 comes
    // back.
    EXPECT_EQ(ini.readInteger("General", "DATPath", 24), 24);
    // A flag of 2 reads as true, so the value need not be exactly 1.
    EXPECT_TRUE(ini.readBool("General", "Flag", false));
    EXPECT_EQ(ini.readString("other", "DATPATH"), "elsewhere");

    // Writing matches section and key in any case but rewrites the line with the caller's
    // spelling, so Flag=2 becomes flag=0 in place. A new key goes to the end of its section, ahead
    // of [Other], and a missing section is appended. Untouched lines keep their blanks and quotes.
    ini.writeString("general", "flag", "0");
    ini.writeString("General", "New", "x");
    ini.writeInteger("Third", "count", 3);
    EXPECT_EQ(ini.text(), "; comment\r\n[General]\r\nDATPath = C:\\Game\\data \r\nQuoted=\"a b\"\r\nflag=0\r\nNew=x\r\n"
                          "[Other]\r\ndatpath=elsewhere\r\n[Third]\r\ncount=3\r\n");
}

// What the reader would trim or unquote is written inside quotes and read back as it was; a
// plain value keeps its plain line; a line break cannot be kept and is reported so.
TEST(IniFile, WrittenValuesReadBackAsTheyWere)
{
    struct Case {
        std::string value;
        const char* line;   // as written; empty when the value cannot be kept
    };
    // The reader strips one pair of quotes, so a value already in quotes gets a second pair around
    // it. A lone opening quote is no pair and is written plainly.
    const Case cases[] = {
        {"/game", "DATPath=/game"},
        {"/game ", "DATPath=\"/game \""},
        {"\t/game", "DATPath=\"\t/game\""},
        {"\"/game\"", "DATPath=\"\"/game\"\""},
        {"'/game'", "DATPath=\"'/game'\""},
        {"\"/game", "DATPath=\"/game"},
        {"/g\xE4me", "DATPath=/g\xE4me"},
        {"", "DATPath="},
        {"/game\n/other", ""},
        {"/game\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // An empty expected line marks a value that cannot be kept. The empty value is a different
        // case: it can be kept, as "DATPath=".
        EXPECT_EQ(IniFile::readsBack(c.value), *c.line != '\0');
        if (*c.line == '\0') continue;
        IniFile ini;
        ini.writeString("General", "DATPath", c.value);
        EXPECT_EQ(ini.text(), std::string("[General]\r\n") + c.line + "\r\n");
        EXPECT_EQ(IniFile::parse(ini.text()).readString("General", "DATPath"), c.value);
    }
}

TEST(CommaText, FieldsSplitByCommasAndBlanks)
{
    struct Case {
        const char* text;
        Lines fields;
    };
    // Inside quotes a comma does not split and a doubled quote stands for one. A trailing or
    // leading comma adds an empty field, an unclosed quote runs to the end, and empty text has no
    // fields at all.
    const Case cases[] = {
        {"a,b c", {"a", "b", "c"}},
        {"  OVERRIDE_X , 12 ,\"say \"\"hi\"\", friend\"", {"OVERRIDE_X", "12", "say \"hi\", friend"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"\"open", {"open"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitCommaText(c.text), c.fields) << c.text;
    // The explicit length 3 keeps the NUL inside the string; the split stops there and "b" is
    // lost.
    EXPECT_EQ(SplitCommaText(std::string("a\0b", 3)), Lines{"a"});
}

TEST(Macros, FieldsAndSections)
{
    Lines warnings;
    OpcodeMacros m = macrosOf("[Opcode Macros]\r\ncount=5\r\nmacro1=a||c\r\nMACRO2=bd|do nothing|Does nothing\r\n"
                              "macro3=x|y|z|w\r\nmacro4=p|q\r\nmacro5=r|s\r\nsectiondescriptor1=Basics\r\n"
                              "section_valid_opcode1=40-0-3-2\r\n",
                              &warnings);
    ASSERT_EQ(m.size(), 5u);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(m[0].shortcut, "a");
    // The empty field between the two bars of "a||c" is skipped, so "c" becomes the replacement
    // and not the description.
    EXPECT_EQ(m[0].replacement, "c");
    EXPECT_EQ(m[0].description, "");
    EXPECT_EQ(m[0].sectionDescriptor, "Basics");
    EXPECT_EQ(m[1].description, "Does nothing");
    EXPECT_EQ(m[2].description, "");   // four fields: no description
    // From 40-0-3-2 the first number becomes the action opcode and the last the word number. The
    // section covers macro1 to macro3, which are m[0] to m[2]; macro4 and macro5 lie outside it
    // and stay at 0.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m[i].valid, 1) << i;
        EXPECT_EQ(m[i].actionOpcode, 40) << i;
        EXPECT_EQ(m[i].wordNumber, 2) << i;
    }
    EXPECT_EQ(m[3].valid, 0);
    EXPECT_EQ(m[4].valid, 0);
}

TEST(Macros, BadSectionsAndTooManyMacrosAreReported)
{
    Lines warnings;
    OpcodeMacros m = macrosOf("[Opcode Macros]\ncount=1\nmacro1=a|b\nsection_valid_opcode1=4-x-2\n", &warnings);
    ASSERT_EQ(warnings.size(), 1u);
    // A malformed section costs one warning and leaves its macro in the list with valid at 0.
    EXPECT_EQ(m[0].valid, 0);
    warnings.clear();
    // The size follows count, not the macro lines found: none exist here, yet 600 is cut to 501
    // entries with a single warning.
    EXPECT_EQ(macrosOf("[Opcode Macros]\ncount=600\n", &warnings).size(), 501u);
    EXPECT_EQ(warnings.size(), 1u);
    testsupport::TempDir dir;
    // The file was not created; loading gives an empty list instead of throwing.
    EXPECT_TRUE(LoadOpcodeMacros(dir / "opcode_macros.ini").empty());
}

TEST(Macros, ShortcutsExpandAsWholeWordsInAnyCaseOutsideComments)
{
    OpcodeMacros m = macrosOf("[Opcode Macros]\ncount=2\nmacro1=bd|do nothing\nmacro2=tpl|IF always\\nTHEN bd\n");
    EXPECT_EQ(ExpandMacros("bd", m), "do nothing");
    EXPECT_EQ(ExpandMacros("BD", m), "do nothing");
    EXPECT_EQ(ExpandMacros("Bd", m), "do nothing");
    // "abdomen" contains the letters "bd", which must not count as the shortcut.
    EXPECT_EQ(ExpandMacros("heal the abdomen", m), "heal the abdomen");
    // A comment stays as typed, on its own line or after a statement.
    EXPECT_EQ(ExpandMacros("// use bd here", m), "// use bd here");
    EXPECT_EQ(ExpandMacros("  //tpl", m), "  //tpl");
    EXPECT_EQ(ExpandMacros("THEN bd // not bd\\n", m), "THEN do nothing // not bd\\n");
    // The last macro expands first, so a template may use earlier shortcuts.
    EXPECT_EQ(ExpandMacros("tpl", m), "IF always\r\nTHEN do nothing");
    // A backslash and n typed in the text itself stay two characters; the line break above came
    // from a replacement.
    EXPECT_EQ(ExpandMacros("a\\nb", {}), "a\\nb");
    // The comment lines a template brings in stay as written: the macros below it expand only
    // its statements.
    OpcodeMacros t = macrosOf("[Opcode Macros]\ncount=3\nmacro1=bd|do nothing\nmacro2=eos|end the script\n"
                              "macro3=tpl|// template begins here, use bd\\nIF always\\nTHEN bd\\n// eos after this\n");
    // The macro tpl expands first into four lines, then eos and bd run over the result. Just the
    // "bd" in the THEN line changes, and the comment typed after tpl ends up behind the template's
    // last line.
    EXPECT_EQ(ExpandMacros("tpl // mine, bd", t),
              "// template begins here, use bd\r\nIF always\r\nTHEN do nothing\r\n// eos after this // mine, bd");
    // A macro without replacement (a file's "|do nothing|") deletes nothing.
    OpcodeMacros empty = macrosOf("[Opcode Macros]\ncount=1\nmacro1=|do nothing|\n");
    EXPECT_EQ(ExpandMacros("do nothing", empty), "do nothing");
}

TEST(Macros, CompileInputComesFromViewLineThreeOn)
{
    OpcodeMacros m = macrosOf("[Opcode Macros]\ncount=1\nmacro1=tpl|IF always\\nTHEN do nothing\\n\n");
    Lines view = {"description \"\"", "MAX_LINES_ALLOCATED 10", "", "0. IF always", "    THEN tpl", "12. tpl"};
    // The first three view lines and the line numbers are dropped. The replacement ends in a line
    // break, so each tpl yields two lines and an empty one; the last empty string closes the
    // input.
    EXPECT_EQ(BuildCompileInput(view, false, m),
              (Lines{"IF always", "    THEN IF always", "THEN do nothing", "", "IF always", "THEN do nothing", "", ""}));
    // With the flag true the line numbers stay in the text.
    EXPECT_EQ(BuildCompileInput(view, true, {}), (Lines{"0. IF always", "    THEN tpl", "12. tpl", ""}));
}

TEST(Macros, TemplateGeneration)
{
    Lines emptyView = {"description \"\"", "MAX_LINES_ALLOCATED 10", ""};
    EXPECT_EQ(ScriptTemplateText(emptyView, {}), "\\n");
    OpcodeMacros m = macrosOf("[Opcode Macros]\ncount=2\nmacro1=bd|do nothing\nmacro2=one|1\n");
    Lines view = {"d", "m", "", "0. IF always", "    THEN do nothing", "", "1. print 1", "// do nothing 1 time"};
    // This reverses expansion: numbers and indentation go, and "do nothing" becomes bd again. The
    // 1 in "print 1" is not turned into "one", and the comment keeps its words.
    EXPECT_EQ(ScriptTemplateText(view, m), "\\nIF always\\nTHEN bd\\n\\nprint 1\\n// do nothing 1 time\\n");

    testsupport::TempDir dir;
    auto ini = dir / "opcode_macros.ini";
    testsupport::writeFile(ini, std::string_view("[Opcode Macros]\r\ncount=2\r\nmacro1=bd|do nothing\r\nmacro2=one|1\r\n"));
    // An empty result means success; a refusal returns a message. Success changes both the list in
    // memory and the file, so both are checked.
    EXPECT_EQ(AddTemplateMacro(m, ini, "tp", "A template", "\\nIF always"), "");
    ASSERT_EQ(m.size(), 3u);
    OpcodeMacros reread = LoadOpcodeMacros(ini);
    ASSERT_EQ(reread.size(), 3u);
    EXPECT_EQ(reread[2].shortcut, "tp");
    EXPECT_EQ(reread[2].replacement, "\\nIF always");
    EXPECT_EQ(reread[2].description, "A template");
    EXPECT_EQ(TemplateAddedMessage("tp"),
              "Script Template added to database.\r\ntype \"tp\" on a new line to \r\nexpand the template");

    // Taken before the refused calls, to show that they leave the file and the list as they were.
    std::string before = platform::readFileText(ini);
    EXPECT_NE(AddTemplateMacro(m, ini, "", "x", "\\n"), "");
    // A bar separates the fields of a stored macro, so one inside the shortcut or the template
    // would shift the fields when read back.
    EXPECT_NE(AddTemplateMacro(m, ini, "a|b", "x", "\\n"), "");
    EXPECT_NE(AddTemplateMacro(m, ini, "ok", "x", "\\n// a|b"), "");
    // A template macro the file would read back as another: a blank shortcut, a line break in
    // the description.
    EXPECT_NE(AddTemplateMacro(m, ini, " ", "x", "\\nIF always"), "");
    EXPECT_NE(AddTemplateMacro(m, ini, "tp", "two\r\nlines", "\\nIF always"), "");
    EXPECT_EQ(platform::readFileText(ini), before);
    EXPECT_EQ(m.size(), 3u);
    // Quotes around the stored value, and blanks at the description's end, are kept.
    EXPECT_EQ(AddTemplateMacro(m, ini, "\"tp", "A template\" ", "\\nIF always"), "");
    reread = LoadOpcodeMacros(ini);
    ASSERT_EQ(reread.size(), 4u);
    EXPECT_EQ(reread[3].shortcut, "\"tp");
    EXPECT_EQ(reread[3].description, "A template\" ");
}

TEST(Macros, ReferenceSheet)
{
    OpcodeMacros m = macrosOf("[Opcode Macros]\ncount=3\nmacro1=bd|do nothing\nmacro2=tp|IF x\\nTHEN y|Template\n"
                              "macro3=cc|clear\nsectiondescriptor1=Basics\nsectiondescriptor3=Basics\n");
    std::vector<ReferenceSheetLine> sheet = ReferenceSheetText(m);
    Lines text;
    for (const auto& l : sheet) text.push_back(l.text);
    // A macro with a description shows that in place of its replacement, as tp does; bd and cc
    // have none and show the replacement.
    EXPECT_EQ(text, (Lines{"CURRENTLY DEFINED OPCODE MACROS", "", "", "Basics", "bd = do nothing", "tp", "",
                           "Template", "", "", "Basics", "cc = clear"}));
    // Entries 3 and 10 both read "Basics", but the repeated one is not marked as a heading.
    EXPECT_TRUE(sheet[3].heading);
    EXPECT_FALSE(sheet[10].heading);
    // Without a section the first macro follows the title and one empty line, hence index 2. The
    // stored backslash-n is shown with a blank on each side.
    EXPECT_EQ(ReferenceSheetText({macrosOf("[Opcode Macros]\ncount=1\nmacro1=t|a\\nb\n")})[2].text, "t = a \\n b");
}

TEST(OverrideConsts, OneConstantPerLine)
{
    Lines warnings;
    auto consts = ParseOverrideConsts("// name, number, text\r\nGREET, 10, \"Hello there\"\r\n\r\n"
                                      "BYE 11 Farewell\r\nBROKEN, x, y\r\n",
                                      [&warnings](const std::string& w) { warnings.push_back(w); });
    // The comment and the empty line are skipped silently. BROKEN has no number in its second
    // field, so it is left out and causes the one warning.
    ASSERT_EQ(consts.size(), 2u);
    EXPECT_EQ(consts[0].name, "GREET");
    EXPECT_EQ(consts[0].number, 10);
    EXPECT_EQ(consts[0].text, "Hello there");
    EXPECT_EQ(consts[1].text, "Farewell");
    EXPECT_EQ(warnings.size(), 1u);

    std::string many;
    for (int i = 0; i < 105; ++i) many += "C" + std::to_string(i) + " " + std::to_string(i) + " t\n";
    warnings.clear();
    // Of the 105 constants 101 are kept, and the four left over share one warning.
    EXPECT_EQ(ParseOverrideConsts(many, [&warnings](const std::string& w) { warnings.push_back(w); }).size(), 101u);
    EXPECT_EQ(warnings.size(), 1u);

    testsupport::TempDir dir;
    // Unlike the macro file, a missing constants file throws.
    EXPECT_THROW(LoadOverrideConsts(dir / "override_consts.cfg"), platform::IoError);
}

} // namespace
