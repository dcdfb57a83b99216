// The statement compiler.
#include "runeslate/core/Compiler.h"

#include <algorithm>
#include <bitset>

#include "platform/Files.h"
#include "runeslate/core/ScriptText.h"
#include "runeslate/core/Words.h"

namespace runeslate {

namespace {

// Whether a word ends right before position `at` (the text's start, a blank, a "." or a colon).
bool wordStartsAt(const std::string& s, std::size_t at)
{
    // The test for position 0 must come first, because the others read the character before `at`.
    return at == 0 || s[at - 1] == ' ' || s[at - 1] == '.' || s[at - 1] == ':';
}

// The "IF ", "THEN " and "ELSE " words taken out of a statement line, in both spellings; only
// whole words, so that "life " or "strengthen " keep their letters.
std::string withoutKeywords(std::string s)
{
    // Two spellings are looked for because StatementOpcode passes a lowered line while
    // ParseArguments passes the line as typed. A mixed spelling such as "Then " is left in by the
    // second.
    for (const std::string k : {"IF ", "THEN ", "ELSE ", "if ", "then ", "else "}) {
        std::size_t at = 0;
        while ((at = s.find(k, at)) != std::string::npos) {
            // After an erase `at` stays put, since the text that followed has moved up to it. A
            // match inside a word is stepped over, otherwise find would return the same place
            // again and the loop would not end.
            if (wordStartsAt(s, at)) s.erase(at, k.size());
            else at += k.size();
        }
    }
    return s;
}

bool contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

// Words of a fixed text by number (from 1; out of range gives "").
class Words {
public:
    Words(const std::string& text, std::string_view separators) : words_(SplitWords(text, separators)) {}
    const std::string& operator()(long i) const
    {
        static const std::string empty;
        // Callers work out positions by adding and subtracting shifts, so an index may be 0,
        // negative or past the end. Such an index reads as an empty word, which then fails the
        // comparisons with fixed words.
        return (i >= 1 && i <= static_cast<long>(words_.size())) ? words_[static_cast<std::size_t>(i - 1)] : empty;
    }

private:
    std::vector<std::string> words_;
};

} // namespace

ScriptCompiler::ScriptCompiler(const OpcodeTables& tables, CompileHooks hooks)
    : tables_(tables), hooks_(std::move(hooks))
{
}

void ScriptCompiler::log(const std::string& text) const
{
    // The hook is optional; without it the message is dropped, and the false result alone tells
    // the caller of a failure.
    if (hooks_.log) hooks_.log(text);
}

void ScriptCompiler::turn() const
{
    if (hooks_.processEvents) hooks_.processEvents();
}

// The file is read completely before CompileLines touches `script`, so an exception from readLines
// leaves the script as it was and passes on to the caller.
bool ScriptCompiler::CompileScriptText(const std::filesystem::path& path, scriptrec& script)
{
    return CompileLines(platform::readLines(path), script);
}

// Takes the input in one pass, turning each line into a header value, a statement or a comment,
// and stops at the first error with `script` partly filled. Comments are cleared first, but flags
// and lines are not: flags are added to the value already there, and a slot that no statement
// fills keeps its content.
bool ScriptCompiler::CompileLines(const std::vector<std::string>& input, scriptrec& script)
{
    // N is the number of the current script line, P that of the numbered line before it and A the
    // number given to the next unnumbered statement. T counts input lines starting from 3 and is
    // stored with comments as their position.
    int N = 0, P = 0, A = 0, T = 3;
    lineNumber_ = 0;
    script.comments.clear();
    statements_.clear();
    commentInputs_.clear();
    std::bitset<kMaxLines> numbered, hasThen, hasElse;
    // N is captured by reference, so the message names the number reached at the time of the
    // failure. The result is false so that a caller can write `return fail(...)`.
    auto fail = [&](const std::string& text) {
        log("Error parsing script: " + text + " on line " + std::to_string(N));
        return false;
    };

    for (std::size_t index = 0; index < input.size(); ++index) {
        const std::string& original = input[index];
        turn();
        std::string line = original;
        try {
            bool placed = false;
            // The header words are compared in exactly this spelling. "Flags" with a capital is
            // not numbered as a statement further down either, so it ends at the "neither
            // numbered" failure.
            const std::string first = GetWord(1, line, kBlank);
            if (first == "flags") {
                std::size_t words = CountWords(line, kBlank);
                for (std::size_t i = 2; i <= words; ++i)
                    script.flags += FlagValueFromName(GetWord(static_cast<long>(i), line, kBlank));
                placed = true;
            }
            if (first == "MAX_LINES_ALLOCATED") {
                script.maxLinesAllocated = ToNumber(GetWord(2, line, kBlank));
                placed = true;
            }
            if (first == "description") {
                std::size_t open = line.find('"');
                // With no quote at all the description stays unchanged and the line still counts
                // as placed. For `description "Guard"` the quotes are at 12 and 18, which gives a
                // length of 18 - 12 - 1 = 5.
                if (open != std::string::npos) {
                    std::size_t close = line.find('"', open + 1);
                    // Without a closing quote the rest of the line counts; the field keeps 40.
                    script.setDescription(line.substr(open + 1, close == std::string::npos
                                                                     ? std::string::npos
                                                                     : close - open - 1));
                }
                placed = true;
            }

            line = StripLeadingBlanks(line);

            // A statement without a number gets the next one in front and then takes the same path
            // as a numbered one: "do nothing" as the first statement becomes "0. do nothing". A
            // dot anywhere in the line prevents this, so a statement that contains one has to be
            // numbered by hand.
            if (!line.empty() && !contains(line, ".") && !contains(line, "//")) {
                std::string w = ToLower(GetWord(1, line, kBlank));
                if (w != "then" && w != "else" && w != "description" && w != "max_lines_allocated" && w != "flags") {
                    line = std::to_string(A) + ". " + line;
                    ++A;
                }
            }

            // A line with "//" in it is not taken as a statement, so a comment cannot follow a
            // statement on the same line; it needs a line of its own.
            if (contains(GetWord(1, line, kBlank), ".") && !line.empty() && !contains(line, "//")) {
                const std::string second = GetWord(2, line, kBlank);
                if (second != "then" && second != "else" && second != "description" && second != "max_lines_allocated")
                    N = ToNumber(GetWord(1, line, kBlankDot));
                if (N > P + 1) N = P + 1;
                // These range checks must stay ahead of the accesses below, because N indexes the
                // bitsets and script.lines, and operator[] of a bitset does not check its index.
                if (N < 0) return fail("\"" + line + "\": line numbers start at 0");
                if (N >= kMaxLines) return fail("\"" + line + "\": a script holds at most 501 lines");
                if (numbered[N]) return fail("\"" + line + "\": line number " + std::to_string(N) + " is used twice");
                numbered[N] = true;
                P = N;
                // Automatic numbering carries on from a number typed by hand, so the two styles
                // can be mixed in one script.
                A = N + 1;
                // compileStatement and StatementOpcode take the line number for their messages
                // from this member. THEN and ELSE lines that follow belong to the same N, so they
                // need not set it again.
                lineNumber_ = N;
                ScriptLine& target = script.lines[N];
                // A condition line holds "IF" as a whole word ("life" or "modify" do not count).
                if (ContainsWord(line, "if")) {
                    if (hooks_.linesPanel) hooks_.linesPanel("Lines compiled: " + std::to_string(N));
                    if (!compileStatement(line, OpcodeKind::Condition, target.condition)) return false;
                    // Recorded after a successful compile, this ties the statement in the script
                    // back to the input line it came from.
                    statements_.push_back({index, N, StatementSlot::Condition});
                } else {
                    if (!compileStatement(line, OpcodeKind::Action, target.thenAction)) return false;
                    statements_.push_back({index, N, StatementSlot::Then});
                    // An unconditional action sits in the THEN slot, so marking it here makes a
                    // later THEN line for the same number fail instead of overwriting it. A
                    // condition leaves the slot free.
                    hasThen[N] = true;
                    if (hooks_.linesPanel) hooks_.linesPanel("Lines compiled: " + std::to_string(N));
                }
                placed = true;
            }

            const std::string keyword = ToLower(GetWord(1, line, kBlankDot));
            if (keyword == "then" || keyword == "else") {
                bool isThen = keyword == "then";
                auto& seen = isThen ? hasThen : hasElse;
                if (seen[N])
                    return fail("\"" + line + "\": line " + std::to_string(N) + " already has " +
                                (isThen ? "a THEN action" : "an ELSE action"));
                seen[N] = true;
                ScriptLine& target = script.lines[N];
                if (!compileStatement(line, OpcodeKind::Action, isThen ? target.thenAction : target.elseAction))
                    return false;
                statements_.push_back({index, N, isThen ? StatementSlot::Then : StatementSlot::Else});
                placed = true;
            }

            if (line.rfind("//", 0) == 0) {
                if (script.comments.size() >= static_cast<std::size_t>(kMaxComments))
                    return fail("\"" + line + "\": a script holds at most 121 comments");
                // As typed: blanks in front of the "//" stay the comment's.
                script.comments.push_back({original, T});
                // Filled in step with script.comments: entry i here is the input line of comment
                // i.
                commentInputs_.push_back(index);
                placed = true;
            }

            // An empty line is accepted and still advances T, so the positions of later comments
            // count it.
            if (!placed && !line.empty())
                return fail("\"" + line + "\": the statement is neither numbered nor a THEN or ELSE line");
        } catch (const NumberError& e) {
            // A number that cannot be read ends the compile with the line quoted, in the same form
            // as the other failures.
            return fail("\"" + line + "\": " + e.what());
        }
        ++T;
    }

    const ScriptLine& first = script.lines[0];
    script.lineCount = (N == 0 && first.condition.opcode == 0 && first.thenAction.opcode == 0) ? 0 : N + 1;
    return true;
}

bool ScriptCompiler::compileStatement(const std::string& line, OpcodeKind kind, ScriptStatement& statement)
{
    const std::string number = std::to_string(lineNumber_);
    // A line that stands in for a damaged statement is refused before the lookup, so it cannot be
    // compiled into some other statement.
    if (contains(line, kDamageMarker)) {
        log("Error parsing script: the statement \"" + line + "\" on line " + number +
            " stands for a damaged statement of the loaded script");
        return false;
    }
    bool error = false;
    // The opcode has to be known first, because it selects the template, and the template says how
    // many arguments there are, where they stand and of which kind.
    std::int32_t op = StatementOpcode(line, kind, error, true);
    if (error) {
        log("Error parsing script: Unknown opcode \"" + line + "\" on line " + number);
        return false;
    }
    statement.opcode = op;
    const std::string& templ = tables_.OpcodeTemplate(op, kind);
    // The cap keeps the argument index within kMaxArguments even if a template has more
    // placeholders.
    int count = std::min(CountPlaceholders(templ), kMaxArguments);
    std::string errorText;
    // errorText is filled for range errors. After a NumberError it is empty, because
    // ParseArguments has already logged the reason itself.
    if (count > 0 && !ParseArguments(line, templ, count, errorText, statement)) {
        log("Error parsing script: \"" + errorText + "\" on line " + number);
        return false;
    }
    return true;
}

// Rewrites the line into the wording of a template, with values as (num) and objects as (obj), and
// looks that up. "0. IF Local 3 == 5" is reduced to "local 3 == 5", then "(num) == 5", then "(num)
// == (num)". With `report` false an unknown statement gives 0 without a message and without
// setting `error`.
std::int32_t ScriptCompiler::StatementOpcode(const std::string& line, OpcodeKind kind, bool& error, bool report)
{
    error = false;
    std::string s = RemoveLineNumber(withoutKeywords(ToLower(line)));
    // ReplaceAll takes the text to find, its replacement and then the text to work on. Where two
    // role names stand side by side, the second is the argument and becomes (obj).
    s = ReplaceAll("attachee attachee", "attachee (obj)", s);
    s = ReplaceAll("triggerer attachee", "triggerer (obj)", s);
    s = ReplaceAll("triggerer triggerer", "triggerer (obj)", s);
    s = ReplaceAll("attachee triggerer", "attachee (obj)", s);

    // The count is taken before any replacement. Since "(num)" may take the place of several
    // words, the last passes can run past the end, where W gives empty words.
    const long b = static_cast<long>(CountWords(s, kBlankColon));
    for (long f = 1; f <= b; ++f) {
        // The words are split again on each pass because the previous one may have shortened `s`
        // and moved the later words forward.
        Words W(s, kBlankColon);
        const std::string wf = W(f), wc = W(f + 1), wh = W(f + 2), wd = W(f - 1), w4 = W(f + 4);
        auto three = wf + " " + wc + " " + wh;
        auto two = wf + " " + wc;
        if (!wf.empty() && IsNumber(wf)) {
            // Numbers at earlier positions have normally become (num) by now, so the first match
            // is the word at f.
            std::size_t at = s.find(wf);
            if (at != std::string::npos) s.replace(at, wf.size(), "(num)");
        } else if (wf == "local" && wc == "flag" && w4 != "set" && wd != "clear" && wd != "set") {
            s = ReplaceAll(three, "(num)", s);
        } else if (wf == "local" && wc != "object" && wc != "flag") {
            s = ReplaceAll(two, "(num)", s);
        } else if (wf == "pc" && (wc == "variable" || wc == "flag")) {
            s = ReplaceAll(three, "(num)", s);
        } else if (wf == "counter") {
            s = ReplaceAll(two, "(num)", s);
        } else if (wf == "global" && wc == "variable") {
            s = ReplaceAll(three, "(num)", s);
        } else if (wf == "global" && wc == "flag" && w4 != "set" && wd != "clear" && wd != "set") {
            s = ReplaceAll(three, "(num)", s);
        } else if (wf == "extra" && wc == "object") {
            s = ReplaceAll("extra object", "(obj)", s);
        } else if (wf == "local" && wc == "object") {
            s = ReplaceAll("local object", "(obj)", s);
        } else if (tables_.IsFocusName(wf)) {
            s = ReplaceAll(ToLower(tables_.FocusNames[tables_.FocusIndex(wf)]), "(obj)", s);
        } else {
            // Catches names of several words, which the single-word test above misses. A name next
            // to a role word or an existing (obj) is left alone.
            std::string m = tables_.MatchFocusName(f, s);
            if (!m.empty() && wc != "(obj)" && wd != "attachee" && wd != "triggerer") {
                s = ReplaceAll(ToLower(m), "(obj)", s);
                s = ReplaceAll(m, "(obj)", s);
            }
        }
    }

    // An assignment is looked up without its owner: "(num) of (obj) = (num)" becomes "(num) =
    // (num)".
    if (contains(s, " of (obj) ") && contains(s, " = ")) s = ReplaceAll(" of (obj)", "", s);
    std::int32_t op = LookupOpcode(s, kind);
    if (op == 0 && report) {
        if (kind == OpcodeKind::Action) {
            // Opcode 0 stands for "not found", but for "do nothing" it is a valid result and no
            // error.
            if (s != "do nothing") {
                log("Unable to determine action OPCODE for " + s);
                log("on line " + std::to_string(lineNumber_));
                error = true;
            }
        } else {
            log("Unable to determine condition OPCODE for " + s);
            log("on line " + std::to_string(lineNumber_));
            error = true;
        }
    }
    return op;
}

// Smooths out differences in wording that remain after StatementOpcode, then searches the
// templates of this kind. The result is 0 when none fits.
std::int32_t ScriptCompiler::LookupOpcode(std::string s, OpcodeKind kind) const
{
    // Underscores go first so that the patterns below also match names written with them.
    s = ReplaceAll("_", " ", s);
    if (contains(ToLower(s), "current looped object")) {
        s = ReplaceAll("current looped object", "(obj)", s);
        s = ReplaceAll("Current Looped Object", "(obj)", s);
    }
    // Whatever the amount, coins are looked up under the single wording "100 coins".
    s = ReplaceAll("(num) coins", "100 coins", s);
    if (contains(s, "(num) of (obj)") && !contains(s, "stat") && !contains(s, "skill"))
        s = ReplaceAll("(num) of (obj)", "(num)", s);
    const bool timeQueue = contains(s, "remove from time queue");
    // The double pair must be handled before the single one, whose pattern is its beginning.
    // Otherwise the text would become "with triggerer (obj) and (obj) (obj)", and the second role
    // word would be missing.
    if (contains(s, "with (obj) (obj) and (obj) (obj)") && !timeQueue)
        s = ReplaceAll("with (obj) (obj) and (obj) (obj)", "with triggerer (obj) and attachee (obj)", s);
    if (contains(s, "with (obj) (obj)"))
        s = ReplaceAll("with (obj) (obj)", timeQueue ? "with attachee (obj)" : "with triggerer (obj)", s);
    s = ReplaceAll("(num) (obj) = (num)", "(num) = (num)", s);
    // An object may carry a number: "local object 4" arrives here as "(obj) (num)", while the
    // template has a single (obj). The number itself is read by ParseArguments.
    s = ReplaceAll("(obj) (num)", "(obj)", s);
    s = ReplaceAll(" 0", "", s);
    return tables_.findTemplate(s, kind);
}

bool ScriptCompiler::ParseArguments(const std::string& line, const std::string& templ, int count,
                                    std::string& errorText, ScriptStatement& st)
{
    // Positions are counted in the line without keywords and number, as in the template. The
    // letter case is kept, so "Local", "Global", "Counter" and "PC" are recognised below with
    // their capitals.
    const std::string text = RemoveLineNumber(withoutKeywords(line));
    const Words W(text, kBlankColon);
    // S is how far the line's words have moved away from the template's. For "Local 3 == 5"
    // against "(num) == (num)", the first argument takes two words instead of one and sets S to 1,
    // so the second, at template word 3, is read from word 4.
    long& S = shift_;
    S = 0;
    std::string mark;
    // This member is not cleared here, so it holds the text of the last number read, even from an
    // earlier statement.
    std::string& R = numberText_;
    auto blankWords = [](const std::string& s) { return static_cast<long>(CountWords(s, kBlank)); };
    auto isFlagOrVariable = [](const std::string& w) { return w == "Flag" || w == "Variable"; };

    try {
        for (int k = 0; k < count && k < kMaxArguments; ++k) {
            turn();
            const long P = PlaceholderWordIndex(k, templ);
            const std::string K = PlaceholderKind(k, templ);
            std::uint8_t& type = st.types[k];
            std::int32_t& value = st.values[k];
            std::uint16_t& extra = st.extras[k];

            // These steps correct the position in order, each working with the S left by the one
            // before. They go back from a number to its "Local" or "Counter", step over an
            // operator or "in", and go back from "points" or from beyond the end.
            if (W(P + S - 1) == "Local" || W(P + S - 1) == "Counter") --S;
            {
                const std::string& w = W(P + S);
                if (w == "+" || w == "-" || w == "*" || w == "/") ++S;
            }
            if (W(P + S) == "in") ++S;
            if (W(P + S) == "points") --S;
            if (W(P + S).empty()) --S;

            std::string V = W(P + S);
            // B keeps the word actually found at the position, while V is refined below. Later
            // rules return to B when the refinement has moved past the word that gives the kind.
            const std::string B = V;

            if (V == "==" || V == "=" || V == "X" || V == "Y" || V == "<=") V = W(P + S + 1);
            if (V == "script") V = W(P + S + 1);

            if (!tables_.IsFocusName(V)) {
                std::string m = tables_.MatchFocusName(P + S, text);
                if (!m.empty() && K == "(obj)" && blankWords(m) >= 2) V = m;
            }
            {
                std::string m = tables_.MatchFocusName(P, text);
                if (!m.empty() && m != "Current Looped Object" && K == "(num)")
                    V = W(P - 1 + blankWords(tables_.MatchFocusName(k, text)));
            }
            // Names of several words are put together again here, because W gives one word at a
            // time and the focus tables are asked for the full name.
            if (W(P) == "Local" && W(P + 1) == "Object" && K == "(obj)") V = "Local Object";
            if (W(P) == "Extra" && W(P + 1) == "Object" && K == "(obj)") V = "Extra Object";
            if (W(P + S + 1) == "Looped" && W(P + S + 2) == "Object" && K == "(obj)") V = "Current Looped Object";

            if (V == "Object") V = W(P + 2);
            if (V == "get" && K == "(num)") V = W(P + 2);

            if (B == "Local" && V == "above") V = "Local";
            if (B == "Counter" && IsNumber(V)) V = "Counter";
            if (IsNumber(V) && W(P + S - 1) == "Local") V = "Local";
            if (V == "for") V = W(P + S + 1);
            if (IsNumber(V) && (B == "Local" || B == "Global")) V = B;
            if (B == "PC") V = "PC";

            if (K == "(num)") {
                if (V == "Local") {
                    type = kLocal;
                    long j = 0;
                    // Walks on to the first word that IsNumber accepts, with R following, so words
                    // between "Local" and its number are skipped.
                    while (!IsNumber(W(P + S + j))) {
                        ++j;
                        R = W(P + S + j);
                    }
                    value = ToNumber(R);
                    ++S;
                } else if (V == "Global") {
                    // `mark` is compared only with "Current Looped Object", so setting it here
                    // makes the next looped object count as a first one again.
                    mark = "Global";
                    long j = 0;
                    while (!IsNumber(W(P + S + j))) {
                        R = W(P + S + j);
                        ++j;
                    }
                    R = W(P + S + j);
                    value = ToNumber(R);
                    // X has to be read before S moves on. "Global Variable 12" fills three words
                    // where the template has one, hence the shift of 2.
                    const std::string X = W(P + S + 1);
                    S += 2;
                    if (X == "Variable") {
                        type = kGlobalVariable;
                        if (value > 1999) {
                            errorText = "Global Variable " + std::to_string(value) +
                                        " is not within the allowed range (0-1999)";
                            return false;
                        }
                    } else if (X == "Flag") {
                        type = kGlobalFlag;
                        if (value > 3199) {
                            errorText = "Global Flag " + std::to_string(value) +
                                        " is not within the allowed range (0-3199)";
                            return false;
                        }
                    }
                } else if (V == "Counter") {
                    long j = 0;
                    do {
                        R = W(P + S + j);
                        ++j;
                    } while (!IsNumber(R));
                    value = ToNumber(R);
                    type = kCounter;
                    ++S;
                } else if (V == "PC") {
                    if (W(P + S + 1) == "Variable") type = kPcVariable;
                    else if (W(P + S + 1) == "Flag") type = kPcFlag;
                    // The number is the third word of the phrase and the owner's name the fifth:
                    // "PC Flag 7 of Triggerer" gives value 7, with the focus index of "Triggerer"
                    // in `extra`.
                    value = ToNumber(W(P + S + 2));
                    extra = static_cast<std::uint16_t>(tables_.FocusIndex(GetWord(P + S + 4, text, kBlank)));
                    S = S + 4 + blankWords(tables_.MatchFocusName(S + 4, text)) - 1;
                } else if (isFlagOrVariable(W(P + S - 1)) && W(P + S - 2) == "PC") {
                    value = ToNumber(W(P + S));
                    if (isFlagOrVariable(W(P - 1))) type = kNumber;
                } else if (isFlagOrVariable(W(P - 1)) && W(P - 2) == "Global") {
                    type = kNumber;
                    const std::string& w2 = W(P + 2);
                    value = ToNumber(w2 == "Global" ? W(P + 4) : w2 == "Local" ? W(P + 3) : w2);
                } else if (W(P - 1) == "Local") {
                    value = ToNumber(W(P + 2));
                    type = kNumber;
                } else {
                    // A number found directly at the position takes precedence over whatever V was
                    // changed to; otherwise the words after it are searched for one.
                    if (IsNumber(B)) V = B;
                    long j = 0;
                    if (IsNumber(V)) {
                        R = V;
                    } else {
                        if (S >= 3) --S;
                        while (!IsNumber(W(P + S + j))) {
                            R = W(P + S + j);
                            ++j;
                        }
                    }
                    if (!IsNumber(R)) R = W(P + S + j);
                    value = ToNumber(R);
                    type = kNumber;
                }
            } else if (K == "(obj)") {
                if (!tables_.IsFocusName(V)) {
                    // S is set here, not added to, so shifts from earlier arguments are dropped
                    // and the name is looked for two words after the template position.
                    S = 2;
                    if (V == "with") V = tables_.MatchFocusName(P + S, text);
                    if (!tables_.IsFocusName(V)) V = tables_.MatchFocusName(P + S, text);
                }
                if (V == "Local Object") {
                    // For an object the type byte holds the index of its focus name, not one of
                    // the constants used for numbers. "Local Object 4" also stores 4 as the value
                    // and takes up two extra words.
                    type = static_cast<std::uint8_t>(tables_.FocusIndex(V));
                    value = ToNumber(W(P + S + 2));
                    mark = V;
                    S += 2;
                } else if (V == "Extra Object") {
                    type = static_cast<std::uint8_t>(tables_.FocusIndex(V));
                    ++S;
                } else if (tables_.IsFocusName(V)) {
                    type = static_cast<std::uint8_t>(tables_.FocusIndex(V));
                    S = blankWords(tables_.MatchFocusName(P, text)) - 1;
                    // The first looped object sets `mark` on the next line, so this extra step
                    // applies from the second one on. Swapping the two lines would shift the first
                    // as well.
                    if (V == "Current Looped Object" && mark == "Current Looped Object") ++S;
                    if (V == "Current Looped Object") mark = V;
                }
            }
        }
    } catch (const NumberError& e) {
        // The reason is logged here and errorText stays empty. Arguments read before the failure
        // remain in `st`.
        log(std::string("Error while setting up values: ") + e.what());
        return false;
    }
    return true;
}

} // namespace runeslate
