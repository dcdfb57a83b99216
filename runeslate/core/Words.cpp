// Word and text routines of the script editor.
#include "runeslate/core/Words.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace runeslate {

namespace {

// A linear scan of the set, called for each character the word routines look at. An empty set
// separates nothing, so the whole of a non-empty text then counts as one word.
bool isSeparator(char c, std::string_view separators)
{
    for (char s : separators)
        if (s == c) return true;
    return false;
}

// Folds only A to Z. Bytes above 127 pass unchanged whatever the locale, so accented letters that
// differ in case stay different in the comparisons built on this.
char lowerChar(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char upperChar(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::string ReplaceAll(std::string_view pattern, std::string_view replacement, std::string_view source)
{
    // An empty pattern would be found at every position without moving on, and the loop below
    // would never end, so the source comes back unchanged.
    if (pattern.empty()) return std::string(source);
    std::string out;
    out.reserve(source.size());
    std::size_t pos = 0;
    while (true) {
        std::size_t hit = source.find(pattern, pos);
        if (hit == std::string_view::npos) break;
        out.append(source.substr(pos, hit - pos));
        out.append(replacement);
        // The search goes on in the source behind the match, never in the output, so a replacement
        // that contains the pattern is not replaced again. "aa" replaced by "b" in "aaa" gives
        // "ba".
        pos = hit + pattern.size();
    }
    out.append(source.substr(pos));
    return out;
}

// Counts the changes from separator to word character, so runs of separators and separators at
// either end add nothing: " a  b " with a blank as separator gives 2.
std::size_t CountWords(std::string_view text, std::string_view separators)
{
    std::size_t count = 0;
    bool inWord = false;
    for (char c : text) {
        if (isSeparator(c, separators)) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++count;
        }
    }
    return count;
}

std::size_t FindWordStart(long n, std::string_view text, std::string_view separators)
{
    if (n <= 0) return 0;
    long count = 0;
    bool inWord = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isSeparator(text[i], separators)) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            // Adding 1 keeps 0 free to mean "no such word". In "ab cd" word 2 begins at index 3,
            // so the result is 4.
            if (++count == n) return i + 1;
        }
    }
    return 0;
}

std::string GetWord(long n, std::string_view text, std::string_view separators)
{
    std::size_t start = FindWordStart(n, text, separators);
    if (start == 0) return {};
    // Back to an index from 0, since FindWordStart counts from 1; the 0 for "not found" has
    // already returned above and cannot wrap round here.
    std::size_t end = start - 1;
    while (end < text.size() && !isSeparator(text[end], separators)) ++end;
    return std::string(text.substr(start - 1, end - (start - 1)));
}

std::vector<std::string> SplitWords(std::string_view text, std::string_view separators)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSeparator(text[i], separators)) ++i;
        if (i >= text.size()) break;
        std::size_t start = i;
        while (i < text.size() && !isSeparator(text[i], separators)) ++i;
        words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

// Tests characters only, not range or length. The empty text and "99999999999" pass here, yet
// ToNumber throws NumberError for both, so passing this test does not make the conversion succeed.
bool IsNumber(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') continue;
        if (c == '-' && i == 0 && text.size() > 1) continue;
        return false;
    }
    return true;
}

NumberError::NumberError(std::string text)
    : message_("'" + std::move(text) + "' is not a valid integer value")
{
}

std::int32_t ToNumber(std::string_view text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size()) throw NumberError(std::string(text));
    long long value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') throw NumberError(std::string(text));
        value = value * 10 + (c - '0');
        // Checking after each digit keeps the sum far from overflowing, however long the text is.
        // The limit is one above the largest positive result so that "-2147483648" gets through;
        // the range test below then refuses "2147483648" without the minus sign.
        if (value > 2147483648LL) throw NumberError(std::string(text));
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min())
        throw NumberError(std::string(text));
    return static_cast<std::int32_t>(value);
}

std::string ToLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = lowerChar(c);
    return out;
}

std::string ToUpper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = upperChar(c);
    return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerChar(a[i]) != lowerChar(b[i])) return false;
    return true;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part)
{
    // An empty part is found at the start of any text, so the result is then true.
    return ToLower(text).find(ToLower(part)) != std::string::npos;
}

bool ContainsWord(std::string_view text, std::string_view word)
{
    for (const std::string& w : SplitWords(text, " .:"))
        if (EqualsIgnoringCase(w, word)) return true;
    return false;
}

std::string StripLeadingBlanks(std::string_view line)
{
    std::string s(line);
    // Each width is tried once, from the widest down. Five blanks lose four and then one; twelve
    // lose ten and keep two.
    for (std::size_t k = 4; k >= 1; --k) {
        if (s.size() >= k && s.compare(0, k, std::string(k, ' ')) == 0) s.erase(0, k);
    }
    return s;
}

std::string RemoveLineNumber(std::string_view line)
{
    std::size_t dot = line.find('.');
    // The dot must follow one to three characters: "12. x" goes on to the digit test, while "1234.
    // x" and ".x" come back whole.
    if (dot == std::string_view::npos || dot < 1 || dot > 3) return std::string(line);
    for (std::size_t i = 0; i < dot; ++i)
        if (line[i] < '0' || line[i] > '9') return std::string(line);
    // The number, the dot and the character after it (the blank the writer puts there).
    std::size_t cut = std::min(line.size(), dot + 2);
    // The cut was limited to the line's length because "5." has nothing behind its dot; substr
    // then gives the empty text instead of throwing.
    return std::string(line.substr(cut));
}

} // namespace runeslate
