// The statement-text writer.
#include "runeslate/core/ScriptText.h"

#include <algorithm>

#include "platform/Files.h"
#include "runeslate/core/Words.h"

namespace runeslate {

namespace {

// Pairs one flag bit with its word. The same table serves both directions: FlagValueFromName looks
// up the bit for a word, and FlagsLineText prints the words for the bits, so a row added here is
// both written and recognised.
struct FlagWord {
    std::int32_t bit;
    const char* word;
};

// In the order the flags line lists them.
constexpr FlagWord kFlagWords[] = {
    {kMagicalTrap, "MAGICAL_TRAP"},       {kNonMagicalTrap, "NONMAGICAL_TRAP"}, {kAutoRemove, "AUTO_REMOVE"},
    {kDeathSpeech, "DEATH_SPEECH"},       {kSurrenderSpeech, "SURRENDER_SPEECH"}, {kRadiusTwo, "RADIUS_TWO"},
    {kRadiusThree, "RADIUS_THREE"},       {kRadiusFive, "RADIUS_FIVE"},         {kTeleportTrigger, "TELEPORT_TRIGGER"},
};

std::string damage(const std::string& what)
{
    // With "action 500" this gives "<damaged: action 500>".
    return std::string(kDamageMarker) + ": " + what + ">";
}

void note(std::string* problem, const std::string& text)
{
    // Only the first problem is kept: a string that already holds text is left alone, so callers
    // pass an empty one for each statement. A null pointer means the caller wants no description.
    if (problem && problem->empty()) *problem = text;
}

// The template of the statement's opcode, or a marker when the tables have none.
std::string StatementTemplate(const ScriptStatement& st, OpcodeKind kind, const OpcodeTables& tables,
                              std::string* problem)
{
    // The opcode is checked before its template is fetched, so an opcode the tables do not know
    // gives a marker and a note instead of a lookup.
    if (tables.isKnownOpcode(st.opcode, kind)) return tables.OpcodeTemplate(st.opcode, kind);
    const char* name = kind == OpcodeKind::Condition ? "condition" : "action";
    note(problem, std::string("unknown ") + name + " opcode " + std::to_string(st.opcode));
    return damage(std::string(name) + " " + std::to_string(st.opcode));
}

} // namespace

std::int32_t FlagValueFromName(std::string_view word)
{
    for (const auto& f : kFlagWords)
        if (EqualsIgnoringCase(word, f.word)) return f.bit;
    return 0;
}

std::string FlagsLineText(std::int32_t flags)
{
    // Zero and negative values give no line at all. ScriptStatementLines and HeaderLineCount test
    // for flags > 0 in the same way, and the three must agree or statement positions shift.
    if (flags <= 0) return {};
    std::string line = "flags ";
    for (const auto& f : kFlagWords)
        if (flags & f.bit) line += std::string(f.word) + " ";
    return line;
}

std::string FillPlaceholders(const ScriptStatement& statement, std::string_view lineText, OpcodeKind kind,
                             const OpcodeTables& tables, std::string* problem)
{
    // Underscores become blanks before any argument goes in, so an underscore inside an inserted
    // name survives.
    std::string text = ReplaceAll("_", " ", lineText);
    const std::string& templ = tables.OpcodeTemplate(statement.opcode, kind);
    // The count comes from the opcode's template, not from the line text, and is capped at
    // kMaxArguments so that k stays inside the statement's argument arrays.
    int n = std::min(CountPlaceholders(templ), kMaxArguments);
    for (int k = 0; k < n; ++k) {
        std::size_t num = text.find("(num)");
        std::size_t obj = text.find("(obj)");
        // The leftmost remaining placeholder is taken. npos is the largest size_t, so a kind that
        // no longer occurs loses to one that does, and the result is npos only when neither is
        // left.
        std::size_t p = std::min(num, obj);
        // Ends the loop early when the text has fewer placeholders than the template, as when it
        // carries a damage marker instead of the wording.
        if (p == std::string::npos) break;
        std::uint8_t type = statement.types[k];
        std::int32_t value = statement.values[k];
        std::string arg;
        if (PlaceholderKind(k, templ) == "(obj)") {
            // For an object argument the type itself is the index into FocusNames, hence the range
            // check before the lookup.
            if (type < kFocusSlots) {
                arg = tables.FocusNames[type];
            } else {
                arg = damage("object " + std::to_string(type));
                note(problem, "argument " + std::to_string(k + 1) + " names object " + std::to_string(type) +
                                  ", which the object table does not have");
            }
        } else if (type == kCounter || type == kGlobalVariable || type == kLocal || type == kGlobalFlag) {
            arg = tables.ValueKindNames[type] + " " + std::to_string(value);
        } else if (type == kNumber) {
            arg = std::to_string(value);
        } else if (type == kPcVariable || type == kPcFlag) {
            // These two kinds also need an owner, whose index sits in extras. The result reads as
            // kind name, value, "of" and the owner's name, and a bad owner index damages only the
            // last part.
            std::uint16_t extra = statement.extras[k];
            std::string of;
            if (extra < kFocusSlots) {
                of = tables.FocusNames[extra];
            } else {
                of = damage("object " + std::to_string(extra));
                note(problem, "argument " + std::to_string(k + 1) + " names object " + std::to_string(extra) +
                                  ", which the object table does not have");
            }
            arg = tables.ValueKindNames[type] + " " + std::to_string(value) + " of " + of;
        } else {
            arg = damage("value type " + std::to_string(type));
            note(problem, "argument " + std::to_string(k + 1) + " has value type " + std::to_string(type) +
                              ", which is not one of 0 to 6");
        }
        // This one name does not say which object is meant, so the value follows it: with value 3
        // the text becomes "Local Object 3".
        if (arg == "Local Object") arg += " " + std::to_string(value);
        // Both "(num)" and "(obj)" are five characters long. Replacing the placeholder removes it,
        // so the next pass finds the one after it.
        text.replace(p, 5, arg);
    }
    return text;
}

std::string StatementWording(const ScriptStatement& statement, OpcodeKind kind, const OpcodeTables& tables,
                             std::string* problem)
{
    return FillPlaceholders(statement, StatementTemplate(statement, kind, tables, problem), kind, tables, problem);
}

int HeaderLineCount(const scriptrec& script)
{
    // Must match the lines ScriptStatementLines puts before its loop.
    return script.flags > 0 ? 4 : 3;
}

int StatementTextLine(const scriptrec& script, int line, StatementSlot slot)
{
    // A damaged line count, negative or too large, is brought into the range of the line slots,
    // just as the writer does it.
    const int count = std::clamp(script.lineCount, 0, kMaxLines);
    if (line < 0 || line >= count) return -1;
    // Each script line: condition, THEN and (with a condition) ELSE lines, then one empty line.
    auto height = [&](const ScriptLine& l) {
        // Without a condition the writer prints one statement and an empty line, and ignores any
        // ELSE action. These heights must follow the writer's loop, or the positions of all later
        // lines are wrong.
        if (l.condition.opcode == 0) return 2;
        return l.elseAction.opcode != 0 ? 4 : 3;
    };
    int at = HeaderLineCount(script);
    for (int n = 0; n < line; ++n) at += height(script.lines[n]);
    const ScriptLine& l = script.lines[line];
    const bool hasCondition = l.condition.opcode != 0;
    switch (slot) {
    case StatementSlot::Condition: return hasCondition ? at : -1;
    case StatementSlot::Then: return hasCondition ? at + 1 : at;
    case StatementSlot::Else: return hasCondition && l.elseAction.opcode != 0 ? at + 2 : -1;
    }
    return -1;
}

std::vector<std::string> ScriptStatementLines(const scriptrec& script, const OpcodeTables& tables,
                                              const OpcodeMacros& macros, std::vector<std::string>* problems)
{
    std::string out;
    auto put = [&out](const std::string& line) {
        out += line;
        out += "\r\n";
    };
    auto report = [problems](int n, const std::string& what) {
        // The number is that of the script line, not of the line in the written text.
        if (problems) problems->push_back("Line " + std::to_string(n) + ": " + what);
    };
    put("description \"" + script.descriptionText() + "\"");
    put("MAX_LINES_ALLOCATED " + std::to_string(script.maxLinesAllocated));
    if (script.flags > 0) put(FlagsLineText(script.flags));
    put("");

    int count = std::clamp(script.lineCount, 0, kMaxLines);
    for (int n = 0; n < count; ++n) {
        const ScriptLine& line = script.lines[n];
        const std::string number = std::to_string(n);
        // The template of an opcode, or a marker when the tables have none.
        auto wording = [&](const ScriptStatement& st, OpcodeKind kind) {
            std::string problem;
            std::string templ = StatementTemplate(st, kind, tables, &problem);
            if (!problem.empty()) report(n, problem);
            return templ;
        };
        auto fill = [&](const ScriptStatement& st, const std::string& text, OpcodeKind kind) {
            std::string problem;
            std::string filled = FillPlaceholders(st, text, kind, tables, &problem);
            if (!problem.empty()) report(n, problem);
            return filled;
        };

        std::string thenText;
        // Becomes 1 when the text opens with the line number, which counts as a word once blanks
        // and dots separate words; it stays 0 when the text opens with THEN.
        long offset = 0;
        const ScriptStatement& cond = line.condition;
        if (cond.opcode != 0) {
            put(fill(cond, number + ". IF " + wording(cond, OpcodeKind::Condition),
                     OpcodeKind::Condition));
            thenText = "    THEN " + wording(line.thenAction, OpcodeKind::Action);
        } else {
            thenText = number + ". " + wording(line.thenAction, OpcodeKind::Action);
            offset = 1;
        }
        // Arguments are filled in before macros are put back, so PutMacrosBack gets the final
        // wording and a word count taken from it.
        thenText = fill(line.thenAction, thenText, OpcodeKind::Action);
        thenText = PutMacrosBack(thenText, line.thenAction.opcode, offset, offset,
                                 static_cast<long>(CountWords(thenText, kBlankDot)), macros);
        put(thenText);
        if (cond.opcode != 0 && line.elseAction.opcode != 0) {
            std::string elseText = "    ELSE " + wording(line.elseAction, OpcodeKind::Action);
            elseText = fill(line.elseAction, elseText, OpcodeKind::Action);
            elseText = PutMacrosBack(elseText, line.elseAction.opcode, 0, 1,
                                     static_cast<long>(CountWords(elseText, kBlank)), macros);
            put(elseText);
        }
        put("");
    }

    // The text as it reads back from the file.
    return platform::splitLines(out);
}

std::size_t CommentInsertAt(const ScriptComment& comment, std::size_t lineCount)
{
    // Compiling reads the text from line 3 on: a comment above that would be lost.
    constexpr std::size_t kFirstCompiledLine = 3;
    return std::clamp<std::size_t>(comment.line < 0 ? 0 : static_cast<std::size_t>(comment.line),
                                   std::min(kFirstCompiledLine, lineCount), lineCount);
}

std::vector<std::string> WithComments(std::vector<std::string> lines, const std::vector<ScriptComment>& comments)
{
    for (const ScriptComment& c : comments)
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(CommentInsertAt(c, lines.size())), c.text);
    return lines;
}

std::vector<std::string> ScriptTextLines(const scriptrec& script, const OpcodeTables& tables,
                                         const OpcodeMacros& macros, std::vector<std::string>* problems)
{
    return WithComments(ScriptStatementLines(script, tables, macros, problems), script.comments);
}

void WriteScriptText(const scriptrec& script, const std::filesystem::path& path, const OpcodeTables& tables,
                     const OpcodeMacros& macros, std::vector<std::string>* problems)
{
    // The whole text is built before writeLines is called, so an exception while building it
    // leaves the file untouched.
    platform::writeLines(path, ScriptTextLines(script, tables, macros, problems));
}

} // namespace runeslate
