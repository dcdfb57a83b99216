// Small text routines for dialog lines: words, brace fields, comma lists and lenient numbers.
// Positions given to and returned by these routines are 1-based, as in the dialog editor's
// original text handling; all texts are single-byte strings.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace parleyer {

// The character at a 1-based position, a blank past the end.
char CharAt(std::string_view text, std::size_t position);

// Word n (from 1) of the first 255 characters of the text. Words are runs of characters above
// the blank; each "_" inside a word reads as a blank. Empty when there is no word n.
std::string WordAt(std::string_view text, int n);

// Word n of a test or result item after its two-character code.
std::string CodeOperand(std::string_view item, int n);

// Brace field n (from 1): the text after the n-th "{" of the line up to the next "}". A field
// that no "}" closes runs to the end of the line. Empty when there is none.
std::string GetBraceField(std::string_view line, int n);

// Where brace field k of a line lies: characters [begin, end) of the line, `present` false
// when the line has fewer than k fields. Fields overlap when a "{" stands inside a field.
struct BraceSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool present = false;
};
std::array<BraceSpan, 7> BraceSpans(std::string_view line);

// The seven brace fields of a dialog line found in one pass (same rules as GetBraceField).
std::array<std::string, 7> BraceFields(std::string_view line);

// The next brace field at or after the 1-based position. The position moves to the closing
// "}" (or to the last character); at or past the last character the result is empty and the
// position stays.
std::string NextBraceField(std::string_view text, std::size_t& position);

// Item n (from 1) of the comma list in the first 255 characters of the text, leading blanks
// removed and trailing blanks kept. Empty when there is no item n.
std::string GetListItem(std::string_view text, int n);

// Every item of a comma list over the whole text (no length limit), leading blanks removed and
// trailing blanks kept; empty items between others are kept, empty items at the end are not.
// Used where a list is rebuilt from its items, so that nothing of a long list is lost.
std::vector<std::string> ListItems(std::string_view text);

// Capital letters for a to z; the result is also stored back into the text.
std::string UpperCaseText(std::string& text);

// The signed integer the text spells after leading blanks (decimal, or hexadecimal after "$");
// -1 for anything else, an empty text or a number that does not fit 32 bits.
int StrToIntOr(std::string_view text);

std::string IntToText(long long value);

// The part of a text that a cell or a description line shows: a text longer than `limit`
// characters is cut there and ends in "...". Showing never changes the text itself.
inline constexpr std::size_t kShownTextLimit = 1000;
std::string ShownText(std::string_view text, std::size_t limit = kShownTextLimit);

} // namespace parleyer
