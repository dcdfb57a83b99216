// Line wizard items and menus.
#include "parleyer/core/WizardItems.h"

#include <cstdlib>

#include "parleyer/core/Misc.h"

namespace parleyer {

std::string MakeItem(const std::string& code, const std::string& op1, const std::string& op2)
{
    // CodeOperand takes such an item apart again: "gf", "1" and "1" make "gf1 1". An empty second
    // operand leaves a trailing blank, which the word search skips.
    return code + op1 + " " + op2;
}

std::string AppendItem(const std::string& field, const std::string& item)
{
    // A comma before the first item would make an empty item and shift all the indexes.
    return field.empty() ? item : field + "," + item;
}

namespace {

// Puts commas without blanks between the items. A field that went through ListItems and back
// therefore loses the blanks after its commas and any empty items at its end.
std::string join(const std::vector<std::string>& items)
{
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += items[i];
    }
    return out;
}

} // namespace

std::string ReplaceItem(const std::string& field, std::size_t index, const std::string& item)
{
    auto items = ListItems(field);
    // The index counts from 0 over the list as ListItems splits it, empty items in between
    // included. An index past the end returns the field exactly as it was, not rebuilt.
    if (index >= items.size()) return field;
    items[index] = item;
    return join(items);
}

std::string RemoveItem(const std::string& field, std::size_t index)
{
    auto items = ListItems(field);
    if (index >= items.size()) return field;
    // Taking out the only item leaves an empty field.
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
    return join(items);
}

// Gives one entry for each item of the list, so the position of an entry is also the index that
// ReplaceItem and RemoveItem expect, although the number shown in it starts at 1.
std::vector<std::string> DescribeItems(const std::string& field, bool tests, const LineDescriber& describer,
                                       const LanguageTables& language)
{
    std::vector<std::string> entries;
    const auto items = ListItems(field);
    for (std::size_t n = 0; n < items.size(); ++n) {
        const std::string& item = items[n];
        std::string code = item.substr(0, std::min<std::size_t>(2, item.size()));
        std::string entry = IntToText(static_cast<long long>(n + 1)) + ")  ";
        std::string expansions;
        const auto& table = tests ? language.testTable : language.resultTable;
        // The search does not stop at the first match: if the table has a code more than once, all
        // its texts are joined with blanks. An unknown code leaves just the number, such as "2)
        // ".
        for (std::size_t e = 0; e < table.size(); ++e) {
            if (table[e].code != code) continue;
            std::string text;
            if (tests) {
                // A test template is expanded with three operands but an item supplies two, so the
                // third is filled with zeros.
                Operand third;
                third.cls = 0;
                third.value = 0;
                text = describer.ExpandTestTemplate(
                    e, {TestOperand(CodeOperand(item, 1)), TestOperand(CodeOperand(item, 2)), third});
            } else {
                // First and second operands of a result are built by different functions, so their
                // order matters here.
                text = describer.ExpandResultTemplate(
                    e, {FirstResultOperand(CodeOperand(item, 1)), SecondResultOperand(CodeOperand(item, 2))});
            }
            if (!expansions.empty()) expansions += ' ';
            expansions += text;
        }
        entries.push_back(entry + expansions);
    }
    return entries;
}

int OperandChoices::indexFor(const std::string& operand) const
{
    int v = StrToIntOr(operand);
    // StrToIntOr gives -1 both for the number and for a failure, so the word itself decides.
    // Without this test an unreadable operand would count as 1 once the sign is removed below.
    if (v == -1 && WordAt(operand, 1) != "-1") return -1;  // no number
    // Both signs point to the same entry: with `first` 1, the operands "3" and "-3" both give
    // index 2.
    if (keepsSign) v = std::abs(v);
    int index = v - first;
    // With `first` 1 an operand of 0 gives index -1 and is refused. An empty list refuses every
    // operand.
    if (v < 0 || index < 0 || index >= static_cast<int>(entries.size())) return -1;
    return index;
}

std::string OperandChoices::valueFor(int index, const std::string& current) const
{
    // The reverse of indexFor: index 2 with `first` 1 gives "3".
    std::string value = IntToText(index + first);
    const std::string word = WordAt(current, 1);
    // The new choice takes over the minus of the operand it replaces, so choosing "3" over "-5"
    // gives "-3". The sign is read from the text, not from a number, so "-0" keeps its minus as
    // well.
    if (keepsSign && !word.empty() && word[0] == '-') value = "-" + value;
    return value;
}

namespace {

template <std::size_t N>
std::vector<std::string> entries(const std::array<std::string, N>& table, std::size_t from, std::size_t to)
{
    std::vector<std::string> out;
    // Both bounds are inclusive. A table shorter than `to` gives fewer entries instead of reading
    // past its end, and starting at 1 leaves out element 0.
    for (std::size_t i = from; i <= to && i < N; ++i) out.push_back(table[i]);
    return out;
}

bool oneOf(const std::string& code, std::initializer_list<const char*> codes)
{
    for (const char* c : codes)
        if (code == c) return true;
    return false;
}

} // namespace

OperandChoices ChoicesFor(bool tests, const std::string& code, int operand, const LanguageTables& lang)
{
    // For a code and operand without a branch below, the list stays empty, and indexFor then finds
    // nothing in it.
    OperandChoices c;
    const std::vector<std::string> zeroOne = {"0", "1"};
    if (tests) {
        // At most one branch applies, and the same code can have different choices as a test and
        // as a result, so `tests` is asked first.
        if (operand == 2 && oneOf(code, {"gf", "pf", "lf"})) c.entries = zeroOne;
        else if (operand == 2 && oneOf(code, {"qu", "qa", "qb"})) c.entries = entries(lang.quests, 1, 7);
        else if (operand == 1 && code == "sc") {
            c.entries = entries(lang.colleges, 1, 16);
            // The list starts with table element 1, so its first entry has to stand for the
            // operand "1", not "0".
            c.first = 1;
        } else if (operand == 1 && code == "ra") {
            c.entries = entries(lang.races, 1, 11);
            c.first = 1;
            // The menus offer these operands with either sign, so picking another entry must not
            // turn "-3" into a positive number.
            c.keepsSign = true;
        } else if (operand == 1 && oneOf(code, {"tr", "sk"})) {
            c.entries = entries(lang.skills, 1, 16);
        } else if (operand == 2 && code == "tr") {
            c.entries = entries(lang.degree, 1, 4);
            // The sign is kept for tests only; the same code among the results below has the same
            // entries but no sign rule.
            c.keepsSign = true;
        }
    } else {
        if (operand == 2 && oneOf(code, {"np", "gf", "pf", "lf"})) c.entries = zeroOne;
        // Fixed texts of the program, in Windows-1251: "charisma limit" and "no limit".
        else if (operand == 1 && oneOf(code, {"jo", "uw"}))
            c.entries = {"\xEB\xE8\xEC\xE8\xF2 \xF5\xE0\xF0\xE8\xE7\xEC\xFB", "\xE1\xE5\xE7 \xEB\xE8\xEC\xE8\xF2\xE0"};
        else if (operand == 1 && oneOf(code, {"tr", "et"})) c.entries = entries(lang.skills, 1, 16);
        else if (operand == 2 && code == "tr") c.entries = entries(lang.degree, 1, 4);
        else if (operand == 2 && code == "qu") c.entries = entries(lang.quests, 1, 7);
    }
    return c;
}

std::string IntelligenceText(int position, bool atMost)
{
    // Position 8 gives "8", or "-8" when it is the upper bound.
    return (atMost ? "-" : "") + IntToText(position);
}

namespace {

std::vector<WizardMenuItem> buildMenuItems()
{
    std::vector<WizardMenuItem> items;
    // The returned pointer is good only until the next call, since adding an item can move the
    // whole vector. Each item is therefore finished before another one is added.
    auto add = [&](const char* button, const char* name, char source, int line, bool tests, const char* code,
                   const char* op1, const char* op2 = "") {
        WizardMenuItem m;
        m.button = button;
        m.name = name;
        m.captionSource = source;
        m.captionLine = line;
        m.tests = tests;
        m.code = code;
        m.op1 = op1;
        m.op2 = op2;
        items.push_back(m);
        return &items.back();
    };
    // Puts an item under a submenu with a caption of its own. Items of one submenu repeat the same
    // name, source and line.
    auto inSub = [&](WizardMenuItem* m, const char* submenu, char source, int line) {
        m->submenu = submenu;
        m->submenuSource = source;
        m->submenuLine = line;
    };
    // Adds one item for each value and steps through names and captions alongside, so those two
    // lists need at least as many elements as `values`. The captions are given directly, under the
    // source 'F'.
    auto money = [&](const char* button, const char* submenu, char source, int line, bool tests,
                     std::initializer_list<const char*> names, std::initializer_list<const char*> captions,
                     std::initializer_list<const char*> values) {
        auto n = names.begin();
        auto c = captions.begin();
        for (const char* v : values) {
            auto* m = add(button, *n++, 'F', 0, tests, "$$", v);
            m->fixedCaption = *c++;
            inSub(m, submenu, source, line);
        }
    };
    // Shorthand for the `tests` argument in the rows below.
    const bool T = true, R = false;
    // Caption lines of source 'T' run from 0 to 60 in the order of these calls, submenus included.
    // An item put in between needs its own line in the caption texts, and the numbers after it
    // move.
    money("TBtn1", "PC5", 'T', 0, T, {"N512", "N1012", "N203", "N503", "N1003", "N5003", "N10003"},
          {"$5", "$10", "$20", "$50", "$100", "$500", "$1000"}, {"5", "10", "20", "50", "100", "500", "1000"});
    // The amounts lie one below those of the group before, 4 for 5 and 999 for 1000, and the
    // operand is the negative of the caption.
    money("TBtn1", "PC6", 'T', 1, T, {"N410", "N910", "N191", "N491", "N991", "N4991", "N9991"},
          {"$4", "$9", "$19", "$49", "$99", "$499", "$999"}, {"-4", "-9", "-19", "-49", "-99", "-499", "-999"});
    add("TBtn2", "N19", 'T', 2, T, "ar", "1");
    add("TBtn2", "N35", 'T', 3, T, "ar", "-1");
    add("TBtn2", "N40", 'T', 4, T, "ia", "1");
    add("TBtn2", "N41", 'T', 5, T, "ia", "-1");
    // The opposite of "1" is "0" for me and fo, but "-1" for pa.
    add("Tbtn4", "NPC15", 'T', 6, T, "me", "1");
    add("Tbtn4", "NPC16", 'T', 7, T, "me", "0");
    add("Tbtn4", "NPC13", 'T', 8, T, "fo", "1");
    add("Tbtn4", "NPC14", 'T', 9, T, "fo", "0");
    add("Tbtn4", "NPCX1", 'T', 10, T, "pa", "1");
    add("Tbtn4", "NPCX2", 'T', 11, T, "pa", "-1");
    add("TBtn3", "NPC9", 'T', 12, T, "wa", "1");
    add("TBtn3", "NPC10", 'T', 13, T, "wa", "0");
    add("TBtn3", "NPC11", 'T', 14, T, "wt", "1");
    add("TBtn3", "NPC12", 'T', 15, T, "wt", "0");
    {
        const char* names[] = {"N44", "N47", "N49", "N45", "N48", "N46"};
        const char* codes[] = {"gf", "lf", "pf", "gv", "pv", "lc"};
        for (int i = 0; i < 6; ++i) add("TBtn5", names[i], 'T', 16 + i, T, codes[i], "1", "1");
    }
    add("TBtn6", "N52", 'T', 22, T, "al", "1");
    add("TBtn6", "N53", 'T', 23, T, "al", "-1");
    add("TBtn6", "X1", 'T', 24, T, "na", "1");
    add("TBtn6", "X2", 'T', 25, T, "na", "-1");
    add("TBtn7", "N54", 'T', 26, T, "re", "1");
    add("TBtn7", "N55", 'T', 27, T, "re", "-1");
    add("TBtn10", "N73", 'T', 28, T, "in", "1");
    add("TBtn10", "N74", 'T', 29, T, "ni", "1");
    add("TBtn10", "NPC17", 'T', 30, T, "in", "-1");
    add("TBtn10", "NPC18", 'T', 31, T, "ni", "-1");
    add("TBtn11", "X3", 'T', 32, T, "qu", "1", "1");
    add("TBtn11", "X4", 'T', 33, T, "qa", "1", "1");
    add("TBtn11", "X5", 'T', 34, T, "qb", "1", "1");
    add("ToolButton17", "quelled1", 'T', 35, T, "rq", "1");
    add("ToolButton17", "quelled2", 'T', 36, T, "rq", "-1");
    add("ToolButton17", "N60", 'T', 37, T, "ru", "1");
    add("ToolButton17", "N61", 'T', 38, T, "ru", "-1");
    add("ToolButton18", "N57", 'T', 39, T, "rp", "1");
    add("ToolButton18", "N58", 'T', 40, T, "rp", "-1");
    add("ToolButton19", "N62", 'T', 41, T, "ss", "1");
    add("ToolButton19", "N115", 'T', 42, T, "ss", "-1");
    add("Tbtn8", "N63", 'T', 43, T, "le", "1");
    add("Tbtn8", "N64", 'T', 44, T, "le", "-1");
    // Here the sign sits on the second operand, while the first one picks the college.
    add("Tbtn8", "N66", 'T', 45, T, "sc", "1", "1");
    add("Tbtn8", "N67", 'T', 46, T, "sc", "1", "-1");
    add("ToolButton9", "N87", 'T', 47, T, "ps", "1");
    add("ToolButton9", "N88", 'T', 48, T, "ps", "-1");
    add("ToolButton9", "N113", 'T', 49, T, "ha", "1");
    add("ToolButton9", "N114", 'T', 50, T, "ha", "-1");
    // k serves as the caption line of source 'A' and as the operand, while the names run from N90
    // to N100.
    for (int k = 1; k <= 11; ++k) {
        const std::string value = std::to_string(k);
        inSub(add("TBtn12", ("N" + std::to_string(89 + k)).c_str(), 'A', k, T, "ra", value.c_str()), "N77", 'T', 51);
    }
    // The same captions once more with negative operands, as N101 to N111 under another submenu.
    // ChoicesFor keeps the sign for this code, so both kinds share one list.
    for (int k = 1; k <= 11; ++k) {
        const std::string value = "-" + std::to_string(k);
        inSub(add("TBtn12", ("N" + std::to_string(100 + k)).c_str(), 'A', k, T, "ra", value.c_str()), "N78", 'T', 52);
    }
    add("TBtn12", "N36", 'T', 53, T, "ch", "1");
    add("TBtn12", "N83", 'T', 54, T, "ch", "-1");
    add("TBtn12", "N85", 'T', 55, T, "pe", "1");
    add("TBtn12", "N86", 'T', 56, T, "pe", "-1");
    add("TBtn9", "N56", 'T', 57, T, "ma", "1");
    add("TBtn9", "N69", 'T', 58, T, "ma", "-1");
    add("TBtn9", "N71", 'T', 59, T, "ta", "1");
    add("TBtn9", "N72", 'T', 60, T, "ta", "-1");

    // Caption lines start again at 0 for source 'R'. Unlike the tests, both money groups show the
    // same amounts, and only the submenu and the sign of the operand tell them apart.
    money("RMoneyBtn", "N1", 'R', 0, R, {"N510", "N1010", "N201", "N501", "N1001", "N5002", "N10002"},
          {"$5", "$10", "$20", "$50", "$100", "$500", "$1000"}, {"5", "10", "20", "50", "100", "500", "1000"});
    money("RMoneyBtn", "N2", 'R', 1, R, {"N511", "N1011", "N202", "N502", "N1002", "N5001", "N10001"},
          {"$5", "$10", "$20", "$50", "$100", "$500", "$1000"},
          {"-5", "-10", "-20", "-50", "-100", "-500", "-1000"});
    add("RItemBtn", "PCNPC2", 'R', 2, R, "in", "1");
    add("RItemBtn", "NPCPC2", 'R', 3, R, "in", "-1");
    {
        // The two items differ in their second operand alone, and their captions show it. `m` has
        // to be taken anew from the second call, as the first pointer may no longer be valid.
        auto* m = add("RItemBtn", "N01", 'F', 0, R, "np", "1", "0");
        m->fixedCaption = "0";
        inSub(m, "N39", 'R', 4);
        m = add("RItemBtn", "N112", 'F', 0, R, "np", "1", "1");
        m->fixedCaption = "1";
        inSub(m, "N39", 'R', 4);
    }
    // The operands "0" and "1" are the positions of the two fixed texts in ChoicesFor. The second
    // operand stays empty; renumbering reads it as a line number and leaves an empty one alone.
    // Captions 13 and 14 are shared with uw below, so the lines are out of sequence here.
    inSub(add("RNPCBtn", "N79", 'R', 13, R, "jo", "0"), "NPC1", 'R', 5);
    inSub(add("RNPCBtn", "N80", 'R', 14, R, "jo", "1"), "NPC1", 'R', 5);
    // With no operands, MakeItem gives the code and a blank.
    add("RNPCBtn", "NPC2", 'R', 6, R, "lv", "");
    add("RNPCBtn", "NPC3", 'R', 7, R, "sc", "");
    add("RNPCBtn", "NPC4", 'R', 8, R, "so", "");
    add("RNPCBtn", "NPC5", 'R', 9, R, "wa", "");
    inSub(add("RNPCBtn", "N81", 'R', 13, R, "uw", "0"), "NPC6", 'R', 10);
    inSub(add("RNPCBtn", "N82", 'R', 14, R, "uw", "1"), "NPC6", 'R', 10);
    add("RNPCBtn", "NPC7", 'R', 11, R, "nk", "");
    add("RNPCBtn", "NPC8", 'R', 12, R, "or", "1");
    {
        const char* names[] = {"N6", "N10", "PC1", "N7", "PC2", "N11"};
        const char* codes[] = {"gf", "lf", "pf", "gv", "pv", "lc"};
        for (int i = 0; i < 6; ++i) add("RVarBtn", names[i], 'R', 15 + i, R, codes[i], "1", "1");
    }
    {
        const char* names[] = {"PC3", "N25", "N26", "N27", "N28"};
        const char* values[] = {"+1", "-1", "1", ">1", "<1"};
        for (int i = 0; i < 5; ++i) add("RReactBtn", names[i], 'R', 21 + i, R, "re", values[i]);
        const char* anames[] = {"N20", "N21", "N22", "N23", "N24"};
        for (int i = 0; i < 5; ++i) add("RAllignBtn", anames[i], 'R', 26 + i, R, "al", values[i]);
    }
    {
        const char* names[] = {"N13", "N14", "N15", "N16"};
        const char* codes[] = {"ri", "ii", "ce", "su"};
        for (int i = 0; i < 4; ++i) add("RInvBtn", names[i], 'R', 31 + i, R, codes[i], "");
    }
    add("RBookBtn", "N29", 'R', 35, R, "qu", "1", "1");
    {
        const char* names[] = {"N31", "N12", "N30", "N32", "Quell1"};
        const char* codes[] = {"ss", "rp", "rp", "ru", "rq"};
        const char* values[] = {"1", "1", "-1", "1", "1"};
        for (int i = 0; i < 5; ++i) add("RBookBtn", names[i], 'R', 36 + i, R, codes[i], values[i]);
    }
    // These last buttons have a single item each, with no name and no caption source.
    add("ToolButton7", "", 0, 0, R, "xp", "1");
    add("ToolButton6", "", 0, 0, R, "fp", "");
    add("ToolButton2", "", 0, 0, R, "mm", "1");
    add("ToolButton3", "", 0, 0, R, "co", "");
    add("ToolButton4", "", 0, 0, R, "fl", "1");
    return items;
}

} // namespace

const std::vector<WizardMenuItem>& WizardMenuItems()
{
    // Built on the first call and kept until the program ends, so references and pointers into the
    // list stay valid.
    static const std::vector<WizardMenuItem> items = buildMenuItems();
    return items;
}

const std::vector<SkillPreset>& SkillPresets()
{
    // These buttons have no rows among the menu items, yet they appear in the tool button lists
    // below: the four marked true with the tests, the two marked false with the results.
    static const std::vector<SkillPreset> presets = {
        {"ToolButton12", true, "tr", "-1"}, {"ToolButton11", true, "tr", "1"},  {"ToolButton14", true, "sk", "-1"},
        {"ToolButton15", true, "sk", "1"},  {"RSkillBtn", false, "tr", "1"},    {"ToolButton8", false, "et", "1"}};
    return presets;
}

const std::vector<std::string>& TestToolButtons()
{
    // The spelling must match the menu items and presets letter for letter, including the odd
    // "Tbtn4" and "Tbtn8". A new button for tests has to be added here as well as there.
    static const std::vector<std::string> buttons = {
        "TBtn1",        "TBtn2",        "Tbtn4",        "TBtn3",        "TBtn5",        "TBtn6",       "TBtn7",
        "TBtn10",       "TBtn11",       "ToolButton17", "ToolButton18", "ToolButton19", "ToolButton12", "ToolButton11",
        "ToolButton14", "ToolButton15", "Tbtn8",        "ToolButton9",  "TBtn12",       "TBtn9"};
    return buttons;
}

const std::vector<std::string>& ResultToolButtons()
{
    // Holds every button used by a result row or a result preset, and shares no name with the test
    // list.
    static const std::vector<std::string> buttons = {
        "RMoneyBtn", "RItemBtn",  "RNPCBtn",     "RVarBtn",     "RReactBtn",   "RAllignBtn",  "RInvBtn",    "RBookBtn",
        "RSkillBtn", "ToolButton8", "ToolButton7", "ToolButton6", "ToolButton2", "ToolButton3", "ToolButton4"};
    return buttons;
}

} // namespace parleyer
