// Text routines for dialog lines.
#include "parleyer/core/Misc.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace parleyer {

namespace {

// Word and list routines look at this many characters only (the width of a short string).
constexpr std::size_t kShortLimit = 255;

// The cast to unsigned makes bytes from 128 up, such as Windows-1251 letters, count as word
// characters; where char is signed they would compare as negative and split words. Tabs and other
// control characters separate words like the blank.
bool aboveBlank(char c)
{
    return static_cast<unsigned char>(c) > 32;
}

} // namespace

char CharAt(std::string_view text, std::size_t position)
{
    // Position 0 also reads as a blank. The test has to come before the subtraction below, which
    // would wrap around for 0.
    if (position == 0 || position > text.size()) return ' ';
    return text[position - 1];
}

std::string WordAt(std::string_view text, int n)
{
    if (n < 1) return {};
    // Cutting first means that a word crossing the 255th character comes back shortened and one
    // starting after it is not found.
    text = text.substr(0, std::min(text.size(), kShortLimit));
    std::size_t i = 0;
    int index = 0;
    // Each round skips separators, then measures one run. With n = 2, "G  12_a x" gives the run
    // from index 3 to 7, which is returned as "12 a".
    while (i < text.size()) {
        while (i < text.size() && !aboveBlank(text[i])) ++i;
        if (i >= text.size()) break;
        std::size_t start = i;
        while (i < text.size() && aboveBlank(text[i])) ++i;
        if (++index == n) {
            std::string word(text.substr(start, i - start));
            // The underscores are replaced only after the word has been cut out, so they never
            // split it.
            for (char& c : word)
                if (c == '_') c = ' ';
            return word;
        }
    }
    return {};
}

std::string CodeOperand(std::string_view item, int n)
{
    // The first operand may follow the code directly: "gf1 2" leaves "1 2", so operand 1 is "1"
    // and operand 2 is "2".
    if (item.size() < 3) return {};
    return WordAt(item.substr(2), n);
}

namespace {

// The field that begins after the opening brace at index `open`.
std::string fieldAfter(std::string_view line, std::size_t open)
{
    std::size_t start = open + 1;
    std::size_t close = line.find('}', start);
    // Unclosed: the field runs to the end of the line, so that writing it back between one
    // pair of braces loses none of its characters.
    if (close == std::string_view::npos) close = line.size();
    return std::string(line.substr(start, close - start));
}

} // namespace

std::string GetBraceField(std::string_view line, int n)
{
    if (n < 1) return {};
    std::size_t pos = 0;
    for (int k = 0; k < n; ++k) {
        std::size_t open = line.find('{', pos);
        if (open == std::string_view::npos) return {};
        if (k == n - 1) {
            // An opening brace as the last character reads as an empty field, the same answer as
            // for a missing one.
            if (open + 1 >= line.size()) return {};
            return fieldAfter(line, open);
        }
        // The search goes on just behind the opening brace, not behind the closing one, so an
        // inner brace starts a field of its own: "{a{b}c}" has field 1 "a{b" and field 2 "b".
        pos = open + 1;
    }
    return {};
}

std::array<BraceSpan, 7> BraceSpans(std::string_view line)
{
    std::array<BraceSpan, 7> spans;
    std::size_t pos = 0;
    for (auto& span : spans) {
        std::size_t open = line.find('{', pos);
        // Stopping here leaves this span and the later ones at `present` false.
        if (open == std::string_view::npos || open + 1 >= line.size()) break;
        std::size_t close = line.find('}', open + 1);
        span.begin = open + 1;
        span.end = close == std::string_view::npos ? line.size() : close;
        span.present = true;
        pos = open + 1;
    }
    return spans;
}

std::array<std::string, 7> BraceFields(std::string_view line)
{
    std::array<std::string, 7> fields;
    const auto spans = BraceSpans(line);
    // A missing field and an empty "{}" both end up as an empty string; only BraceSpans tells them
    // apart.
    for (std::size_t k = 0; k < fields.size(); ++k)
        if (spans[k].present) fields[k] = std::string(line.substr(spans[k].begin, spans[k].end - spans[k].begin));
    return fields;
}

std::string NextBraceField(std::string_view text, std::size_t& position)
{
    // Position 0 is treated as the start. In "{1}{Hi}" position 1 gives "1" and moves to 3, the
    // next call gives "Hi" and moves to 7, and a third call returns empty with the position
    // unchanged. Since "{}" gives an empty result too, a loop has to watch the position to know
    // when to end.
    if (position == 0) position = 1;
    if (position >= text.size()) return {};
    std::size_t open = text.find('{', position - 1);
    if (open == std::string_view::npos || open + 1 >= text.size()) {
        position = text.size();
        return {};
    }
    std::size_t close = text.find('}', open + 1);
    if (close == std::string_view::npos) {
        position = text.size();
        return std::string(text.substr(open + 1, text.size() - 1 - (open + 1)));
    }
    position = close + 1;
    return std::string(text.substr(open + 1, close - open - 1));
}

std::string GetListItem(std::string_view text, int n)
{
    if (n < 1) return {};
    text = text.substr(0, std::min(text.size(), kShortLimit));
    std::size_t start = 0;
    // Walks over n - 1 commas, so `start` lands on the item: for "a, b" and n = 2 it becomes 2,
    // and the blank there is skipped afterwards.
    for (int k = 1; k < n; ++k) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) return {};
        start = comma + 1;
    }
    std::size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    while (start < end && (text[start] == ' ' || text[start] == '\t')) ++start;
    return std::string(text.substr(start, end - start));
}

std::vector<std::string> ListItems(std::string_view text)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(',', start);
        std::size_t last = end == std::string_view::npos ? text.size() : end;
        std::size_t from = start;
        while (from < last && (text[from] == ' ' || text[from] == '\t')) ++from;
        // An item of blanks alone becomes empty here and so can be dropped at the end. "a,,b, ,"
        // gives "a", "" and "b"; an empty text gives no items.
        items.emplace_back(text.substr(from, last - from));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    while (!items.empty() && items.back().empty()) items.pop_back();
    return items;
}

std::string UpperCaseText(std::string& text)
{
    // Only the 26 ASCII letters change, whatever the locale; bytes of national letters stay as
    // they are.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A failure looks the same as the number -1, so a caller that must tell them apart has to look at
// the text as well. Trailing blanks count as a failure.
int StrToIntOr(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) return -1;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size()) return -1;
    std::int64_t value = 0;
    if (text[i] == '$') {
        ++i;
        // Eight digits just fill 32 bits, so the loop below cannot lose high digits.
        if (i >= text.size() || text.size() - i > 8) return -1;
        std::uint32_t hex = 0;
        for (; i < text.size(); ++i) {
            char c = text[i];
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return -1;
            hex = hex * 16 + static_cast<std::uint32_t>(d);
        }
        // The digits are taken as a 32-bit pattern, so "$FFFFFFFF" gives -1.
        auto signedHex = static_cast<std::int32_t>(hex);
        // Negating in 64 bits avoids an overflow for the lowest 32-bit value.
        return negative ? static_cast<int>(-static_cast<std::int64_t>(signedHex)) : signedHex;
    }
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
        // One above the maximum is let through because "-2147483648" needs that magnitude before
        // its sign is applied. Testing at each digit also keeps a long text from overflowing the
        // 64-bit value.
        if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) return -1;
    }
    if (negative) value = -value;
    // Here a positive 2147483648 is turned away.
    if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min())
        return -1;
    return static_cast<int>(value);
}

std::string IntToText(long long value)
{
    return std::to_string(value);
}

std::string ShownText(std::string_view text, std::size_t limit)
{
    // The dots come on top of the limit: with a limit of 5, "abcdefg" becomes "abcde...", eight
    // characters.
    if (text.size() <= limit) return std::string(text);
    return std::string(text.substr(0, limit)) + "...";
}

} // namespace parleyer
