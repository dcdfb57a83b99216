// Opcode tables, templates and object names.
#include "runeslate/core/OpcodeTables.h"

#include <algorithm>
#include <system_error>

#include "platform/Errors.h"
#include "platform/Files.h"
#include "runeslate/core/ScriptArchive.h"
#include "runeslate/core/Words.h"

namespace runeslate {

namespace fs = std::filesystem;

// Builds the four wording tables from the game's text files and answers lookups in them by number,
// by template text and by object name. Loading goes from the folder or archive entry points into
// fill, which resets the table, copies the wording, builds the lookup indexes and then reports
// shared templates. The searches read only those indexes and the prepared name patterns, so these
// must be rebuilt after a change to the names. Text lookups compare lower-case text with
// underscores turned into blanks. The placeholder routines count words of a template split at
// blanks and colons, and fill uses that count to leave out templates with too many.
void OpcodeTables::fill(const ScriptMesFile& action, const ScriptMesFile& condition, const ScriptMesFile& focus,
                        const ScriptMesFile& value, const MessageSink& warn)
{
    *this = OpcodeTables{};
    int n = static_cast<int>(action.count());
    if (n > kActionSlots) {
        if (warn)
            warn("The action wording file holds " + std::to_string(n) + " entries; only the first " +
                 std::to_string(kActionSlots) + " are used.");
        n = kActionSlots;
    }
    // An empty action file gives -1 here, so the loops up to lastAction do not run and no action
    // number counts as known.
    lastAction = n - 1;
    // A statement holds eight arguments: a template with more placeholders cannot be written or
    // compiled, so its slot stays empty and scripts using it show as damaged.
    auto checked = [&warn](std::string templ, const char* kind, int i) {
        int count = CountPlaceholders(templ);
        if (count <= 8) return templ;
        if (warn)
            warn(std::string("The ") + kind + " wording " + std::to_string(i) + " has " + std::to_string(count) +
                 " placeholders; a statement holds at most 8, so it is left out.");
        return std::string();
    };
    // An entry the file does not hold becomes an empty string, the same mark as a template left
    // out, so later checks need to test only for empty.
    for (int i = 0; i < n; ++i) ActionNames[i] = checked(action.entry(i).value_or(std::string()), "action", i);
    // Condition 0 is not read from the file: its slot stays empty, and isKnownOpcode accepts
    // conditions from 1 only.
    for (int i = 1; i <= kLastCondition; ++i)
        ConditionNames[i] = checked(condition.entry(i).value_or(std::string()), "condition", i);
    for (int i = 0; i < kFocusSlots; ++i) FocusNames[i] = focus.entry(i).value_or(std::string());
    for (int i = 0; i < kValueKindSlots; ++i) ValueKindNames[i] = value.entry(i).value_or(std::string());
    // Must come after all the names are in place: the indexes and patterns are copies made from
    // them, not views of them.
    rebuildIndexes();
    if (warn) {
        // The scan is made only when someone listens, since its text serves nothing but the
        // warning.
        std::string duplicates = DuplicateTemplates(*this);
        if (!duplicates.empty())
            warn("The script wording gives several opcodes the same template. A statement read from a script "
                 "keeps its opcode; one typed anew compiles to the first of them:\r\n" + duplicates);
    }
}

std::string DuplicateTemplates(const OpcodeTables& tables)
{
    std::string out;
    auto scan = [&out](const auto& names, int first, int last, const char* kind) {
        // The templates compared as the lookup compares them: ignoring case, "_" read as a blank.
        std::unordered_map<std::string, std::vector<int>> slots;
        // The hash map has no useful order, so the keys are also listed as first met; the report
        // then follows the table order.
        std::vector<std::string> order;
        for (int i = first; i <= last; ++i) {
            // Unused slots are all empty and would otherwise be reported as one large group of
            // duplicates.
            if (names[static_cast<std::size_t>(i)].empty()) continue;
            std::string key = ToLower(ReplaceAll("_", " ", names[static_cast<std::size_t>(i)]));
            auto& list = slots[key];
            if (list.empty()) order.push_back(key);
            list.push_back(i);
        }
        for (const std::string& key : order) {
            const std::vector<int>& list = slots[key];
            if (list.size() < 2) continue;
            std::string numbers;
            // The separator depends on the position: slots 3, 7 and 9 give "3, 7 and 9", while two
            // slots give "3 and 7" with no comma.
            for (std::size_t k = 0; k < list.size(); ++k)
                numbers += (k == 0 ? "" : k + 1 == list.size() ? " and " : ", ") + std::to_string(list[k]);
            // The template is quoted as its first slot spells it, not as the lower-case key; the
            // others may differ in case or underscores.
            out += std::string(kind) + " " + numbers + ": \"" + names[static_cast<std::size_t>(list[0])] + "\"\r\n";
        }
    };
    // lastAction is a public field and can be set by hand, so the end is held to the last slot of
    // the array.
    scan(tables.ActionNames, 0, std::min(tables.lastAction, kActionSlots - 1), "actions");
    scan(tables.ConditionNames, 1, kLastCondition, "conditions");
    // Takes off the line end after the last group, so the text can be put at the end of a message.
    if (out.size() >= 2) out.resize(out.size() - 2);
    return out;
}

// Returns a reference into the table, or to one static empty string for a number out of range, so
// there is something to refer to in both cases. The bound is the array size rather than
// lastAction: a slot past the last entry simply reads as empty after fill.
const std::string& OpcodeTables::OpcodeTemplate(std::int32_t n, OpcodeKind kind) const
{
    static const std::string empty;
    if (kind == OpcodeKind::Action) return (n >= 0 && n < kActionSlots) ? ActionNames[n] : empty;
    return (n >= 0 && n < kConditionSlots) ? ConditionNames[n] : empty;
}

bool OpcodeTables::isKnownOpcode(std::int32_t n, OpcodeKind kind) const
{
    if (kind == OpcodeKind::Action) return n >= 0 && n <= lastAction && !ActionNames[n].empty();
    return n >= 1 && n <= kLastCondition && !ConditionNames[n].empty();
}

// The name is brought to the index's form first, so "Old_Man" finds the entry "old man".
int OpcodeTables::FocusIndex(std::string_view name) const
{
    auto it = focusIndex_.find(ToLower(ReplaceAll("_", " ", name)));
    return it == focusIndex_.end() ? 0 : it->second;
}

// Tells apart the two meanings of 0 from FocusIndex, which returns it both for slot 0 and for a
// name not found.
bool OpcodeTables::IsFocusName(std::string_view name) const
{
    return focusIndex_.count(ToLower(ReplaceAll("_", " ", name))) != 0;
}

// A result of 0 can mean slot 0 or no match; a caller for whom that matters has to compare the
// template of slot 0 as well.
int OpcodeTables::findTemplate(std::string_view text, OpcodeKind kind) const
{
    const auto& index = kind == OpcodeKind::Action ? actionIndex_ : conditionIndex_;
    auto it = index.find(ToLower(ReplaceAll("_", " ", text)));
    return it == index.end() ? 0 : it->second;
}

void OpcodeTables::rebuildIndexes()
{
    // Each index keeps the first slot of a key, as the searches in table order did.
    actionIndex_.clear();
    conditionIndex_.clear();
    focusIndex_.clear();
    // emplace does nothing when the key is present, which is what keeps the lowest slot for a
    // shared template; assigning through [] would keep the highest.
    for (int i = 0; i <= lastAction && i < kActionSlots; ++i)
        actionIndex_.emplace(ToLower(ReplaceAll("_", " ", ActionNames[i])), i);
    // Starts at 0, unlike the loop in fill, so after fill the empty key belongs to slot 0 and an
    // empty text gives 0.
    for (int i = 0; i <= kLastCondition; ++i)
        conditionIndex_.emplace(ToLower(ReplaceAll("_", " ", ConditionNames[i])), i);
    for (int i = 0; i < kFocusSlots; ++i) focusIndex_.emplace(ToLower(FocusNames[i]), i);
    for (int i = 0; i < kFocusSlots; ++i) {
        FocusPattern& pat = focusPatterns_[i];
        // Cleared before the checks below, so a name that fails them leaves no words from an
        // earlier table; MatchFocusName skips patterns without words.
        pat.words.clear();
        const std::string& name = FocusNames[i];
        // A name is compared with up to nine words joined by single blanks, so only a name made
        // of one to nine such words (no colon, no doubled or outer blanks) can ever match.
        if (name.empty() || name.find(':') != std::string::npos) continue;
        std::vector<std::string> parts;
        std::size_t start = 0;
        bool ok = true;
        while (true) {
            std::size_t blank = name.find(' ', start);
            std::string part = name.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
            // Two blanks in a row, or one at either end, give an empty part: "old  man" splits
            // into "old", "" and "man" and is rejected.
            if (part.empty()) ok = false;
            parts.push_back(ToLower(part));
            if (blank == std::string::npos) break;
            start = blank + 1;
        }
        if (ok && parts.size() <= 9) pat.words = std::move(parts);
    }
}

// Compares each name's words with the text's words at each start position in turn. Table order
// decides before position: a name in a lower slot wins even if a later name occurs earlier in the
// text. The kept words are changed inside a const method, so calls on one table must not run at
// the same time on several threads.
std::string OpcodeTables::MatchFocusName(long a, std::string_view text) const
{
    // The second test covers the first call: the kept text starts out empty, so an empty text
    // would seem to be known already.
    if (text != matchText_ || matchWords_.empty()) {
        matchText_.assign(text);
        matchWords_ = SplitWords(text, kBlankColon);
        for (auto& w : matchWords_) w = ToLower(w);
    }
    const std::vector<std::string>& words = matchWords_;
    long last = static_cast<long>(words.size());
    // Positions count from 1, so a start of 0 or less means the first word.
    long from = a < 1 ? 1 : a;
    for (int i = 0; i < kFocusSlots; ++i) {
        const auto& pat = focusPatterns_[i].words;
        if (pat.empty()) continue;
        long m = static_cast<long>(pat.size());
        // The last start that leaves room for the whole name is last - m + 1: with five words and
        // a two-word name, p runs up to 4. A name longer than the rest of the text is not tried at
        // all.
        for (long p = from; p + m - 1 <= last; ++p) {
            bool same = true;
            for (long j = 0; j < m && same; ++j) same = words[p - 1 + j] == pat[j];
            if (same) return FocusNames[i];
        }
    }
    return {};
}

// A placeholder counts only as a whole word in this exact spelling; one joined to other letters is
// ordinary text.
int CountPlaceholders(std::string_view templ)
{
    int n = 0;
    for (const std::string& w : SplitWords(templ, kBlankColon))
        if (w == "(num)" || w == "(obj)") ++n;
    return n;
}

// For "give (obj) (num) coins", k = 0 gives 2 and k = 1 gives 3; k = 2 finds no placeholder and
// gives 0, which cannot be a word number.
long PlaceholderWordIndex(int k, std::string_view templ)
{
    auto words = SplitWords(templ, kBlankColon);
    int seen = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "(num)" || words[i] == "(obj)") {
            if (seen == k) return static_cast<long>(i + 1);
            ++seen;
        }
    }
    return 0;
}

std::string PlaceholderKind(int k, std::string_view templ)
{
    long index = PlaceholderWordIndex(k, templ);
    if (index == 0) return {};
    // Uses the same separators as the search, otherwise the word number would point at a different
    // word.
    return GetWord(index, templ, kBlankColon);
}

namespace {

// Reads one wording file; a missing action file leaves its table empty, any other missing
// file ends the loading with the file error.
ScriptMesFile readWording(const fs::path& path, bool optional, const MessageSink& message)
{
    // With an error code the test does not throw; a path that cannot be examined counts as
    // missing.
    std::error_code ec;
    if (!fs::is_regular_file(platform::resolveCase(path), ec)) {
        if (message) message(MissingMesMessage(path));
        if (optional) return ScriptMesFile{};
        throw platform::IoError("cannot open file \"" + path.string() + "\" for reading");
    }
    return ScriptMesFile::read(path);
}

} // namespace

void LoadOpcodeTablesFromFolder(OpcodeTables& tables, const fs::path& folder, const MessageSink& message,
                                const MessageSink& warn)
{
    ScriptMesFile action = readWording(platform::join(folder, "action.mes"), true, message);
    ScriptMesFile condition = readWording(platform::join(folder, "condition.mes"), false, message);
    ScriptMesFile focus = readWording(platform::join(folder, "focus.mes"), false, message);
    ScriptMesFile value = readWording(platform::join(folder, "value.mes"), false, message);
    // Filled apart and moved in at the end, so an error on the way leaves the caller's tables as
    // they were.
    OpcodeTables filled;
    filled.fill(action, condition, focus, value, warn ? warn : message);
    tables = std::move(filled);
}

void LoadOpcodeTables(OpcodeTables& tables, const WordingSource& source, const MessageSink& message,
                      const MessageSink& warn)
{
    if (source.useCompressedData) {
        // No game directory is asked for, so the archive loader stops once the tables are set and
        // the empty cache folder is not used.
        LoadOpcodeTablesFromArchives(tables, source.dataFolder, message, nullptr, {}, warn);
        return;
    }
    fs::path data = source.dataFolder;
    std::error_code ec;
    if (!fs::is_directory(platform::join(data, "semes"), ec)) {
        std::string d = data.string();
        if (message) message(d + "\\semes doesn't exist. Trying " + d + "\\data\\semes");
        // The second folder is not tested here: if it is missing too, the first required wording
        // file ends the loading with an error.
        data = platform::join(data, "data");
    }
    LoadOpcodeTablesFromFolder(tables, platform::join(data, "semes"), message, warn);
}

} // namespace runeslate
