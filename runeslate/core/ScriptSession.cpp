// The main window's script work without widgets.
#include "runeslate/core/ScriptSession.h"

#include <algorithm>
#include <system_error>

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

// Every compiled statement whose text is the one the shown record gave the same statement (line
// and slot) against the statement it was read from: when the wording gives two opcodes the same
// template, the text cannot tell them apart and compiles to the first. True when one changes.
bool statementsReadFromOthers(const scriptrec& shown, const scriptrec& script, const ScriptCompiler& compiler,
                              const std::vector<std::string>& input, const std::vector<std::size_t>& viewLineOf,
                              const OpcodeTables& tables, const std::function<void(const std::string&)>& say)
{
    bool changed = false;
    for (const CompiledStatement& s : compiler.compiledStatements()) {
        if (StatementTextLine(shown, s.line, s.slot) < 0) continue;
        const ScriptStatement& was = statementAt(shown, s);
        const ScriptStatement& now = statementAt(script, s);
        if (was.opcode == now.opcode) continue;
        const OpcodeKind kind = kindOf(s.slot);
        if (!EqualsIgnoringCase(StatementWords(input[s.input]), StatementWords(StatementWording(was, kind, tables))))
            continue;
        say("Error: the statement on line " + std::to_string(viewLineOf[s.input]) + " was read from " +
            kindName(s.slot) + " " + std::to_string(was.opcode) + " but would compile to " + kindName(s.slot) + " " +
            std::to_string(now.opcode) + ": the wording gives both the template \"" +
            tables.OpcodeTemplate(now.opcode, kind) + "\".");
        changed = true;
    }
    return changed;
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
        if (next > 0 && inputs[first] > 0 && statements[next - 1].input == inputs[first] - 1 && blank(inputs[last] + 1)) {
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
    const bool textChanges = statementsChange(back, compiler, input, viewLineOf, viewLines, tables, say);
    const bool readFromOthers = statementsReadFromOthers(script, back, compiler, input, viewLineOf, tables, say);
    result.mismatch = textChanges || readFromOthers;
    if (result.mismatch) return result;
    std::vector<std::string> text = ScriptStatementLines(back, tables, macros);
    anchorComments(back, compiler, static_cast<int>(text.size()), input, viewLineOf, viewLines.size());
    result.text = WithComments(std::move(text), back.comments);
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
