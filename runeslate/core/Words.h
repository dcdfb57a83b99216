// Word and text routines that all of Runeslate's text handling uses: words are maximal runs of
// characters outside a separator set, counted from 1; numbers follow the script editor's
// lenient test (digits, a leading "-").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace runeslate {

// Separator sets used throughout.
inline constexpr std::string_view kBlank = " ";
inline constexpr std::string_view kBlankColon = " :";
inline constexpr std::string_view kBlankDot = " .";

// Every occurrence of the pattern replaced, left to right, without overlap, case-sensitive.
std::string ReplaceAll(std::string_view pattern, std::string_view replacement, std::string_view source);

std::size_t CountWords(std::string_view text, std::string_view separators);
// Position (from 1) of the first character of word n; 0 when there is no word n.
std::size_t FindWordStart(long n, std::string_view text, std::string_view separators);
// Word n (from 1), or the empty text.
std::string GetWord(long n, std::string_view text, std::string_view separators);
// All words of the text, in order.
std::vector<std::string> SplitWords(std::string_view text, std::string_view separators);

// True when every character is a digit, a leading "-" counting as one when the text has more
// than one character; the empty text passes.
bool IsNumber(std::string_view text);

// Thrown when a text handed to a number conversion is not an integer.
class NumberError : public std::exception {
public:
    explicit NumberError(std::string text);
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Decimal integer (optional sign) within 32 bits; throws NumberError otherwise, also for "".
std::int32_t ToNumber(std::string_view text);

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool ContainsIgnoringCase(std::string_view text, std::string_view part);
// Whether the text holds the word whole (words separated by blanks, "." and colons), ignoring
// case: "IF" is a word of "0. IF always", not of "give life".
bool ContainsWord(std::string_view text, std::string_view word);

// Removes leading blanks as the compiler does: four at the start, then three, two and one
// (at most ten in all).
std::string StripLeadingBlanks(std::string_view line);

// Removes a statement number of up to three digits and its ". " from the start of a line
// ("12. IF ..." -> "IF ..."). Only a real number is taken off, so a comment such as
// "//a.b" stays whole.
std::string RemoveLineNumber(std::string_view line);

} // namespace runeslate
