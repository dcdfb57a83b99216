// Opcode macros and dialogue override constants.
#include "runeslate/core/Macros.h"

#include "platform/Files.h"
#include "runeslate/core/IniFile.h"
#include "runeslate/core/Words.h"

namespace runeslate {

namespace fs = std::filesystem;

namespace {

// Bytes from 128 up count as word characters, so a letter outside ASCII doesn't end a word. The
// cast is needed because plain char may be signed, and such bytes would then compare as negative.
bool isWordChar(char c)
{
    auto u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u >= 128;
}

// Splits an expanded line into input lines: each line break starts a new line, and a break at
// the end leaves an empty last line.
void appendSplit(std::vector<std::string>& out, const std::string& text)
{
    // A "\r" is dropped only when it stands right before the "\n". The text "a\r\nb\n" gives "a",
    // "b" and an empty line; an empty text gives one empty line, so each call adds at least one.
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            out.push_back(text.substr(start));
            return;
        }
        std::size_t end = nl;
        if (end > start && text[end - 1] == '\r') --end;
        out.push_back(text.substr(start, end - start));
        start = nl + 1;
    }
}

} // namespace

// Builds the list in file order: macro number k of the file lands at index k - 1. Bad entries are
// reported through `warn`, if there is one, and do not stop the reading.
OpcodeMacros ParseOpcodeMacros(std::string_view iniText, const MessageSink& warn)
{
    IniFile ini = IniFile::parse(iniText);
    int count = ini.readInteger(kMacroSection, "count", 0);
    if (count < 0) count = 0;
    if (count > kMaxMacros) {
        if (warn)
            warn("\"opcode_macros.ini\" names " + std::to_string(count) + " macros; only the first " +
                 std::to_string(kMaxMacros) + " are read.");
        count = kMaxMacros;
    }
    // The list gets its full size at once, so a number absent from the file leaves an entry with
    // an empty shortcut and the later macros keep their index. ExpandMacros skips such entries.
    OpcodeMacros macros(static_cast<std::size_t>(count));
    // These values outlive one turn of the loop: a section given at one macro goes on to mark the
    // macros after it until its end index is reached.
    bool active = false;
    int first = 0, end = 0, opcode = 0, word = 0;
    for (int k = 1; k <= count; ++k) {
        int i = k - 1;
        opcodemacro& m = macros[i];
        std::string key = std::to_string(k);
        m.sectionDescriptor = ini.readString(kMacroSection, "sectiondescriptor" + key);
        std::string value = ini.readString(kMacroSection, "macro" + key);
        m.shortcut = GetWord(1, value, "|");
        m.replacement = GetWord(2, value, "|");
        // The description is taken only when there are exactly three fields; with any other number
        // it stays empty.
        if (CountWords(value, "|") == 3) m.description = GetWord(3, value, "|");
        if (!value.empty() && m.replacement.empty() && warn)
            warn("\"opcode_macros.ini\": macro" + key + " = " + value +
                 " has nothing to be replaced with (an empty field does not count); it is not expanded.");
        // This comes before the section key is read, so a new section can start at the very macro
        // where the last one ended.
        if (active && i == end) active = false;
        std::string section = ini.readString(kMacroSection, "section_valid_opcode" + key);
        if (!section.empty()) {
            auto parts = SplitWords(section, "-|");
            try {
                if (parts.size() < 4) throw NumberError(section);
                // All four numbers are converted before any state changes, so when one of them
                // fails the section already in force carries on untouched.
                int o = ToNumber(parts[0]), f = ToNumber(parts[1]), e = ToNumber(parts[2]), w = ToNumber(parts[3]);
                active = true;
                opcode = o;
                first = f;
                end = e;
                word = w;
                // The macro that carries the section key is marked even if its own index lies
                // outside the range given there.
                m.valid = 1;
                m.actionOpcode = opcode;
                m.wordNumber = word;
            } catch (const NumberError&) {
                if (warn)
                    warn("\"opcode_macros.ini\": section_valid_opcode" + key + " = " + section +
                         " is not four numbers; the section is left out.");
            }
        }
        // The range is counted from zero and its end is left out. With first 0 and end 3, the
        // indexes 0, 1 and 2 are marked, which are macro1 to macro3 in the file.
        if (active && first <= i && i < end) {
            m.valid = 1;
            m.actionOpcode = opcode;
            m.wordNumber = word;
        }
    }
    return macros;
}

OpcodeMacros LoadOpcodeMacros(const fs::path& path, const MessageSink& warn)
{
    std::error_code ec;
    fs::path p = platform::resolveCase(path);
    if (!fs::is_regular_file(p, ec)) return {};
    return ParseOpcodeMacros(platform::readFileText(p), warn);
}

namespace {

// Every whole-word occurrence of `word` in `text`, found in `haystack` (the text itself, or its
// lower-case copy with `word` in lower case too), replaced left to right.
std::string replaceWholeWordIn(std::string_view text, std::string_view haystack, std::string_view word,
                               std::string_view replacement)
{
    // An empty word would be found at every position without the search moving on, so it is turned
    // away first.
    if (word.empty()) return std::string(text);
    std::string out;
    std::size_t pos = 0;
    while (true) {
        std::size_t hit = haystack.find(word, pos);
        if (hit == std::string_view::npos) break;
        // A neighbouring word character blocks a match only where the word itself has a word
        // character at that edge. So "if" is not found in "elif", but "->" is found in "a->b".
        bool startOk = hit == 0 || !isWordChar(text[hit - 1]) || !isWordChar(word.front());
        std::size_t after = hit + word.size();
        bool endOk = after >= text.size() || !isWordChar(text[after]) || !isWordChar(word.back());
        if (startOk && endOk) {
            out.append(text.substr(pos, hit - pos));
            out.append(replacement);
            // The search goes on behind the match in the original text, so a replacement that
            // contains the word is not replaced again.
            pos = after;
        } else {
            // Only one byte is passed over after a refused match, so a valid match that overlaps
            // it can still be found.
            out.append(text.substr(pos, hit + 1 - pos));
            pos = hit + 1;
        }
    }
    out.append(text.substr(pos));
    return out;
}

} // namespace

std::string ReplaceWholeWord(std::string_view text, std::string_view word, std::string_view replacement)
{
    return replaceWholeWordIn(text, text, word, replacement);
}

std::string ReplaceWholeWordIgnoringCase(std::string_view text, std::string_view word, std::string_view replacement)
{
    // Lower case keeps every byte in its place, so the positions found hold in the text itself.
    return replaceWholeWordIn(text, ToLower(text), ToLower(word), replacement);
}

namespace {

// One line of an expansion: the statement part, which macros expand, and the comment from its
// first "//" on, which they never touch.
struct ExpandedLine {
    // Joined in this order, the two parts give the line back unchanged; `comment` keeps its "//"
    // and is empty when the line has none.
    std::string code;
    std::string comment;
};

ExpandedLine splitComment(std::string_view line)
{
    const std::size_t at = line.find("//");
    if (at == std::string_view::npos) return {std::string(line), {}};
    return {std::string(line.substr(0, at)), std::string(line.substr(at))};
}

} // namespace

std::string ExpandMacros(std::string_view line, const OpcodeMacros& macros)
{
    // Only statements are expanded: a comment typed on the line, and every comment line that a
    // template brings in, stay as written (a comment naming a shortcut must neither become a
    // statement nor have its words replaced by the macros below it).
    std::vector<ExpandedLine> lines{splitComment(line)};
    // Macros run from last to first, each on the result of the ones before. A replacement may
    // therefore use shortcuts of macros with a lower index, but its own shortcut or one of a
    // higher index stays unexpanded.
    for (auto it = macros.rbegin(); it != macros.rend(); ++it) {
        std::vector<ExpandedLine> next;
        // A macro without a replacement would delete its shortcut's words from statements.
        if (it->shortcut.empty() || it->replacement.empty()) continue;
        for (ExpandedLine& l : lines) {
            // In any letter case: the writer puts a shortcut back as the macro spells it.
            std::string code = ReplaceAll("\\n", "\r\n", ReplaceWholeWordIgnoringCase(l.code, it->shortcut, it->replacement));
            std::size_t start = 0;
            while (true) {
                const std::size_t br = code.find("\r\n", start);
                // Each piece is split again because the replacement may bring in comments of its
                // own, which the macros still to come must not touch.
                ExpandedLine part = splitComment(std::string_view(code).substr(start, br == std::string::npos ? std::string::npos : br - start));
                if (br == std::string::npos) {
                    // The line's own comment stays at the end of its last line.
                    part.comment += l.comment;
                    next.push_back(std::move(part));
                    break;
                }
                next.push_back(std::move(part));
                start = br + 2;
            }
        }
        lines = std::move(next);
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Breaks go between lines only, so a line that no macro splits comes back without one, and
        // BuildCompileInput makes a single input line of it.
        if (i > 0) out += "\r\n";
        out += lines[i].code + lines[i].comment;
    }
    return out;
}

// Tries the words from `fromWord` to `toWord`, counted from 1, and puts a shortcut where a macro
// marked for this opcode expects its replacement. ExpandMacros is the way back.
std::string PutMacrosBack(std::string_view text, std::int32_t opcode, long wordOffset, long fromWord, long toWord,
                          const OpcodeMacros& macros)
{
    std::string s(text);
    for (long i = fromWord; i <= toWord; ++i) {
        for (auto it = macros.rbegin(); it != macros.rend(); ++it) {
            const opcodemacro& m = *it;
            // A macro's word number is relative to the statement, and the offset moves it to the
            // word's place in the whole text: word 2 with offset 3 is compared at word 5.
            if (!m.valid || m.actionOpcode != opcode || i != m.wordNumber + wordOffset) continue;
            // The comparison is exact, letter case included, and covers one word, so a replacement
            // that contains a blank is not put back.
            if (GetWord(i, s, kBlank) != m.replacement) continue;
            std::size_t start = FindWordStart(i, s, kBlank);
            // FindWordStart counts characters from 1, while replace counts from 0.
            s.replace(start - 1, m.replacement.size(), m.shortcut);
        }
    }
    return s;
}

std::vector<std::string> BuildCompileInput(const std::vector<std::string>& viewLines, bool keepNumbers,
                                           const OpcodeMacros& macros, std::vector<std::size_t>* viewLineOf)
{
    std::vector<std::string> input;
    if (viewLineOf) viewLineOf->clear();
    // The view's first three lines are not script text and are passed over. The loop runs one step
    // beyond the last line to add an empty one; a view of fewer than three lines gives no input at
    // all.
    for (std::size_t i = 3; i <= viewLines.size(); ++i) {
        std::string line = i < viewLines.size() ? viewLines[i] : std::string();
        if (!keepNumbers) line = RemoveLineNumber(line);
        appendSplit(input, ExpandMacros(line, macros));
        if (viewLineOf) viewLineOf->resize(input.size(), i);
    }
    return input;
}

// Turns the view into the one-line form of a macro replacement, in which the two characters "\n"
// stand for a line break; ExpandMacros turns them back into real breaks.
std::string ScriptTemplateText(const std::vector<std::string>& viewLines, const OpcodeMacros& macros)
{
    std::string templ;
    // The same lines as in BuildCompileInput, with the empty one at the end.
    for (std::size_t i = 3; i <= viewLines.size(); ++i) {
        std::string line = i < viewLines.size() ? viewLines[i] : std::string();
        line = StripLeadingBlanks(RemoveLineNumber(line));
        // A comment (from its first "//" on) is stored as written: its words are not statements.
        const std::size_t comment = line.find("//");
        std::string code = line.substr(0, comment);
        for (auto it = macros.rbegin(); it != macros.rend(); ++it) {
            // A replacement that is a bare number could stand for anything in a statement, so
            // putting its shortcut in would alter equal numbers that have nothing to do with the
            // macro.
            if (IsNumber(it->replacement)) continue;
            code = ReplaceWholeWord(code, it->replacement, it->shortcut);
            code = ReplaceAll("\r\n", "\\n", code);
        }
        if (comment != std::string::npos) code += line.substr(comment);
        // The marker goes before each line, so the template starts with a break. View lines "a"
        // and "b" after the first three give "\na\nb\n", the last marker coming from the empty
        // line.
        templ += "\\n" + code;
    }
    return templ;
}

std::string TemplateAddedMessage(const std::string& shortcut)
{
    return "Script Template added to database.\r\ntype \"" + shortcut + "\" on a new line to \r\nexpand the template";
}

bool MacroReadsBack(const std::string& shortcut, const std::string& replacement, const std::string& description)
{
    // A shortcut is matched as a whole word of a statement: one with a blank at an end would
    // match the blanks between words (a blank shortcut every one of them) and change statements.
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (shortcut.empty() || blank(shortcut.front()) || blank(shortcut.back())) return false;
    // Written by the macro file's own writer and read back by its reader.
    const std::string value = shortcut + "|" + replacement + "|" + description;
    if (!IniFile::readsBack(value)) return false;
    IniFile ini;
    // The parser reads only as many macros as the count names, so without this entry macro1 would
    // not be looked at.
    ini.writeInteger(kMacroSection, "count", 1);
    ini.writeString(kMacroSection, "macro1", value);
    const OpcodeMacros back = ParseOpcodeMacros(ini.text());
    // Comparing each field catches what the "|" format shifts. As empty fields do not count, an
    // empty replacement with the description "b" reads back with "b" as the replacement and is
    // refused; an empty description reads back unchanged.
    return back.size() == 1 && back[0].shortcut == shortcut && back[0].replacement == replacement &&
           back[0].description == description;
}

// Returns an empty text on success and otherwise the message to show. All refusals come before the
// file is loaded, so a refused macro changes neither the file nor the list.
std::string AddTemplateMacro(OpcodeMacros& macros, const fs::path& iniPath, const std::string& shortcut,
                             const std::string& description, const std::string& templateText)
{
    if (shortcut.empty()) return "A macro needs a shortcut; nothing was added.";
    if (shortcut.find('|') != std::string::npos || description.find('|') != std::string::npos ||
        templateText.find('|') != std::string::npos)
        return "A macro cannot hold the character \"|\"; nothing was added.";
    if (!MacroReadsBack(shortcut, templateText, description))
        return "The macro \"" + shortcut +
               "\" would read back from the macro file as another one (a shortcut with a blank at an end, or a "
               "line break); nothing was added.";
    if (macros.size() >= static_cast<std::size_t>(kMaxMacros))
        return "There are already " + std::to_string(kMaxMacros) + " macros; nothing was added.";
    // The file is loaded afresh and only two keys are written, so its other lines, comments
    // included, stay as they are.
    IniFile ini = IniFile::load(iniPath);
    opcodemacro m;
    m.shortcut = shortcut;
    m.description = description;
    m.replacement = templateText;
    // The new number follows from the list in memory, so the list has to match the file: were it
    // shorter, an existing macro's line would be overwritten.
    std::size_t k = macros.size() + 1;
    ini.writeString(kMacroSection, "macro" + std::to_string(k), shortcut + "|" + templateText + "|" + description);
    ini.writeInteger(kMacroSection, "count", static_cast<int>(k));
    // Saving comes before the list is changed, so if it throws, the list does not hold a macro
    // that the file lacks.
    ini.save(iniPath);
    macros.push_back(std::move(m));
    return {};
}

std::vector<ReferenceSheetLine> ReferenceSheetText(const OpcodeMacros& macros)
{
    std::vector<ReferenceSheetLine> sheet;
    sheet.push_back({"CURRENTLY DEFINED OPCODE MACROS", false});
    sheet.push_back({"", false});
    for (const opcodemacro& m : macros) {
        if (!m.sectionDescriptor.empty()) {
            bool seen = false;
            // The flag stored with a section line is true only the first time its text appears on
            // the sheet; a later repeat is still listed, but with false.
            for (const auto& l : sheet) seen = seen || l.text == m.sectionDescriptor;
            sheet.push_back({"", false});
            sheet.push_back({m.sectionDescriptor, !seen});
        }
        // A macro with a description is shown by that text in place of its replacement, which can
        // be a whole template of many lines.
        if (!m.description.empty()) {
            sheet.push_back({m.shortcut, false});
            sheet.push_back({"", false});
            sheet.push_back({m.description, false});
            sheet.push_back({"", false});
        } else {
            sheet.push_back({m.shortcut + " = " + ReplaceAll("\\n", " \\n ", m.replacement), false});
        }
    }
    return sheet;
}

std::vector<gdconst> ParseOverrideConsts(std::string_view text, const MessageSink& warn)
{
    std::vector<gdconst> consts;
    for (const std::string& line : platform::splitLines(text)) {
        // A "//" anywhere drops the whole line, even when it follows complete fields.
        if (line.find("//") != std::string::npos) continue;
        auto fields = SplitCommaText(line);
        if (fields.empty()) continue;
        // The limit is tested only once another line with fields turns up, so a file with exactly
        // the greatest number of constants gives no warning.
        if (consts.size() >= static_cast<std::size_t>(kMaxOverrideConsts)) {
            if (warn)
                warn("\"override_consts.cfg\" holds more than " + std::to_string(kMaxOverrideConsts) +
                     " constants; the rest are left out.");
            break;
        }
        gdconst c;
        c.name = fields[0];
        try {
            // A NumberError drops this line alone. The constant joins the list only after its
            // number is known, so no half-filled entry gets in; a missing third field is no error.
            c.number = ToNumber(fields.size() > 1 ? fields[1] : std::string());
        } catch (const NumberError&) {
            if (warn) warn("\"override_consts.cfg\": the line \"" + line + "\" has no number; it is left out.");
            continue;
        }
        if (fields.size() > 2) c.text = fields[2];
        consts.push_back(std::move(c));
    }
    return consts;
}

std::vector<gdconst> LoadOverrideConsts(const fs::path& path, const MessageSink& warn)
{
    return ParseOverrideConsts(platform::readFileText(path), warn);
}

} // namespace runeslate
