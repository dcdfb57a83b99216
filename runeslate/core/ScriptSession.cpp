// The main window's script work without widgets.
#include "runeslate/core/ScriptSession.h"

#include <algorithm>
#include <system_error>
#include <unordered_map>

#include "platform/Files.h"
#include "runeslate/core/ScriptText.h"
#include "runeslate/core/Words.h"

namespace runeslate {

namespace fs = std::filesystem;

void ResetForNewScript(scriptrec& script)
{
    script.scriptId = 0;
    script.lineCount = 0;
    script.comments.clear();
    script.flags = 0;
    script.counters.fill(0);
    script.reserved = 0;
    // Always cleared: bits of the previous script must not slip into a new one.
    script.attachedBits = 0;
    script.description.fill('\0');
    script.clearLines();
}

std::vector<std::string> NewScriptViewLines(std::int32_t maxLinesAllocated)
{
    // The three header lines, and the empty first statement line where typing begins.
    return {"description \"\"", "MAX_LINES_ALLOCATED " + std::to_string(maxLinesAllocated), "", ""};
}

int CountNumberedLines(const std::vector<std::string>& viewLines)
{
    int count = 0;
    for (const std::string& line : viewLines) {
        std::string first = GetWord(1, line, kBlankDot);
        if (!first.empty() && IsNumber(first)) ++count;
    }
    return count;
}

std::int32_t MaxLinesForCount(int lineCount, std::int32_t previous)
{
    if (lineCount > 120) return previous;
    if (lineCount <= 10) return 10;
    return ((lineCount + 9) / 10) * 10;
}

std::vector<std::string> LoadScriptAsText(scriptrec& script, const fs::path& path, const OpcodeTables& tables,
                                          const OpcodeMacros& macros, std::vector<std::string>* problems,
                                          std::vector<std::string>* commentWarnings)
{
    scriptrec loaded = script;
    loaded.lineCount = 0;
    loaded.description.fill('\0');
    loaded.clearLines();
    std::vector<std::string> warnings;
    LoadScriptFile(loaded, path, &warnings);
    if (commentWarnings) commentWarnings->insert(commentWarnings->end(), warnings.begin(), warnings.end());
    std::vector<std::string> text = ScriptTextLines(loaded, tables, macros, problems);
    script = std::move(loaded);
    return text;
}

bool TakeViewHeader(const std::vector<std::string>& view, scriptrec& script,
                    const std::function<void(const std::string&)>& log)
{
    auto say = [&](const std::string& s) {
        if (log) log(s);
    };
    auto dropped = [&](std::size_t i) {
        say("Error: line " + std::to_string(i) + " is a header line: \"" + view[i] +
            "\" would be dropped at compile. Statements begin at line 3.");
    };
    bool ok = true;
    std::string description = script.descriptionText();
    std::int32_t flags = script.flags;

    if (view.size() > 0) {
        const std::string& line = view[0];
        // The text between the first and the last double quote, so that a description holding
        // a double quote reads back whole.
        const std::size_t open = line.find('"');
        const std::size_t close = line.rfind('"');
        if (!EqualsIgnoringCase(GetWord(1, line, kBlank), "description") || open == std::string::npos ||
            close == open || !GetWord(1, line.substr(close + 1), kBlank).empty()) {
            say("Error: line 0 holds the description as description \"text\"; \"" + line +
                "\" would be dropped at compile.");
            ok = false;
        } else if (close - open - 1 > kDescriptionSize) {
            say("Error: the description on line 0 is longer than " + std::to_string(kDescriptionSize) +
                " characters.");
            ok = false;
        } else {
            description = line.substr(open + 1, close - open - 1);
        }
    }
    if (view.size() > 1 && !EqualsIgnoringCase(GetWord(1, view[1], kBlank), "MAX_LINES_ALLOCATED")) {
        dropped(1);
        ok = false;
    }
    // Unchanged lines keep the record's fields whole: bytes after the description's NUL, and
    // flag bits that the flags line has no word for.
    constexpr std::int32_t kFlagWordBits = 0x1FF;
    if (view.size() > 2 && StatementWords(view[2]) != StatementWords(FlagsLineText(script.flags))) {
        const std::vector<std::string> words = SplitWords(view[2], kBlank);
        if (words.empty()) {
            flags &= ~kFlagWordBits;
        } else if (EqualsIgnoringCase(words[0], "flags")) {
            flags &= ~kFlagWordBits;
            for (std::size_t i = 1; i < words.size(); ++i) {
                const std::int32_t bit = FlagValueFromName(words[i]);
                if (bit == 0) {
                    say("Error: \"" + words[i] + "\" on line 2 is not a script flag.");
                    ok = false;
                }
                flags |= bit;
            }
        } else {
            dropped(2);
            ok = false;
        }
    }
    if (!ok) return false;
    if (description != script.descriptionText()) script.setDescription(description);
    script.flags = flags;
    return true;
}

std::string StatementWords(std::string_view line)
{
    std::size_t at = line.find_first_not_of(' ');
    if (at == std::string_view::npos) return {};
    std::size_t digits = at;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
    if (digits > at && digits < line.size() && line[digits] == '.') at = digits + 1;
    std::vector<std::string> words = SplitWords(ReplaceAll("_", " ", line.substr(at)), kBlank);
    std::size_t first = 0;
    if (!words.empty() && (EqualsIgnoringCase(words[0], "if") || EqualsIgnoringCase(words[0], "then") ||
                           EqualsIgnoringCase(words[0], "else")))
        first = 1;
    std::string out;
    for (std::size_t i = first; i < words.size(); ++i) {
        if (!out.empty()) out += ' ';
        out += words[i];
    }
    return out;
}

namespace {

// The opcode table a statement's slot reads from.
OpcodeKind kindOf(StatementSlot slot)
{
    return slot == StatementSlot::Condition ? OpcodeKind::Condition : OpcodeKind::Action;
}

const ScriptStatement& statementAt(const scriptrec& script, const CompiledStatement& s)
{
    const ScriptLine& line = script.lines[static_cast<std::size_t>(s.line)];
    switch (s.slot) {
    case StatementSlot::Condition: return line.condition;
    case StatementSlot::Else: return line.elseAction;
    case StatementSlot::Then: break;
    }
    return line.thenAction;
}

// The statement's line as the writer prints it.
std::string writtenLine(const scriptrec& script, const CompiledStatement& s, const std::string& wording)
{
    const std::string number = std::to_string(s.line);
    switch (s.slot) {
    case StatementSlot::Condition: return number + ". IF " + wording;
    case StatementSlot::Else: return "    ELSE " + wording;
    case StatementSlot::Then: break;
    }
    if (script.lines[static_cast<std::size_t>(s.line)].condition.opcode != 0) return "    THEN " + wording;
    return number + ". " + wording;
}

// Every compiled statement against the text written from the record; true when one changes.
bool statementsChange(const scriptrec& script, const ScriptCompiler& compiler, const std::vector<std::string>& input,
                      const std::vector<std::size_t>& viewLineOf, const std::vector<std::string>& view,
                      const OpcodeTables& tables, const std::function<void(const std::string&)>& say)
{
    bool changed = false;
    for (const CompiledStatement& s : compiler.compiledStatements()) {
        const ScriptStatement& st = statementAt(script, s);
        const OpcodeKind kind = kindOf(s.slot);
        const std::string typed = StatementWords(input[s.input]);
        // "do nothing" is action 0 whatever the wording file calls it.
        if (kind == OpcodeKind::Action && st.opcode == 0 && EqualsIgnoringCase(typed, "do nothing")) continue;
        const std::string wording = StatementWording(st, kind, tables);
        if (EqualsIgnoringCase(typed, StatementWords(wording))) continue;
        const std::size_t v = viewLineOf[s.input];
        // The view line, unless a macro stood there: then the line it expanded to.
        const std::string shown =
            v < view.size() && EqualsIgnoringCase(StatementWords(view[v]), typed) ? view[v] : input[s.input];
        say("Error: the statement on line " + std::to_string(v) + " would change when compiled.");
        say("Typed: \"" + shown + "\"");
        say("Becomes: \"" + writtenLine(script, s, wording) + "\"");
        changed = true;
    }
    return changed;
}

// Header text in the statement lines: the compiler takes a description, MAX_LINES_ALLOCATED or
// flags line into the header wherever it stands, so below the header it is refused instead.
bool headerTextBelow(const std::vector<std::string>& input, const std::vector<std::size_t>& viewLineOf,
                     const std::function<void(const std::string&)>& say)
{
    bool found = false;
    for (std::size_t i = 0; i < input.size(); ++i) {
        const std::string first = GetWord(1, input[i], kBlank);
        if (!EqualsIgnoringCase(first, "description") && !EqualsIgnoringCase(first, "MAX_LINES_ALLOCATED") &&
            !EqualsIgnoringCase(first, "flags"))
            continue;
        say("Error: line " + std::to_string(viewLineOf[i]) + " holds header text below the header: \"" + input[i] +
            "\". The description, MAX_LINES_ALLOCATED and flags are set on lines 0 to 2.");
        found = true;
    }
    return found;
}

const char* kindName(StatementSlot slot)
{
    return slot == StatementSlot::Condition ? "condition" : "action";
}

// The statement of the record that a line of its statement text shows; line -1 for any other
// line (header, empty line, comment).
struct Origin {
    int line = -1;
    StatementSlot slot = StatementSlot::Then;
};

// The statement text the record gives (as the view was shown from it), with the origin of each
// of its lines.
std::vector<Origin> shownOrigins(const scriptrec& script, std::size_t statementLines)
{
    std::vector<Origin> origins(statementLines);
    const int count = std::clamp(script.lineCount, 0, kMaxLines);
    for (int n = 0; n < count; ++n)
        for (StatementSlot slot : {StatementSlot::Condition, StatementSlot::Then, StatementSlot::Else}) {
            const int at = StatementTextLine(script, n, slot);
            if (at >= 0 && static_cast<std::size_t>(at) < origins.size()) origins[static_cast<std::size_t>(at)] = {n, slot};
        }
    for (const ScriptComment& c : script.comments)
        origins.insert(origins.begin() + static_cast<std::ptrdiff_t>(CommentInsertAt(c, origins.size())), Origin{});
    return origins;
}

// A line as the alignment compares it: without its number and leading blanks, "_" read as a
// blank, single blanks between words, in lower case; the IF, THEN or ELSE word stays.
std::string alignKey(std::string_view line)
{
    std::size_t at = line.find_first_not_of(' ');
    if (at == std::string_view::npos) return {};
    std::size_t digits = at;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
    if (digits > at && digits < line.size() && line[digits] == '.') at = digits + 1;
    std::string out;
    for (const std::string& w : SplitWords(ReplaceAll("_", " ", line.substr(at)), kBlank)) {
        if (!out.empty()) out += ' ';
        out += w;
    }
    return ToLower(out);
}

// Which line of the shown text each view line is, where the user left it unchanged (renumbered,
// moved, or with lines inserted or deleted around it), compared by alignKey: the longest
// common run of the lines that are not empty (empty lines would anchor anything), then the
// lines left over that the user moved, each to the first unused shown line with its words.
// -1 where there is none.
std::vector<int> alignWithShown(const std::vector<std::string>& shown, const std::vector<std::string>& view)
{
    std::vector<int> same(view.size(), -1);
    std::vector<std::size_t> ai, bj;   // the lines that are not empty, and their keys
    std::vector<std::string> a, b;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        std::string k = alignKey(shown[i]);
        if (k.empty()) continue;
        ai.push_back(i);
        a.push_back(std::move(k));
    }
    for (std::size_t j = 0; j < view.size(); ++j) {
        std::string k = alignKey(view[j]);
        if (k.empty()) continue;
        bj.push_back(j);
        b.push_back(std::move(k));
    }
    const std::size_t n = a.size(), m = b.size();
    std::vector<char> usedShown(n, 0), usedView(m, 0);
    auto pair = [&](std::size_t i, std::size_t j) {
        same[bj[j]] = static_cast<int>(ai[i]);
        usedShown[i] = usedView[j] = 1;
    };
    std::size_t head = 0;
    while (head < n && head < m && a[head] == b[head]) pair(head, head), ++head;
    std::size_t tail = 0;
    while (tail < n - head && tail < m - head && a[n - 1 - tail] == b[m - 1 - tail]) pair(n - 1 - tail, m - 1 - tail), ++tail;
    const std::size_t rows = n - head - tail, cols = m - head - tail;
    // A middle too large to compare (a whole text pasted over another) is left to the moved
    // lines below.
    constexpr std::size_t kMaxCells = 4'000'000;
    if (rows > 0 && cols > 0 && rows * cols <= kMaxCells) {
        std::vector<std::uint16_t> len((rows + 1) * (cols + 1), 0);
        auto at = [&](std::size_t i, std::size_t j) -> std::uint16_t& { return len[i * (cols + 1) + j]; };
        for (std::size_t i = rows; i-- > 0;)
            for (std::size_t j = cols; j-- > 0;)
                at(i, j) = a[head + i] == b[head + j] ? static_cast<std::uint16_t>(at(i + 1, j + 1) + 1)
                                                      : std::max(at(i + 1, j), at(i, j + 1));
        for (std::size_t i = 0, j = 0; i < rows && j < cols;) {
            if (a[head + i] == b[head + j]) {
                pair(head + i, head + j);
                ++i;
                ++j;
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                ++i;
            } else {
                ++j;
            }
        }
    }
    std::unordered_map<std::string, std::vector<std::size_t>> unused;
    for (std::size_t i = n; i-- > 0;)
        if (!usedShown[i]) unused[a[i]].push_back(i);
    for (std::size_t j = 0; j < m; ++j) {
        if (usedView[j]) continue;
        auto it = unused.find(b[j]);
        if (it == unused.end() || it->second.empty()) continue;
        pair(it->second.back(), j);
        it->second.pop_back();
    }
    return same;
}

// The opcodes whose templates the lookup cannot tell apart, by template (compared as the lookup
// compares them).
std::vector<int> sameTemplate(const OpcodeTables& tables, std::int32_t opcode, OpcodeKind kind)
{
    std::vector<int> out;
    const std::string& mine = tables.OpcodeTemplate(opcode, kind);
    if (mine.empty()) return out;
    const std::string key = ToLower(ReplaceAll("_", " ", mine));
    const int last = kind == OpcodeKind::Action ? std::min(tables.lastAction, kActionSlots - 1) : kLastCondition;
    for (int i = 0; i <= last; ++i) {
        const std::string& t = tables.OpcodeTemplate(i, kind);
        if (!t.empty() && ToLower(ReplaceAll("_", " ", t)) == key) out.push_back(i);
    }
    return out;
}

// Statement slots the writer prints for a line.
std::vector<StatementSlot> printedSlots(const ScriptLine& line)
{
    if (line.condition.opcode == 0) return {StatementSlot::Then};
    if (line.elseAction.opcode == 0) return {StatementSlot::Condition, StatementSlot::Then};
    return {StatementSlot::Condition, StatementSlot::Then, StatementSlot::Else};
}

ScriptStatement& statementIn(scriptrec& script, int line, StatementSlot slot)
{
    ScriptLine& l = script.lines[static_cast<std::size_t>(line)];
    return slot == StatementSlot::Condition ? l.condition : slot == StatementSlot::Else ? l.elseAction : l.thenAction;
}

const ScriptStatement& statementIn(const scriptrec& script, int line, StatementSlot slot)
{
    return statementIn(const_cast<scriptrec&>(script), line, slot);
}

// Keeps what the user did not change. A statement whose line the user left as the record gave
// it is the statement it was read from, whole: its opcode where the wording gives several
// opcodes its template, and the bytes the text does not show (an object's value, argument slots
// past the template's). A script line whose every statement is so kept, from one line of the
// record, is that line whole (an ELSE behind a line without condition included). An edited
// statement whose template another opcode shares takes the opcode of the first statement of
// that template that the view no longer holds (the one it was edited from); with none left, it
// compiles to the first opcode, as the lookup finds it, and the log says so.
void keepWhatWasRead(const scriptrec& shown, scriptrec& work, const ScriptCompiler& compiler,
                     const std::vector<std::string>& viewLines, const std::vector<std::size_t>& viewLineOf,
                     const OpcodeTables& tables, const OpcodeMacros& macros,
                     const std::function<void(const std::string&)>& say)
{
    const std::vector<CompiledStatement>& statements = compiler.compiledStatements();
    if (statements.empty()) return;
    const std::vector<std::string> shownText = ScriptTextLines(shown, tables, macros);
    const std::vector<Origin> origins = shownOrigins(shown, ScriptStatementLines(shown, tables, macros).size());
    const std::vector<int> same = alignWithShown(shownText, viewLines);
    // A view line a macro turned into several input lines is not the line it was.
    std::vector<int> inputsOf(viewLines.size() + 1, 0);
    for (std::size_t v : viewLineOf)
        if (v < inputsOf.size()) ++inputsOf[v];
    // The shown statements that no view line kept: an edited statement may be one of them.
    std::vector<char> keptShown(shownText.size(), 0);
    for (std::size_t v = 0; v < viewLines.size(); ++v)
        if (same[v] >= 0 && inputsOf[v] == 1) keptShown[static_cast<std::size_t>(same[v])] = 1;

    // For each script line: the line of the record its kept statements came from (-2: none
    // yet, -1: not one line).
    std::vector<int> fromLine(static_cast<std::size_t>(kMaxLines), -2);
    std::vector<std::vector<StatementSlot>> keptSlots(static_cast<std::size_t>(kMaxLines));
    for (const CompiledStatement& s : statements) {
        const OpcodeKind kind = kindOf(s.slot);
        ScriptStatement& now = statementIn(work, s.line, s.slot);
        const std::size_t v = viewLineOf[s.input];
        const bool single = v < viewLines.size() && inputsOf[v] == 1;
        const int kept = single ? same[v] : -1;
        int& from = fromLine[static_cast<std::size_t>(s.line)];
        if (kept >= 0 && origins[static_cast<std::size_t>(kept)].line >= 0 &&
            kindOf(origins[static_cast<std::size_t>(kept)].slot) == kind) {
            const Origin& o = origins[static_cast<std::size_t>(kept)];
            now = statementIn(shown, o.line, o.slot);
            from = from == -2 || from == o.line ? o.line : -1;
            if (o.slot == s.slot) keptSlots[static_cast<std::size_t>(s.line)].push_back(s.slot);
            else from = -1;
            continue;
        }
        from = -1;
        const std::vector<int> group = sameTemplate(tables, now.opcode, kind);
        if (group.size() < 2) continue;
        // Edited: the first statement of this template that the view no longer holds.
        bool replaced = false;
        for (std::size_t i = 0; i < origins.size() && !replaced; ++i) {
            const Origin& o = origins[i];
            if (keptShown[i] || o.line < 0 || kindOf(o.slot) != kind) continue;
            const std::int32_t old = statementIn(shown, o.line, o.slot).opcode;
            if (std::find(group.begin(), group.end(), old) == group.end()) continue;
            now.opcode = old;
            keptShown[i] = 1;
            replaced = true;
        }
        if (replaced) continue;
        std::string numbers;
        for (std::size_t k = 0; k < group.size(); ++k)
            numbers += (k == 0 ? "" : k + 1 == group.size() ? " and " : ", ") + std::to_string(group[k]);
        say(std::string("Note: the statement on line ") + std::to_string(v) + " has the wording of " + kindName(s.slot) +
            "s " + numbers + "; typed anew, it compiles to " + kindName(s.slot) + " " + std::to_string(now.opcode) + ".");
    }
    for (int n = 0; n < std::min(work.lineCount, kMaxLines); ++n) {
        const int from = fromLine[static_cast<std::size_t>(n)];
        if (from < 0 || from >= shown.lineCount) continue;
        std::vector<StatementSlot> kept = keptSlots[static_cast<std::size_t>(n)];
        std::sort(kept.begin(), kept.end());
        const ScriptLine& old = shown.lines[static_cast<std::size_t>(from)];
        if (kept == printedSlots(old) && printedSlots(work.lines[static_cast<std::size_t>(n)]) == kept)
            work.lines[static_cast<std::size_t>(n)] = old;
    }
}

// Each comment stands before the first statement that followed it in the input (at `end`, the
// line count of the text without comments, when none did), except a comment (or run of
// comments) that follows a statement directly and is followed by an empty view line: that one
// closes the statement's block and stays right after the statement, before the empty line, as
// the writer put it there. Its line number is its place in the written text, comments included.
void anchorComments(scriptrec& script, const ScriptCompiler& compiler, int end, const std::vector<std::string>& input,
                    const std::vector<std::size_t>& viewLineOf, std::size_t viewSize)
{
    const std::vector<std::size_t>& inputs = compiler.commentInputs();
    if (inputs.size() != script.comments.size()) return;
    // The anchor of a comment whose input line comes before statement j: the text line of the
    // first statement from j on that the writer prints. Found once, from the back.
    const std::vector<CompiledStatement>& statements = compiler.compiledStatements();
    std::vector<int> anchorFrom(statements.size() + 1, end);
    std::vector<int> textLine(statements.size(), -1);
    for (std::size_t j = statements.size(); j-- > 0;) {
        textLine[j] = StatementTextLine(script, statements[j].line, statements[j].slot);
        anchorFrom[j] = textLine[j] >= 0 ? textLine[j] : anchorFrom[j + 1];
    }
    auto blank = [&](std::size_t i) {
        return i < input.size() && input[i].find_first_not_of(' ') == std::string::npos && viewLineOf[i] < viewSize;
    };
    struct Placed {
        int anchor;
        ScriptComment comment;
    };
    std::vector<Placed> placed;
    // Both lists are in input order, so the first statement after a comment only moves on.
    std::size_t next = 0;
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        while (next < statements.size() && statements[next].input < inputs[k]) ++next;
        int anchor = anchorFrom[next];
        // The run of comment lines this one belongs to, and the lines around it.
        std::size_t first = k, last = k;
        while (first > 0 && inputs[first - 1] + 1 == inputs[first]) --first;
        while (last + 1 < inputs.size() && inputs[last] + 1 == inputs[last + 1]) ++last;
        if (next == 0 && inputs[first] == 0 && blank(inputs[last] + 1)) {
            // Right below the header lines and before the header's empty line (a script with
            // flags shows that line at 3): it stays there.
            anchor = std::max(3, HeaderLineCount(script) - 1);
        } else if (next > 0 && inputs[first] > 0 && statements[next - 1].input == inputs[first] - 1 &&
                   blank(inputs[last] + 1)) {
            // After the statement the writer prints last, up to this one.
            for (std::size_t j = next; j-- > 0;) {
                if (textLine[j] < 0) continue;
                anchor = textLine[j] + 1;
                break;
            }
        }
        placed.push_back({anchor, std::move(script.comments[k])});
    }
    script.comments.clear();
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.anchor < b.anchor; });
    for (std::size_t k = 0; k < placed.size(); ++k) {
        placed[k].comment.line = placed[k].anchor + static_cast<int>(k);
        script.comments.push_back(std::move(placed[k].comment));
    }
}

} // namespace

CompileViewResult CompileView(ScriptCompiler& compiler, scriptrec& script, const std::vector<std::string>& viewLines,
                              bool debugMode, const OpcodeTables& tables, const OpcodeMacros& macros,
                              const fs::path& tempFolder, const CompileViewHooks& hooks)
{
    CompileViewResult result;
    auto say = [&](const std::string& s) {
        if (hooks.log) hooks.log(s);
    };
    // The work is done on a copy: the record keeps what the view was shown from until the view
    // compiles whole, so that a second compile still compares with it.
    scriptrec work = script;
    if (!TakeViewHeader(viewLines, work, hooks.log)) return result;
    std::vector<std::size_t> viewLineOf;
    std::vector<std::string> input = BuildCompileInput(viewLines, debugMode, macros, &viewLineOf);
    if (headerTextBelow(input, viewLineOf, say)) return result;
    work.clearLines();
    work.lineCount = 0;
    if (!compiler.CompileLines(input, work)) return result;
    result.compiled = true;
    keepWhatWasRead(script, work, compiler, viewLines, viewLineOf, tables, macros, say);

    const fs::path temp = tempFolder / (FormatScriptId(work.scriptId) + "temp.scr");
    struct Cleanup {
        fs::path scr;
        ~Cleanup()
        {
            std::error_code ec;
            fs::remove(scr, ec);
            fs::remove(CommentPathFor(scr), ec);
        }
    } cleanup{temp};
    // The record becomes what the file holds: read into an empty record, so that a value whose
    // upper half the file cannot keep shows as the file has it.
    const std::int32_t id = work.scriptId;
    SaveScriptFile(work, temp, hooks.fileSize);
    scriptrec back;
    LoadScriptFile(back, temp);
    back.scriptId = id;
    result.mismatch = statementsChange(back, compiler, input, viewLineOf, viewLines, tables, say);
    if (result.mismatch) return result;
    std::vector<std::string> text = ScriptStatementLines(back, tables, macros);
    anchorComments(back, compiler, static_cast<int>(text.size()), input, viewLineOf, viewLines.size());
    // Comments that stand where their stored line numbers put them keep those numbers, so the
    // comment file is written back as it was read where the comments did not move.
    std::vector<std::string> laidOut = WithComments(text, back.comments);
    if (back.comments.size() == script.comments.size() && WithComments(text, script.comments) == laidOut)
        back.comments = script.comments;
    result.text = std::move(laidOut);
    script = std::move(back);
    return result;
}

fs::path SavePathWithId(const fs::path& chosen, std::int32_t scriptId)
{
    const std::string prefix = FormatScriptId(scriptId);
    const std::string name = chosen.filename().string();
    // A name that already carries this ID (an existing script chosen again) keeps it once.
    if (name.rfind(prefix, 0) == 0) return chosen;
    return chosen.parent_path() / (prefix + name);
}

std::string ProposedSaveName(const std::string& currentScriptFile)
{
    return ScriptNameWithoutId(currentScriptFile);
}

} // namespace runeslate
