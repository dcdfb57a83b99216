// Text routines: words, brace fields, list items and lenient numbers.
#include <gtest/gtest.h>

#include "parleyer/core/Misc.h"

using namespace parleyer;

TEST(ParleyerMisc, WordAtSplitsOnBlanksAndTurnsUnderscoresIntoBlanks)
{
    struct Case { const char* text; int n; const char* word; };
    // Blanks split the text before underscores become blanks, so "old_man" stays one word and
    // "speaks" is word 2. Words count from 1, and word 0 or one past the end is empty.
    const Case cases[] = {
        {"old_man speaks", 1, "old man"}, {"old_man speaks", 2, "speaks"}, {"old_man speaks", 3, ""},
        {"  \t a  b ", 2, "b"},           {"", 1, ""},                      {"x", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WordAt(c.text, c.n), c.word) << c.text << " / " << c.n;
    // Only the first 255 characters are looked at.
    std::string longText(254, 'a');
    // The blank is character 255, so "bcd" starts at 256 and is out of reach.
    longText += " bcd";
    EXPECT_EQ(WordAt(longText, 2), "");
    EXPECT_EQ(WordAt(longText, 1).size(), 254u);
}

TEST(ParleyerMisc, BraceFieldsCountOpeningBraces)
{
    // Field n runs from the nth opening brace to the next closing one, so the inner brace belongs
    // to field 2 and also starts field 3, shifting the later fields by one.
    const std::string shifted = "{7}{Hello {friend}}{}{}{}{}{}";
    EXPECT_EQ(GetBraceField(shifted, 1), "7");
    EXPECT_EQ(GetBraceField(shifted, 2), "Hello {friend");
    EXPECT_EQ(GetBraceField(shifted, 3), "friend");
    EXPECT_EQ(GetBraceField(shifted, 4), "");
    EXPECT_EQ(GetBraceField("{3}{Yes", 2), "Yes");  // an unclosed field runs to the end of the line
    EXPECT_EQ(GetBraceField("{3}{", 2), "");       // a brace at the end opens no field
    EXPECT_EQ(GetBraceField("{1}{a}", 3), "");
    auto all = BraceFields(shifted);
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(all[static_cast<std::size_t>(n - 1)], GetBraceField(shifted, n)) << n;
    auto open = BraceFields("{3}{Yes");
    EXPECT_EQ(open[1], "Yes");
}

TEST(ParleyerMisc, NextBraceFieldMovesToTheClosingBrace)
{
    std::string text = "x!1{a,b}y{c";
    std::size_t pos = 1;
    EXPECT_EQ(NextBraceField(text, pos), "a,b");
    // The closing brace has index 7, so pos comes back as one more than that.
    EXPECT_EQ(pos, 8u);
    pos = 9;
    EXPECT_EQ(NextBraceField(text, pos), "");  // "{c": the last character is not part of the field
    EXPECT_EQ(pos, text.size());
    EXPECT_EQ(NextBraceField(text, pos), "");
    EXPECT_EQ(pos, text.size());
}

TEST(ParleyerMisc, GetListItemDropsLeadingBlanksOnly)
{
    EXPECT_EQ(GetListItem("gf1 1,  al+1 ", 2), "al+1 ");
    EXPECT_EQ(GetListItem("gf1 1,  al+1 ", 1), "gf1 1");
    EXPECT_EQ(GetListItem("gf1 1,  al+1 ", 3), "");
    // An empty item keeps its place in the count, so "b" is item 3.
    EXPECT_EQ(GetListItem("a,,b", 2), "");
    EXPECT_EQ(GetListItem("a,,b", 3), "b");
}

TEST(ParleyerMisc, StrToIntOrReadsLenientlyAndGivesMinusOneOtherwise)
{
    struct Case { const char* text; int value; };
    // A result of -1 can mean the text "-1" or unreadable text. Leading blanks are accepted,
    // trailing ones are not, and a number too large for int also gives -1.
    const Case cases[] = {{"", -1},      {"x", -1},    {"-1", -1},        {"12", 12},      {"  7", 7},
                          {"+5", 5},     {"-20", -20}, {"$1F", 31},       {"5 ", -1},      {"1a", -1},
                          {"-", -1},     {"$", -1},    {"99999999999", -1}, {"2147483647", 2147483647}};
    for (const auto& c : cases) EXPECT_EQ(StrToIntOr(c.text), c.value) << '"' << c.text << '"';
}

TEST(ParleyerMisc, CodeOperandReadsWordsAfterTheCode)
{
    EXPECT_EQ(CodeOperand("gf1 1", 1), "1");
    // Words are counted after the two-letter code: "12" is word 1, "0" word 2.
    EXPECT_EQ(CodeOperand("gf12 0", 2), "0");
    EXPECT_EQ(CodeOperand("gf", 1), "");
    EXPECT_EQ(CodeOperand("al>1", 1), ">1");
    std::string text = "abc";
    EXPECT_EQ(UpperCaseText(text), "ABC");
    EXPECT_EQ(text, "ABC");
}
