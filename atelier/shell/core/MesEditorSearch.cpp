// Search and replace of the message-file text editor.
#include "atelier/shell/core/MesEditorSearch.h"

#include <algorithm>

#include <QRegularExpression>

#include "platform/Text.h"

namespace atelier {

namespace {

// Letter case of Windows-1252 text: ASCII and the accented letters of the code page.
unsigned char foldCase(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

bool isWordChar(unsigned char c)
{
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') return true;
    if (c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F) return true;
    return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

bool isWholeWord(const std::string& line, std::size_t start, std::size_t length)
{
    if (start > 0 && isWordChar(static_cast<unsigned char>(line[start - 1]))) return false;
    std::size_t end = start + length;
    if (end < line.size() && isWordChar(static_cast<unsigned char>(line[end]))) return false;
    return true;
}

bool sameAt(const std::string& line, std::size_t at, const std::string& pattern, bool caseSensitive)
{
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        unsigned char a = static_cast<unsigned char>(line[at + i]);
        unsigned char b = static_cast<unsigned char>(pattern[i]);
        if (caseSensitive ? a != b : foldCase(a) != foldCase(b)) return false;
    }
    return true;
}

// The compiled pattern of the last regular-expression search of this thread (every line of a
// search and of the highlight uses the same one); nullptr with the reason for an invalid pattern.
const QRegularExpression* compiledPattern(const std::string& pattern, bool caseSensitive, std::string& reason)
{
    struct Cached {
        std::string pattern;
        bool caseSensitive = false;
        QRegularExpression re;
        bool valid = false;
    };
    thread_local Cached cached;
    if (cached.pattern != pattern || cached.caseSensitive != caseSensitive || cached.re.pattern().isEmpty()) {
        // Unicode properties let \w and the letter case cover the code page's accented letters.
        QRegularExpression::PatternOptions o = QRegularExpression::UseUnicodePropertiesOption;
        if (!caseSensitive) o |= QRegularExpression::CaseInsensitiveOption;
        cached.pattern = pattern;
        cached.caseSensitive = caseSensitive;
        cached.re = QRegularExpression(platform::fromCp1252(pattern), o);
        cached.valid = cached.re.isValid();
        if (cached.valid) cached.re.optimize();
    }
    if (!cached.valid) {
        reason = "Invalid regular expression \"" + pattern + "\": " +
                 platform::toCp1252(cached.re.errorString()) + " at position " +
                 std::to_string(cached.re.patternErrorOffset() + 1);
        return nullptr;
    }
    return &cached.re;
}

// The replacement of a regular-expression match: "$&" the match, "$1".."$99" its groups, "$`"
// the text before it, "$'" the text after it, "$$" a dollar sign; anything else as it stands.
// The parts taken from the line are noted in `copied` (offsets in the line).
std::string expandReplacement(const QRegularExpressionMatch& m, const std::string& line, const std::string& with,
                              std::vector<MesCopiedText>& copied)
{
    std::string out;
    auto copy = [&](std::size_t from, std::size_t length) {
        if (length == 0) return;
        copied.push_back({out.size(), from, length});
        out += line.substr(from, length);
    };
    // Positions in the subject are byte offsets: one UTF-16 unit per byte.
    auto group = [&](int n) {
        if (m.capturedStart(n) < 0) return;  // a group that took no part in the match
        copy(static_cast<std::size_t>(m.capturedStart(n)), static_cast<std::size_t>(m.capturedLength(n)));
    };
    for (std::size_t i = 0; i < with.size(); ++i) {
        char c = with[i];
        if (c != '$' || i + 1 == with.size()) {
            out += c;
            continue;
        }
        char d = with[i + 1];
        if (d == '$') {
            out += '$';
            ++i;
        } else if (d == '&') {
            group(0);
            ++i;
        } else if (d == '`') {
            copy(0, static_cast<std::size_t>(m.capturedStart(0)));
            ++i;
        } else if (d == '\'') {
            const auto end = static_cast<std::size_t>(m.capturedEnd(0));
            copy(end, line.size() - end);
            ++i;
        } else if (d >= '0' && d <= '9') {
            int n = d - '0';
            std::size_t used = 1;
            // Two digits when that group exists.
            if (i + 2 < with.size() && with[i + 2] >= '0' && with[i + 2] <= '9' &&
                n * 10 + (with[i + 2] - '0') <= m.regularExpression().captureCount()) {
                n = n * 10 + (with[i + 2] - '0');
                used = 2;
            }
            if (n == 0 || n > m.regularExpression().captureCount()) {
                out += c;  // no such group: the text stands
                continue;
            }
            group(n);
            i += used;
        } else {
            out += c;
        }
    }
    return out;
}

// How many lines the search passes between two reports of its progress.
constexpr std::size_t kLinesPerReport = 4096;

// Looks for matches line by line, starting at the line that holds the search's starting point
// and going no further than the first match: each call costs the lines it passes, not the text.
class Searcher {
public:
    Searcher(const std::string& pattern, const std::string& replace, const MesSearchOptions& o,
             const std::function<void(std::size_t, std::size_t)>& progress)
        : pattern_(pattern), replace_(replace), options_(o), progress_(progress)
    {
    }

    // The first match starting at or after `from` and ending at or before `limit`.
    bool next(MesText& text, std::size_t from, std::size_t limit, MesMatch& out, std::string& error)
    {
        bool found = false;
        forward(text, from, limit, error, [&](const MesMatch& m) {
            out = m;
            found = true;
            return false;
        });
        return found;
    }

    // The last match starting at or after `floor` and ending at or before `limit`.
    bool previous(MesText& text, std::size_t floor, std::size_t limit, MesMatch& out, std::string& error)
    {
        std::size_t lines = 0;
        for (MesLine l = text.lineAt(limit);; l = text.lineAt(l.start - 1)) {
            if (l.start + l.text.size() < floor) return false;
            auto found = matchesIn(l, error);
            for (auto m = found.rbegin(); m != found.rend(); ++m) {
                if (m->start + m->length > limit) continue;
                if (m->start < floor) return false;
                out = *m;
                return true;
            }
            if (l.start == 0) return false;
            if (++lines % kLinesPerReport == 0) report(limit - l.start, limit - std::min(floor, limit));
        }
    }

    // Every match starting at or after `from` and ending at or before `limit`, in one pass over
    // the lines between them.
    std::vector<MesMatch> all(MesText& text, std::size_t from, std::size_t limit, std::string& error)
    {
        std::vector<MesMatch> out;
        forward(text, from, limit, error, [&](const MesMatch& m) {
            out.push_back(m);
            return true;
        });
        return out;
    }

private:
    // Hands `take` the matches starting at or after `from` and ending at or before `limit`, in
    // text order, until it returns false.
    template <typename Take>
    void forward(MesText& text, std::size_t from, std::size_t limit, std::string& error, Take take)
    {
        const std::size_t size = text.size();
        std::size_t lines = 0;
        for (MesLine l = text.lineAt(from);; l = text.lineAt(l.start + l.text.size() + 1)) {
            if (l.start > limit) return;
            for (const MesMatch& m : matchesIn(l, error)) {
                if (m.start < from) continue;
                if (m.start + m.length > limit) return;
                if (!take(m)) return;
            }
            if (l.start + l.text.size() >= size) return;
            if (++lines % kLinesPerReport == 0) report(l.start - std::min(from, l.start), limit - std::min(from, limit));
        }
    }

    std::vector<MesMatch> matchesIn(const MesLine& l, std::string& error)
    {
        auto found = FindMatchesInLine(l.text, pattern_, options_, replace_, &error);
        for (MesMatch& m : found) {
            m.start += l.start;
            for (MesCopiedText& c : m.copied) c.from += l.start;
        }
        return found;
    }

    void report(std::size_t done, std::size_t total)
    {
        if (progress_) progress_(std::min(done, total), total);
    }

    std::string pattern_;
    std::string replace_;
    MesSearchOptions options_;
    const std::function<void(std::size_t, std::size_t)>& progress_;
};

// Puts the replacements (in text order, not overlapping) into the text in one pass.
void replaceInOnePass(std::string& text, const std::vector<MesMatch>& matches)
{
    if (matches.empty()) return;
    std::string out;
    const std::size_t spanStart = matches.front().start;
    const std::size_t spanEnd = matches.back().start + matches.back().length;
    std::size_t grown = 0;
    for (const MesMatch& m : matches) grown += m.replacement.size();
    out.reserve(text.size() + grown);
    out.append(text, 0, spanStart);
    std::size_t at = spanStart;
    for (const MesMatch& m : matches) {
        out.append(text, at, m.start - at);
        out += m.replacement;
        at = m.start + m.length;
    }
    out.append(text, spanEnd, std::string::npos);
    text.swap(out);
}

// A string as the text of a search.
class StringText : public MesText {
public:
    explicit StringText(std::string& text) : text_(text) {}
    std::size_t size() const override { return text_.size(); }
    MesLine lineAt(std::size_t at) override
    {
        at = std::min(at, text_.size());
        std::size_t start = at == 0 ? std::string::npos : text_.rfind('\n', at - 1);
        start = start == std::string::npos ? 0 : start + 1;
        std::size_t end = text_.find('\n', at);
        if (end == std::string::npos) end = text_.size();
        return {start, text_.substr(start, end - start)};
    }
    void replace(const std::vector<MesMatch>& replacements) override { replaceInOnePass(text_, replacements); }

private:
    std::string& text_;
};

void select(MesSelection& s, const MesMatch& m, bool backwards)
{
    s.selStart = m.start;
    s.selEnd = m.start + m.length;
    s.caret = backwards ? s.selStart : s.selEnd;
}

void collapse(MesSelection& s, bool backwards)
{
    std::size_t at = backwards ? std::min(s.selStart, s.selEnd) : std::max(s.selStart, s.selEnd);
    s.selStart = s.selEnd = s.caret = at;
}

} // namespace

namespace {

// The matches of the line in order.
std::vector<MesMatch> matchesOf(const std::string& line, const std::string& pattern, const MesSearchOptions& options,
                                const std::string& replaceWith, std::string* error)
{
    std::vector<MesMatch> out;
    if (pattern.empty()) return out;
    if (!options.regularExpression) {
        if (pattern.size() > line.size()) return out;
        for (std::size_t i = 0; i + pattern.size() <= line.size();) {
            if (sameAt(line, i, pattern, options.caseSensitive) &&
                (!options.wholeWords || isWholeWord(line, i, pattern.size()))) {
                out.push_back({i, pattern.size(), replaceWith, {}});
                i += pattern.size();
            } else {
                ++i;
            }
        }
        return out;
    }
    std::string reason;
    const QRegularExpression* re = compiledPattern(pattern, options.caseSensitive, reason);
    if (!re) {
        if (error) *error = reason;
        return out;
    }
    // Windows-1252 text becomes one UTF-16 unit per byte, so positions stay byte offsets.
    const QString subject = platform::fromCp1252(line);
    auto it = re->globalMatch(subject);
    while (it.hasNext()) {
        QRegularExpressionMatch m = it.next();
        if (m.capturedLength(0) == 0) continue;  // an empty match marks no text
        auto start = static_cast<std::size_t>(m.capturedStart(0));
        auto length = static_cast<std::size_t>(m.capturedLength(0));
        if (options.wholeWords && !isWholeWord(line, start, length)) continue;
        MesMatch found{start, length, {}, {}};
        found.replacement = expandReplacement(m, line, replaceWith, found.copied);
        out.push_back(std::move(found));
    }
    return out;
}

} // namespace

std::vector<MesMatch> FindMatchesInLine(const std::string& line, const std::string& pattern,
                                        const MesSearchOptions& options, const std::string& replaceWith,
                                        std::string* error)
{
    return matchesOf(line, pattern, options, replaceWith, error);
}

MesSearchResult SearchAndReplace(MesText& text, MesSelection& state, const std::string& search,
                                 const std::string& replace, const MesSearchOptions& options, bool replacing,
                                 const MesSearchCallbacks& callbacks)
{
    MesSearchResult result;
    const std::size_t size = text.size();
    state.selStart = std::min(state.selStart, size);
    state.selEnd = std::min(state.selEnd, size);
    state.caret = std::min(state.caret, size);
    std::size_t selLow = std::min(state.selStart, state.selEnd);
    std::size_t selHigh = std::max(state.selStart, state.selEnd);
    bool hasSelection = selLow != selHigh;

    std::size_t regionBegin = 0, regionEnd = size;
    if (options.selectedOnly && hasSelection) {
        regionBegin = selLow;
        regionEnd = selHigh;
    }
    std::size_t from = regionBegin, limit = regionEnd;
    if (options.fromCaret) {
        if (options.backwards)
            limit = std::clamp(hasSelection ? selLow : state.caret, regionBegin, regionEnd);
        else
            from = std::clamp(hasSelection ? selHigh : state.caret, regionBegin, regionEnd);
    }

    Searcher searcher(search, replace, options, callbacks.progress);
    MesMatch m;
    if (!replacing) {
        bool found = options.backwards ? searcher.previous(text, from, limit, m, result.error)
                                       : searcher.next(text, from, limit, m, result.error);
        if (found) {
            result.found = 1;
            select(state, m, options.backwards);
        } else {
            collapse(state, options.backwards);
        }
        return result;
    }

    std::size_t lastEnd = state.caret;
    for (;;) {
        bool found = options.backwards ? searcher.previous(text, from, limit, m, result.error)
                                       : searcher.next(text, from, limit, m, result.error);
        if (!found) break;
        ++result.found;
        MesReplaceAction action = MesReplaceAction::ReplaceAll;
        if (callbacks.confirm) {
            select(state, m, options.backwards);
            action = callbacks.confirm(m, state);
        }
        if (action == MesReplaceAction::Cancel) break;
        if (action == MesReplaceAction::Skip) {
            if (options.backwards)
                limit = m.start;
            else
                from = m.start + m.length;
            continue;
        }
        if (action == MesReplaceAction::Replace) {
            text.replace({m});
            if (callbacks.replaced) callbacks.replaced({m});
            ++result.replaced;
            lastEnd = m.start + m.replacement.size();
            if (options.backwards) {
                limit = m.start;
            } else {
                from = m.start + m.replacement.size();
                limit = limit + m.replacement.size() - m.length;
            }
            continue;
        }
        // This match and every further one in the direction, asked no more: gathered in one pass
        // over the rest of the range and put into the text as one edit.
        std::vector<MesMatch> rest = options.backwards ? searcher.all(text, from, m.start, result.error)
                                                       : searcher.all(text, m.start + m.length, limit, result.error);
        if (options.backwards)
            rest.push_back(m);
        else
            rest.insert(rest.begin(), m);
        result.found += rest.size() - 1;
        result.replaced += rest.size();
        // The caret goes after the last replacement made in the direction of the search: for a
        // forward search the last one, moved by the growth of those before it.
        if (options.backwards) {
            lastEnd = rest.front().start + rest.front().replacement.size();
        } else {
            long long grown = 0;
            for (std::size_t i = 0; i + 1 < rest.size(); ++i)
                grown += static_cast<long long>(rest[i].replacement.size()) - static_cast<long long>(rest[i].length);
            lastEnd = static_cast<std::size_t>(static_cast<long long>(rest.back().start) + grown) +
                      rest.back().replacement.size();
        }
        text.replace(rest);
        if (callbacks.replaced) callbacks.replaced(rest);
        break;
    }
    if (result.found == 0) {
        collapse(state, options.backwards);
    } else if (result.replaced > 0) {
        state.selStart = state.selEnd = state.caret = std::min(lastEnd, text.size());
    }
    return result;
}

MesSearchResult SearchAndReplace(MesTextState& state, const std::string& search, const std::string& replace,
                                 const MesSearchOptions& options, bool replacing, const MesSearchCallbacks& callbacks)
{
    StringText text(state.text);
    MesSelection selection{state.selStart, state.selEnd, state.caret};
    MesSearchResult r = SearchAndReplace(text, selection, search, replace, options, replacing, callbacks);
    state.selStart = selection.selStart;
    state.selEnd = selection.selEnd;
    state.caret = selection.caret;
    return r;
}

std::vector<std::string> HistoryItems(const std::string& history, std::size_t keep)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= history.size() && items.size() < keep) {
        std::size_t end = history.find('\n', start);
        std::string item = history.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!item.empty() && item.back() == '\r') item.pop_back();
        if (!item.empty()) items.push_back(item);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return items;
}

std::string HistoryText(const std::vector<std::string>& items, std::size_t keep)
{
    std::string out;
    for (std::size_t i = 0; i < items.size() && i < keep; ++i) {
        if (i) out += "\r\n";
        out += items[i];
    }
    return out;
}

std::vector<std::string> PutOnTopOfHistory(const std::vector<std::string>& history, const std::string& entered)
{
    if (entered.empty()) return history;
    std::vector<std::string> out{entered};
    auto same = [&](const std::string& s) {
        if (s.size() != entered.size()) return false;
        for (std::size_t i = 0; i < s.size(); ++i)
            if (foldCase(static_cast<unsigned char>(s[i])) != foldCase(static_cast<unsigned char>(entered[i])))
                return false;
        return true;
    };
    bool moved = false;
    for (const std::string& s : history) {
        // The list finds texts ignoring letter case; the first such text moves to the top.
        if (!moved && same(s)) {
            moved = true;
            continue;
        }
        out.push_back(s);
    }
    return out;
}

MesPoint ConfirmDialogPosition(const MesRect& editor, int matchX, int matchTop, int lineBelowTop, int dialogWidth,
                               int dialogHeight)
{
    int w = editor.right - editor.left;
    int h = editor.bottom - editor.top;
    MesPoint p{matchX, 0};
    if (w <= dialogWidth)
        p.x = editor.left - (dialogWidth - w) / 2;
    else if (matchX + dialogWidth > editor.right)
        p.x = editor.right - dialogWidth;
    if (lineBelowTop > editor.top + h * 2 / 3)
        p.y = matchTop - dialogHeight - 4;
    else
        p.y = lineBelowTop + 4;
    return p;
}

} // namespace atelier
