// Line descriptions, the two template languages and the message-entry lookups.
#include "parleyer/core/Describe.h"

#include <algorithm>
#include <cstdlib>

#include "parleyer/core/Misc.h"
#include "parleyer/core/TxtConsts.h"
#include "platform/Files.h"

namespace parleyer {

namespace {

// Widening to long long before taking the absolute value keeps the smallest int from overflowing,
// since its positive counterpart does not fit an int.
long long absValue(int v)
{
    return std::llabs(static_cast<long long>(v));
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// The first character alone picks the class: 1 to 9 give 1, "0" gives 2, "-" gives 3, "+" gives 4,
// and anything else, empty text included, gives 5. The class is the 1-based position expand()
// takes from a template's list. The sign survives only in the class, so "-5" becomes class 3 with
// value 5.
Operand TestOperand(const std::string& text)
{
    Operand op;
    char c = text.empty() ? '\0' : text[0];
    if (c >= '1' && c <= '9') op.cls = 1;
    else if (c == '0') op.cls = 2;
    else if (c == '-') op.cls = 3;
    else if (c == '+') op.cls = 4;
    else op.cls = 5;
    op.value = absValue(StrToIntOr(text));
    return op;
}

// Splits class 5 of TestOperand further: ">" becomes 6, "<" stays 5, and other text, empty
// included, becomes 7. The classes 1 to 4 are unchanged.
Operand FirstResultOperand(const std::string& text)
{
    Operand op = TestOperand(text);
    char c = text.empty() ? '\0' : text[0];
    if (c == '>') op.cls = 6;
    else if (op.cls == 5 && c != '<') op.cls = 7;
    // The comparison sign is overwritten with a zero so that the rest parses as a number: ">12" is
    // read as "012" and gives 12. The assignment to converted[0] needs no length check, because c
    // is "<" or ">" only when the text has a first character.
    std::string converted = text;
    if (c == '<' || c == '>') converted[0] = '0';
    op.value = absValue(StrToIntOr(converted));
    return op;
}

// The language tables and the message cache are held by reference and must outlive the describer.
// An empty module folder is allowed and turns the collecting of message entries off.
LineDescriber::LineDescriber(const LanguageTables& language, MessageFileCache& cache,
                             std::filesystem::path moduleFolder, ViewSwitches view)
    : lang_(language), cache_(cache), module_(std::move(moduleFolder)), view_(view)
{
}

void LineDescriber::add(std::string text, bool bold)
{
    // A field of megabytes is described by its beginning, so that moving onto its row is quick.
    if (text.size() > kShownTextLimit) text = ShownText(text);
    out_.lines.push_back({std::move(text), bold});
}

// Entries keep the order in which they were first met, and a target reached by several results is
// listed once.
void LineDescriber::jump(const std::string& entry)
{
    if (std::find(out_.jumpList.begin(), out_.jumpList.end(), entry) == out_.jumpList.end())
        out_.jumpList.push_back(entry);
}

// Values and table positions differ by letter. C and R use the value as the index, D, Q and S
// count values from 0 in tables filled from 1, and M counts from 1 in a table filled from 0. So D
// with 0 reads degree[1], while D with 4 is out of range and yields label 13. Negative values and
// unknown letters clear append; R with 0 leaves it set but gives empty text.
std::string LineDescriber::lookup(char letter, long long v, bool& append) const
{
    append = true;
    if (v < 0) {
        append = false;
        return {};
    }
    auto within = [&](long long lo, long long hi) { return v >= lo && v <= hi; };
    const std::string& outside = lang_.label(13);
    switch (letter) {
    case 'C': return within(1, 16) ? lang_.colleges[static_cast<std::size_t>(v)] : outside;
    case 'D': return within(0, 3) ? lang_.degree[static_cast<std::size_t>(v + 1)] : outside;
    case 'M': return within(1, 80) ? lang_.spells[static_cast<std::size_t>(v - 1)] : outside;
    case 'Q': return within(0, 6) ? lang_.quests[static_cast<std::size_t>(v + 1)] : outside;
    case 'R': return within(0, 11) ? (v == 0 ? std::string() : lang_.races[static_cast<std::size_t>(v)]) : outside;
    case 'S': return within(0, 15) ? lang_.skills[static_cast<std::size_t>(v + 1)] : outside;
    default: append = false; return {};
    }
}

// Reads the first ten items, each a number or a range: "3-5,7" gives 3, 4, 5, 7. An item without a
// digit before its dash is skipped, "5-" counts as 5 alone, and a backward range such as "7-3"
// gives nothing. The limit on the result also stops a huge range early.
std::vector<long long> LineDescriber::ListNumbers(const std::string& list)
{
    constexpr long long kCap = 1000000000000LL;  // beyond every entry number
    std::vector<long long> numbers;
    for (int n = 1; n <= 10 && numbers.size() < kMaxListNumbers; ++n) {
        std::string item = GetListItem(list, n);
        std::size_t dash = item.find('-');
        // Characters other than digits are passed over, so "a1b2" reads as 12. The any flag tells
        // a missing number from a real zero. Clamping after each digit keeps the next
        // multiplication by ten far inside long long, however long the digit run is.
        auto digits = [&](std::size_t from, std::size_t to, bool& any) {
            long long v = 0;
            any = false;
            for (std::size_t i = from; i < to && i < item.size(); ++i)
                if (isDigit(item[i])) {
                    any = true;
                    v = std::min(kCap, v * 10 + (item[i] - '0'));
                }
            return v;
        };
        bool haveStart = false, haveEnd = false;
        long long start = digits(0, dash == std::string::npos ? item.size() : dash, haveStart);
        if (!haveStart) continue;
        long long end = start;
        if (dash != std::string::npos) {
            long long e = digits(dash + 1, item.size(), haveEnd);
            if (haveEnd) end = e;
        }
        for (long long v = start; v <= end && numbers.size() < kMaxListNumbers; ++v) numbers.push_back(v);
    }
    return numbers;
}

// The kind is both the index into MesFiles and the slot in out_.collected, and only the size of
// MesFiles is checked here; that table must therefore not grow past the nine slots. Entries of
// several calls for one kind add up under a common limit, and a file the cache cannot supply
// leaves the slot as it was.
void LineDescriber::CollectMesEntries(int kind, const std::string& list)
{
    if (kind < 0 || kind >= static_cast<int>(MesFiles.size()) || module_.empty()) return;
    auto& entries = out_.collected[static_cast<std::size_t>(kind)];
    if (entries.size() >= kMaxEntriesPerKind) return;
    const MesFileIndex* index = cache_.get(platform::join(module_, MesFiles[static_cast<std::size_t>(kind)]));
    if (!index) return;

    std::vector<std::size_t> found;
    for (long long number : ListNumbers(list)) {
        // Kind 2 is keyed by twenty times the number used in dialogs: 3 is looked up as 60, and
        // the division below turns 60 back into 3 for display. The product stays in long long
        // until the check on the next line has shown that it fits the int key.
        long long wanted = kind == 2 ? number * 20 : number;
        if (wanted > 0x7fffffffLL) continue;
        auto it = index->byNumber.find(static_cast<int>(wanted));
        if (it != index->byNumber.end()) found.insert(found.end(), it->second.begin(), it->second.end());
    }
    // The file is read in line order; a number named twice collects twice.
    std::stable_sort(found.begin(), found.end());
    for (std::size_t pos : found) {
        if (entries.size() >= kMaxEntriesPerKind) break;
        const MesLineEntry& line = index->lines[pos];
        std::string text = line.text;
        std::string entry;
        if (kind == 1) {
            entry = text;
        } else {
            // Kind 0 shows only what stands between the first two slashes: "a/b/c" becomes "b".
            // With a single slash the rest of the text after it is taken, and without one the text
            // stays whole.
            if (kind == 0) {
                std::size_t first = text.find('/');
                if (first != std::string::npos) {
                    std::size_t second = text.find('/', first + 1);
                    text = text.substr(first + 1, second == std::string::npos ? std::string::npos
                                                                              : second - first - 1);
                }
            }
            long long number = kind == 2 ? line.number / 20 : line.number;
            entry = IntToText(number) + " - \"" + text + "\"";
        }
        if (entry.size() > kMaxEntryLength) entry.resize(kMaxEntryLength);
        entries.push_back(std::move(entry));
    }
}

// Replaces the marks of a test or result template. "!" and "?" with a selector pick an item from
// the braces that follow, by the operand's class: class 3 takes the third item. "#" with a
// selector inserts the value, and "&" with a letter and a selector inserts a looked-up name. At
// least two operands must be passed, because ops[1] is read whatever count says.
std::string LineDescriber::expand(const std::string& templ, const Operand* ops, int count,
                                  bool tests) const
{
    // Two padding spaces let the code read t[i + 1] and t[i + 2] without a bounds check, even when
    // a mark is the template's last character.
    const std::string t = templ + "  ";
    const std::size_t n = templ.size();
    std::string out;
    // Selectors other than 1 and 2 fall to the last operand for tests, which is the third, and to
    // the second for results.
    auto select = [&](char sel) -> const Operand& {
        if (sel == '1') return ops[0];
        if (sel == '2' && count > 1) return ops[1];
        return tests ? ops[count - 1] : ops[1];
    };
    std::size_t i = 0;
    while (i < n) {
        char c = t[i];
        if (c == '!' || c == '?') {
            const Operand& op = select(t[i + 1]);
            std::size_t pos = i + 3;  // 1-based position after the selector
            std::string list = NextBraceField(t, pos);
            out += GetListItem(list, op.cls);
            // Continues behind the brace field, and moves at least past the mark and its selector,
            // so the loop advances in any case.
            i = std::max(pos, i + 2);
        } else if (c == '#') {
            out += IntToText(select(t[i + 1]).value);
            i += 2;
        } else if (c == '&') {
            char letter = t[i + 1];
            // The selector is read directly here, not through select(): 1 means the first operand
            // and any other character the second, for tests as well. Letter M inserts nothing in
            // these templates.
            long long v = t[i + 2] == '1' ? ops[0].value : ops[1].value;
            bool append = false;
            std::string text = letter == 'M' ? std::string() : lookup(letter, v, append);
            if (append) out += text;
            i += 3;
        } else if (c == ' ') {
            // A space is dropped when the output already ends in one, so a mark that expanded to
            // nothing leaves no double gap.
            if (out.empty() || out.back() != ' ') out += ' ';
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

std::string LineDescriber::ExpandTestTemplate(std::size_t entry, const std::array<Operand, 3>& ops) const
{
    if (entry >= lang_.testTable.size()) return {};
    return expand(lang_.testTable[entry].templ, ops.data(), 3, true);
}

std::string LineDescriber::ExpandResultTemplate(std::size_t entry, const std::array<Operand, 2>& ops) const
{
    if (entry >= lang_.resultTable.size()) return {};
    return expand(lang_.resultTable[entry].templ, ops.data(), 2, false);
}

namespace {

// Ties a two-character code to the kind of message file its first operand refers to. Tests and
// results have separate tables because the sets of codes differ.
struct CodeKinds {
    const char* code;
    int kind;
};

constexpr CodeKinds kTestKinds[] = {{"ar", 0}, {"ia", 0}, {"in", 1}, {"ni", 1}, {"pa", 1},
                                    {"rq", 2}, {"ru", 2}, {"qa", 3}, {"qb", 3}, {"qu", 3},
                                    {"rp", 4}, {"ss", 5}, {"gf", 6}, {"gv", 7}, {"pf", 8}};
constexpr CodeKinds kResultKinds[] = {{"mm", 0}, {"in", 1}, {"rq", 2}, {"ru", 2}, {"qu", 3},
                                      {"rp", 4}, {"ss", 5}, {"gf", 6}, {"gv", 7}, {"pf", 8}};

// The array size is deduced, so a row added to either table is searched without further change.
// Codes are compared exactly, case included, and -1 means that the code names no message entries.
template <std::size_t N>
int kindOf(const CodeKinds (&table)[N], const std::string& code)
{
    for (const auto& e : table)
        if (code == e.code) return e.kind;
    return -1;
}

} // namespace

// Items are numbered from 1 and the walk ends at the first empty one, so anything behind a gap is
// not described. An empty first item returns before the heading is added.
void LineDescriber::TestDesc(const std::string& tests)
{
    if (GetListItem(tests, 1).empty()) return;
    add(lang_.label(3), true);
    for (int n = 1;; ++n) {
        std::string item = GetListItem(tests, n);
        if (item.empty()) break;
        std::string code = item.substr(0, std::min<std::size_t>(2, item.size()));
        std::array<Operand, 3> ops = {TestOperand(CodeOperand(item, 1)), TestOperand(CodeOperand(item, 2)),
                                      TestOperand(CodeOperand(item, 3))};
        // Entries are collected even when the vocabulary lacks the code. The value has lost its
        // sign by now, so the one-number list holds no dash that ListNumbers would take for a
        // range.
        if (int kind = kindOf(kTestKinds, code); kind >= 0) CollectMesEntries(kind, IntToText(ops[0].value));
        // There is no break after a match: a code listed twice in the vocabulary gives two lines
        // with the same number, and an unknown code gives none.
        for (std::size_t e = 0; e < lang_.testTable.size(); ++e)
            if (lang_.testTable[e].code == code) add(IntToText(n) + ") " + ExpandTestTemplate(e, ops));
    }
}

void LineDescriber::ResultDesc(const std::string& results)
{
    if (GetListItem(results, 1).empty()) return;
    add(lang_.label(4), true);
    for (int n = 1;; ++n) {
        std::string item = GetListItem(results, n);
        if (item.empty()) break;
        std::string code = item.substr(0, std::min<std::size_t>(2, item.size()));
        std::array<Operand, 2> ops = {FirstResultOperand(CodeOperand(item, 1)),
                                      SecondResultOperand(CodeOperand(item, 2))};
        if (int kind = kindOf(kResultKinds, code); kind >= 0) CollectMesEntries(kind, IntToText(ops[0].value));
        // The switch is on only while MakeLineDescr runs this method; called directly, it adds
        // lines and message entries but no jump targets. For jo, et and uw the target line is the
        // second operand.
        if (jumpSwitch_) {
            if (code == "jo" || code == "et" || code == "uw") jump(lang_.label(10) + " " + IntToText(ops[1].value));
            else if (code == "ce" || code == "co" || code == "fl") jump(lang_.label(9));
        }
        for (std::size_t e = 0; e < lang_.resultTable.size(); ++e)
            if (lang_.resultTable[e].code == code) add(IntToText(n) + ") " + ExpandResultTemplate(e, ops));
    }
}

// Each item holds a test number, then "fl" with a third word, "0", or a line number. Positions 0
// to 9 of the greeting table name the tests and 10 to 13 hold the connecting phrases, hence the
// range check. A start of 0 fails the loop condition at once, so nothing is added.
void LineDescriber::greetings(const std::string& params, int from)
{
    const auto& g = lang_.greetingTests;
    for (int n = from; n >= 1; ++n) {
        std::string item = GetListItem(params, n);
        if (item.empty()) break;
        std::string w1 = WordAt(item, 1), w2 = WordAt(item, 2), w3 = WordAt(item, 3);
        int test = StrToIntOr(w1);
        if (test < 0 || test > 9) continue;
        const std::string& name = g[static_cast<std::size_t>(test)];
        if (w2 == "fl") {
            add(g[10] + " " + w3 + " " + g[13] + " " + name);
        } else if (w2 == "0") {
            add(g[12] + " - " + name);
        } else if (StrToIntOr(w2) > 0) {
            add(g[11] + " " + w2 + " " + g[13] + " " + name);
            jump(lang_.label(10) + " " + IntToText(StrToIntOr(w2)));
        }
    }
}

// Text of at most one character adds nothing. A letter of either case followed by a colon selects
// a kind, and all other text is shown in quotes. The kind's template is then filled from the
// parameters behind the colon, with marks that differ from those in expand().
void LineDescriber::GenerDialog(const std::string& text)
{
    if (text.size() <= 1) return;
    char letter = text[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    // Not a generated dialog (also when the character before the colon is no letter).
    if (text[1] != ':' || letter < 'A' || letter > 'Z') {
        add("\"" + text + "\"");
        return;
    }
    const TDLGKind& kind = lang_.dialogKinds[static_cast<std::size_t>(letter - 'A')];
    const std::string params = text.substr(2);
    add(lang_.label(11) + " \"" + kind.name + "\"", true);
    if (!kind.description.empty() && view_.showKinds) {
        add(kind.description);
        if (!params.empty()) add(lang_.label(12), true);
    }
    if (params.empty()) return;

    const std::string t = kind.templ + "  ";
    const std::size_t n = kind.templ.size();
    std::string out;
    bool greeting = false;
    auto digitAt = [&](std::size_t i) { return isDigit(t[i]) ? t[i] - '0' : -1; };
    // Joins the items from d to 20 with commas, leaving out empty ones: "a", "", "c" becomes
    // "a,c". An empty item at d itself still counts, so the result then starts with a comma. For
    // skills, values 0 to 15 get their name in brackets.
    auto joinedFrom = [&](int d, bool skills) {
        std::string joined;
        for (int k = d; k <= 20; ++k) {
            std::string item = GetListItem(params, k);
            if (item.empty() && k != d) continue;
            if (skills) {
                int v = StrToIntOr(item);
                if (v >= 0 && v <= 15) item += " (" + lang_.skills[static_cast<std::size_t>(v + 1)] + ")";
            }
            if (!joined.empty() || k != d) joined += ",";
            joined += item;
        }
        return joined;
    };
    std::size_t i = 0;
    while (i < n) {
        char c = t[i];
        // Both marks insert the parameter with that number, but only "#" treats it as a line
        // number and adds a jump. Under letter Q, "%" also collects entries of kind 3 from the
        // whole parameter list.
        if ((c == '#' || c == '%') && digitAt(i + 1) >= 0) {
            std::string item = GetListItem(params, digitAt(i + 1));
            out += item;
            if (c == '#') jump(lang_.label(10) + " " + IntToText(StrToIntOr(item)));
            else if (letter == 'Q') CollectMesEntries(3, params);
            i += 2;
        } else if (c == '&') {
            bool append = false;
            // The value is the first parameter in every case; the third character of the mark is
            // skipped unread.
            std::string found = lookup(t[i + 1], StrToIntOr(GetListItem(params, 1)), append);
            if (append) out += found;
            i += 3;
        } else if (c == '*') {
            char what = t[i + 1];
            int d = digitAt(i + 2);
            if ((what == 'A' || what == 'R' || what == 'S' || what == 'G') && d >= 0) {
                if (what == 'G') {
                    greeting = true;
                    greetings(params, d);
                } else {
                    std::string joined = joinedFrom(d, what == 'S');
                    out += joined;
                    // The joined list goes on to ListNumbers, which reads ten items, so later ones
                    // appear in the text but bring no message entries.
                    if (what == 'A') CollectMesEntries(0, joined);
                    if (what == 'R') CollectMesEntries(2, joined);
                }
                i += 3;
            } else {
                i += 2;
            }
        } else {
            out += c;
            ++i;
        }
    }
    // greetings() has already added its own lines, so for such a kind the remaining template text
    // is dropped.
    if (!greeting) add(out);
}

// Starts from a fresh result, so nothing carries over from the row described before. The line
// count is set ahead of the range check and is therefore filled even when no valid row is
// selected. Message entries come last because the steps before them do the collecting.
LineDescription LineDescriber::MakeLineDescr(const DialogGrid& grid, int current)
{
    out_ = LineDescription{};
    out_.panels[2] = lang_.label(14) + " : " + IntToText(grid.rowCount() - 1);
    if (current < 1 || current > grid.rowCount() - 1) return out_;
    const DialogRow& row = grid.row(current);
    const std::string& N = row.cell(ColN);
    const std::string& text = row.cell(ColText);
    const std::string& G = row.cell(ColG);
    const std::string& I = row.cell(ColI);
    const std::string& R = row.cell(ColR);
    const std::string& comment = row.cell(ColComment);

    if (row.fieldsEmpty()) {
        add(lang_.label(16) + " " + lang_.label(0), true);
        return out_;
    }
    const bool player = isPlayerLine(row);
    // Held as long long so that the absolute value below is defined for the smallest int too. The
    // sign only chooses between the two phrases: -8 takes in[0] and is shown as 8.
    const long long a = I.empty() ? 0 : StrToIntOr(I);
    std::string first = lang_.label(0) + " " + N + " - " + lang_.label(1) + " " + lang_.player[player ? 1 : 0];

    // G outside -1..1 (a gender condition no line has) leaves the pane empty, on every line.
    const int g = StrToIntOr(G);
    if (g < -1 || g > 1) return out_;
    if (player) {
        first += " (" + lang_.gender[static_cast<std::size_t>(1 + g)] + ") " + lang_.in[a < 0 ? 0 : 1] + " " +
                 lang_.label(2) + " " + IntToText(std::llabs(a));
        add(first, true);
        out_.panels[1] = comment.empty() ? std::string() : lang_.label(44) + " : " + comment;
        // The speaker line of the block: rows that only show a comment line are passed over.
        for (int r = current - 1; r >= 1; --r) {
            const DialogRow& above = grid.row(r);
            if (isPlayerLine(above) || above.isCommentRow()) continue;
            if (!above.cell(ColComment).empty()) {
                out_.panels[0] = lang_.label(43) + " : " + above.cell(ColComment);
            } else {
                // When the speaker line has no comment, the player line's own comment moves into
                // the first panel and the second is cleared, so it is not shown twice. Label 45
                // appears when neither line has one.
                out_.panels[0] = out_.panels[1].empty() ? lang_.label(45) : out_.panels[1];
                out_.panels[1].clear();
            }
            break;
        }
        GenerDialog(text);
        TestDesc(row.cell(ColTest));
    } else {
        add(first, true);
        out_.panels[0] = comment.empty() ? lang_.label(45) : lang_.label(43) + " : " + comment;
        out_.panels[1].clear();
        // A speaker line whose G cell holds a second, different text is described twice under
        // separate headings; an empty or identical G gives one description.
        if (!G.empty() && G != text) {
            add(lang_.label(5), true);
            GenerDialog(text);
            add(lang_.label(6), true);
            GenerDialog(G);
        } else {
            GenerDialog(text);
        }
    }

    if (!R.empty()) {
        // The sign decides the wording: negative, zero and positive each have their own label. The
        // wider type keeps -v from overflowing.
        long long v = StrToIntOr(R);
        if (v < 0) {
            add(lang_.label(7) + " " + lang_.label(8) + " " + IntToText(-v) + ".", true);
            jump(lang_.label(8) + " " + IntToText(-v));
        } else if (v == 0) {
            add(lang_.label(7) + " " + lang_.label(9), true);
            jump(lang_.label(9));
        } else {
            std::string target;
            // Numbers are compared as text, so "05" does not match "5". With duplicate numbers the
            // last row that has a comment supplies it.
            for (const DialogRow& r : grid.rows())
                if (r.cell(ColN) == R && !r.cell(ColComment).empty()) target = r.cell(ColComment);
            std::string line = lang_.label(7) + " " + lang_.label(10) + " " + R;
            if (!target.empty()) line += " (" + target + ")";
            add(line, true);
            // The cell is used here as typed, not as a parsed number, so its length is not bounded
            // and the entry is shortened before it joins the list.
            jump(ShownText(lang_.label(10) + " " + R));
        }
    }

    if (!row.cell(ColResult).empty()) {
        jumpSwitch_ = true;
        ResultDesc(row.cell(ColResult));
        jumpSwitch_ = false;
    }

    // The switch affects only the printed lines; the collected lists are filled either way.
    if (view_.showMesEntries) {
        for (std::size_t kind = 0; kind < out_.collected.size(); ++kind) {
            if (out_.collected[kind].empty()) continue;
            // The headings are labels 34 to 42, one for each of the nine kinds. Label 43 already
            // has another use, so a tenth kind could not simply continue the run.
            add(lang_.label(34 + static_cast<int>(kind)) + lang_.label(33), true);
            for (const auto& entry : out_.collected[kind]) add(entry);
        }
    }
    return out_;
}

} // namespace parleyer
