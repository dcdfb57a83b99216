// Dialog files built from the axes of odd inputs, for the generated tests of the reader, the
// writer, the grid and the window: letters in and outside the code pages and bytes no code page
// defines, white space and line ends (tab, lone CR, NUL, trailing blanks, a BOM, LF-only files,
// no final line end), lengths (empty fields, the 255 characters the word routines read, long
// texts with and without blanks), repeated numbers, and layouts (runs of comment lines, blank
// lines between a comment and its line, unclosed and extra fields, braces inside fields, lines
// without a number, text before and after the fields).
#pragma once

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"

namespace parleyer_test {

namespace odd_detail {

inline std::string pick(std::mt19937& rng, const std::vector<std::string>& pool)
{
    return pool[rng() % pool.size()];
}

inline bool chance(std::mt19937& rng, unsigned percent)
{
    return rng() % 100 < percent;
}

// A field's text.
inline std::string oddText(std::mt19937& rng)
{
    static const std::vector<std::string> pool = {
        "",
        "Hello",
        "Hello, stranger",
        "caf\xE9",                                  // a Western letter (Windows-1251 reads a Cyrillic one)
        "\xE4\xEE\xF0\xEE\xE3\xE0",                 // Cyrillic in Windows-1251
        "\xC3\xA9t\xC3\xA9",                        // raw UTF-8 bytes
        "\x81\x8D\x98",                             // bytes a code page leaves undefined
        "a\tb",                                     // tab
        "a\rb",                                     // a lone carriage return inside the line
        std::string("a\0b", 3),                     // NUL
        "end  ",                                    // trailing blanks
        " lead",                                    // a leading blank
        "G:0 fl 5,1 11,2 0",
        "Q:42",
        "A:1,2-5",
        "M:1,12",
        "x:lower",
        "gf1 1, al+1,,qu5 2",
        "jo0 12,ce,et3 4",
        "-1", "0", "1", "2", "30", "-7", "$1F",
        "old_man speaks",
        "//not a comment",
        std::string(255, 'w'),
        std::string(254, 'v') + " tail",
    };
    std::string text = pick(rng, pool);
    if (chance(rng, 3)) {
        // A long text: without blanks (digits and commas) or of words.
        const std::size_t length = chance(rng, 50) ? 300 + rng() % 3000 : 32767 + rng() % 3;
        const std::string unit = chance(rng, 50) ? "1024,2048," : "the old road ";
        while (text.size() < length) text += unit;
        text.resize(length);
    }
    return text;
}

inline std::string oddNumber(std::mt19937& rng)
{
    static const std::vector<std::string> pool = {"1", "2", "3", "5", "10", "11", "12", "20", "0",
                                                  "-1", " 5", "007", "$1F", "x", "9999", "10000"};
    return pick(rng, pool);
}

inline std::string dialogLine(std::mt19937& rng)
{
    std::string line;
    if (chance(rng, 5)) line += pick(rng, {" ", "\t", "x"});  // before the fields
    line += "{" + oddNumber(rng) + "}";
    const int fields = chance(rng, 85) ? 6 : static_cast<int>(rng() % 9);
    for (int k = 0; k < fields; ++k) line += "{" + oddText(rng) + "}";
    if (chance(rng, 8)) line += pick(rng, {"{extra}", "  tail", " ", "{unclosed", "}", "{"});
    if (chance(rng, 6)) {
        // A brace inside a field: an opening one shifts every later field.
        const std::size_t at = 1 + rng() % (line.size() - 1);
        line.insert(at, pick(rng, {"{", "}", "{inner}"}));
    }
    if (chance(rng, 4) && line.size() > 3) line.resize(line.size() - 1 - rng() % 3);  // cut short
    return line;
}

inline std::string oddLine(std::mt19937& rng)
{
    const unsigned kind = rng() % 100;
    if (kind < 55) return dialogLine(rng);
    if (kind < 75) {
        static const std::vector<std::string> comments = {"//c", "// greeting", "//block 1", "//{20}{Old}{}{}{}{}{}",
                                                          "//caf\xE9", "//a\tb", "//end  ", "///", "//  "};
        return pick(rng, comments);
    }
    if (kind < 88) return pick(rng, {"", "", "   ", "\t"});
    static const std::vector<std::string> other = {"junk", "{}{No number}{}{}{}{}{}", "{}{}{}{}{}{}{}", "{{{{",
                                                   "}}}}", "{", "//", "/", "/x", "{}", " {}{x}"};
    return pick(rng, other);
}

} // namespace odd_detail

// One generated dialog file.
inline std::string oddDialogFile(std::mt19937& rng)
{
    using namespace odd_detail;
    const int count = chance(rng, 5) ? 0 : 1 + static_cast<int>(rng() % 24);
    const unsigned ends = rng() % 10;  // CR LF, LF only, or mixed
    std::string text;
    if (chance(rng, 5)) text += "\xEF\xBB\xBF";
    for (int i = 0; i < count; ++i) {
        text += oddLine(rng);
        const bool crlf = ends < 7 || (ends == 9 && chance(rng, 50));
        if (i + 1 < count || chance(rng, 80)) text += crlf ? "\r\n" : "\n";
    }
    return text;
}

// What an unchanged save writes for a file: its lines, each ending in CR LF. (A file read with
// LF line ends, or whose last line has none, is written so: the writer ends every line in CR LF.)
inline std::string withCrLf(std::string_view text)
{
    std::string out;
    for (const std::string& line : platform::splitLines(text)) out += line + "\r\n";
    return out;
}

} // namespace parleyer_test
