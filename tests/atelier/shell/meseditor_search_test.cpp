// The message-file text editor's search engine: matching, search and replace with confirmation,
// the dialog histories and the placing of the confirmation box.
#include <gtest/gtest.h>

#include "atelier/shell/core/MesEditorSearch.h"

using namespace atelier;

namespace {

// One row of the table: `starts` holds the byte offset of each expected match in `line`, in the
// order they are found. An empty list means that nothing may match.
struct MatchCase {
    const char* name;
    std::string line;
    std::string pattern;
    MesSearchOptions options;
    std::vector<std::size_t> starts;
};

class FindMatches : public ::testing::TestWithParam<MatchCase> {};

TEST_P(FindMatches, FindsTheExpectedOccurrences)
{
    const MatchCase& c = GetParam();
    std::vector<std::size_t> starts;
    // Just the starts are gathered here, so a wrong length would pass this test. Lengths are
    // compared in the long-line test below.
    for (const MesMatch& m : FindMatchesInLine(c.line, c.pattern, c.options)) starts.push_back(m.start);
    EXPECT_EQ(starts, c.starts);
}

MesSearchOptions caseSensitive()
{
    MesSearchOptions o;
    o.caseSensitive = true;
    return o;
}
MesSearchOptions wholeWords()
{
    MesSearchOptions o;
    o.wholeWords = true;
    return o;
}
MesSearchOptions regex(bool whole = false)
{
    MesSearchOptions o;
    o.regularExpression = true;
    o.wholeWords = whole;
    return o;
}

// Offsets count from 0 through the braces: in "{12}{Sword SWORD sword}" the second brace is byte
// 4, so the words start at 5, 11 and 17. For whole words the underscore counts as a letter:
// "_sword" at 16 is passed over and the next hit is 23. In "aaaa" the search goes on behind a
// match, giving 0 and 2 but not 1. An empty pattern and a broken expression both give an empty
// list.
INSTANTIATE_TEST_SUITE_P(
    Table, FindMatches,
    ::testing::Values(MatchCase{"IgnoringCase", "{12}{Sword SWORD sword}", "sword", {}, {5, 11, 17}},
                      MatchCase{"AccentedLettersFoldToo", "\xC9p\xE9""e", "\xE9p\xC9", {}, {0}},
                      MatchCase{"CaseSensitive", "{12}{Sword SWORD sword}", "sword", caseSensitive(), {17}},
                      MatchCase{"WholeWordsOnly", "sword swordsman _sword sword", "sword", wholeWords(), {0, 23}},
                      MatchCase{"NoOverlap", "aaaa", "aa", {}, {0, 2}},
                      MatchCase{"EmptyPatternFindsNothing", "abc", "", {}, {}},
                      MatchCase{"RegularExpression", "{10}{a} {200}{b}", "\\{[0-9]+\\}", regex(), {0, 8}},
                      MatchCase{"RegularExpressionWholeWords", "12 123 x12", "12", regex(true), {0}},
                      MatchCase{"InvalidRegularExpressionFindsNothing", "a(b", "(", regex(), {}}),
    [](const auto& info) { return info.param.name; });

TEST(MesEditorSearch, InvalidRegularExpressionGivesItsReason)
{
    std::string error;
    // The fourth argument is the replacement template, left empty because nothing is replaced. The
    // reason for the failure comes back through the last one; the empty result by itself would
    // look like a plain "not found".
    EXPECT_TRUE(FindMatchesInLine("a(b", "(", regex(), {}, &error).empty());
    EXPECT_FALSE(error.empty());
}

// A matcher that goes one call deeper for each character would run out of stack on these lines.
// The greedy patterns must take the whole line as one match, so the length shows that the search
// neither gave up nor split it.
TEST(MesEditorSearch, RegularExpressionsOnVeryLongLinesDoNotExhaustTheStack)
{
    struct Case {
        const char* pattern;
        std::string line;
        std::size_t length;  // of the first match
    };
    // The third row has the two braces around 100000 digits, hence 100002.
    const Case cases[] = {
        {"[a-z]+", std::string(100000, 'a'), 100000},
        {".*", std::string(30000, 'x'), 30000},
        {"\\{[0-9]+\\}", "{" + std::string(100000, '7') + "}", 100002},
    };
    for (const Case& c : cases) {
        std::string error;
        auto found = FindMatchesInLine(c.line, c.pattern, regex(), {}, &error);
        // Stops here on an empty result, since `found[0]` below would read past the end of the
        // vector. Just the first match is looked at, so an empty match of ".*" at the line's end
        // would do no harm.
        ASSERT_FALSE(found.empty()) << c.pattern << ": " << error;
        EXPECT_EQ(found[0].length, c.length) << c.pattern;
    }
}

TEST(MesEditorSearch, RegularExpressionsMatchCodePageLettersAndExpandTheReplacement)
{
    // One character per byte: offsets are byte offsets of the line.
    auto found = FindMatchesInLine("caf\xE9 CAF\xC9 na\xEFve", "caf\xE9", regex());
    ASSERT_EQ(found.size(), 2u);
    // The word "café" takes bytes 0 to 3 and the space byte 4, so the second match starts at 5;
    // with é as two UTF-8 bytes it would be 6. That there are two matches shows that É and é are
    // taken as the same letter when case is ignored.
    EXPECT_EQ(found[1].start, 5u);
    // "\xE9" "e": the letter é, then e (one escape "\xE9e" would be a single character).
    found = FindMatchesInLine("{10}{\xC9p\xE9" "e}", "\\{([0-9]+)\\}\\{(\\w+)", regex(), "[$2|$1|$&|$$]");
    ASSERT_EQ(found.size(), 1u);
    // $2 is the name, $1 the number 10, $& the whole match and $$ a single dollar sign. The match
    // ends before the closing brace, so $& ends without one. The name is captured in full because
    // \w takes the accented letters too.
    EXPECT_EQ(found[0].replacement, "[\xC9p\xE9" "e|10|{10}{\xC9p\xE9" "e|$]");
}

TEST(MesEditorSearch, ForwardSearchSelectsMatchesInTurnFromTheCaret)
{
    // The matches lie at 4, 14 and 18 and the text is 21 long. The state is handed from call to
    // call: the caret that one search leaves is where the next one begins.
    MesTextState s{"one two\nthree two\ntwo", 0, 0, 0};
    MesSearchOptions o;
    // The fifth argument is false for a plain search, which moves the selection and the caret;
    // with true the matches are replaced as well.
    ASSERT_EQ(SearchAndReplace(s, "two", "", o, false).found, 1u);
    EXPECT_EQ(s.selStart, 4u);
    EXPECT_EQ(s.selEnd, 7u);
    EXPECT_EQ(s.caret, 7u);
    o.fromCaret = true;
    // Starts at 7, behind the first match, and so reaches 14. Starting at the selection's
    // beginning would find the match at 4 again.
    SearchAndReplace(s, "two", "", o, false);
    EXPECT_EQ(s.selStart, 14u);
    SearchAndReplace(s, "two", "", o, false);
    EXPECT_EQ(s.selStart, 18u);
    // Past the last match: nothing found, the selection collapses to its end.
    EXPECT_EQ(SearchAndReplace(s, "two", "", o, false).found, 0u);
    EXPECT_EQ(s.selStart, 21u);
    EXPECT_EQ(s.selEnd, 21u);
    EXPECT_EQ(s.caret, 21u);
}

TEST(MesEditorSearch, BackwardSearchGoesBeforeTheSelectionAndCollapsesToItsStart)
{
    // The middle "two" is selected, from 8 to 11, with the caret at its end. A backward search has
    // to start from 8: from the caret at 11 it would find the selected word again instead of the
    // one at 0.
    MesTextState s{"two one two one two", 8, 11, 11};
    MesSearchOptions o;
    o.backwards = true;
    o.fromCaret = true;
    ASSERT_EQ(SearchAndReplace(s, "two", "", o, false).found, 1u);
    EXPECT_EQ(s.selStart, 0u);
    // Going backwards the caret lands at the start of the match, which leaves nothing before it
    // for the next call to find.
    EXPECT_EQ(s.caret, 0u);
    EXPECT_EQ(SearchAndReplace(s, "two", "", o, false).found, 0u);
    EXPECT_EQ(s.selStart, 0u);
    EXPECT_EQ(s.selEnd, 0u);
    // From the whole text backwards: the last match.
    o.fromCaret = false;
    SearchAndReplace(s, "two", "", o, false);
    EXPECT_EQ(s.selStart, 16u);
}

TEST(MesEditorSearch, SelectedTextOnlyStaysInsideTheSelection)
{
    // The words start at 0, 3, 6 and 9 and the selection runs from 3 to 8, so it holds the second
    // and third. The ones outside must neither be changed nor asked about.
    MesTextState s{"ab ab ab ab", 3, 8, 8};
    MesSearchOptions o;
    o.selectedOnly = true;
    int asked = 0;
    MesSearchCallbacks cb;
    cb.confirm = [&](const MesMatch&, const MesSelection&) {
        ++asked;
        return MesReplaceAction::Replace;
    };
    auto r = SearchAndReplace(s, "ab", "X", o, true, cb);
    EXPECT_EQ(r.replaced, 2u);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(s.text, "ab X X ab");
}

TEST(MesEditorSearch, ConfirmationAnswersDecideEachReplacement)
{
    MesTextState s{"a1 a2 a3 a4 a5", 0, 0, 0};
    // One answer is taken from the front for each question. ReplaceAll has to stay last, because a
    // further question would find the list empty.
    std::vector<MesReplaceAction> answers{MesReplaceAction::Replace, MesReplaceAction::Skip,
                                          MesReplaceAction::ReplaceAll};
    std::vector<std::size_t> askedAt;
    // A second copy of the text that is changed through the `replaced` callback alone. If it ends
    // up equal to `s.text`, the reported edits are enough for a listener to follow along.
    std::string mirrored = s.text;
    MesSearchCallbacks cb;
    cb.confirm = [&](const MesMatch& m, const MesSelection& st) {
        EXPECT_EQ(st.selStart, m.start);  // the match is selected while asking
        askedAt.push_back(m.start);
        auto a = answers.front();
        answers.erase(answers.begin());
        return a;
    };
    std::vector<std::size_t> editSizes;
    cb.replaced = [&](const std::vector<MesMatch>& edit) {
        editSizes.push_back(edit.size());
        // Offsets as the text was before the edit: applied from the last one back.
        for (auto m = edit.rbegin(); m != edit.rend(); ++m) mirrored.replace(m->start, m->length, m->replacement);
    };
    auto r = SearchAndReplace(s, "a", "bb", MesSearchOptions{}, true, cb);
    EXPECT_EQ(s.text, "bb1 a2 bb3 bb4 bb5");
    EXPECT_EQ(mirrored, s.text);
    // "Yes" is one edit; "Yes to all" makes its match and the rest one edit.
    EXPECT_EQ(editSizes, (std::vector<std::size_t>{1, 3}));
    // The matches start at 0, 3, 6, 9 and 12. The first replacement makes the text one longer, so
    // the second question comes at 4; skipping adds nothing, so the third comes at 6 + 1 = 7.
    EXPECT_EQ(askedAt, (std::vector<std::size_t>{0, 4, 7}));  // "Yes to all" asks no more
    // The skipped match counts as found but not as replaced, hence 5 and 4.
    EXPECT_EQ(r.found, 5u);
    EXPECT_EQ(r.replaced, 4u);
}

TEST(MesEditorSearch, YesToAllReplacesTheRestInOneEditInEitherDirection)
{
    struct Case {
        const char* name;
        std::string text;
        bool backwards;
        std::size_t caret;
        std::string expected;
        std::size_t caretAfter;
    };
    // Caret positions after the edit are offsets in the new text. Forward, the last "bb" takes 25
    // and 26, so the caret is at 27. Backward from 14, the matches at 13, 6 and 4 are replaced;
    // the one at 4 comes last and its "bb" ends at 6. The "xa" behind the caret stays as it is.
    const Case cases[] = {
        // From the start: every match, over several lines, the caret after the last.
        {"Forward", "{1}{a a}\n{2}{a}\n\n{3}{xa}", false, 0, "{1}{bb bb}\n{2}{bb}\n\n{3}{xbb}", 27},
        // Backwards from the caret in line 2: the matches before it, the caret after the first.
        {"Backward", "{1}{a a}\n{2}{a}\n\n{3}{xa}", true, 14, "{1}{bb bb}\n{2}{bb}\n\n{3}{xa}", 6},
        {"NothingAfterTheFirst", "a", false, 0, "bb", 2},
    };
    for (const Case& c : cases) {
        MesTextState s{c.text, c.caret, c.caret, c.caret};
        MesSearchOptions o;
        o.backwards = c.backwards;
        o.fromCaret = true;
        int asked = 0;
        std::vector<std::vector<MesMatch>> edits;
        MesSearchCallbacks cb;
        cb.confirm = [&](const MesMatch&, const MesSelection&) {
            ++asked;
            return MesReplaceAction::ReplaceAll;
        };
        cb.replaced = [&](const std::vector<MesMatch>& edit) { edits.push_back(edit); };
        auto r = SearchAndReplace(s, "a", "bb", o, true, cb);
        EXPECT_EQ(s.text, c.expected) << c.name;
        EXPECT_EQ(asked, 1) << c.name;
        ASSERT_EQ(edits.size(), 1u) << c.name;
        EXPECT_EQ(r.replaced, edits[0].size()) << c.name;
        EXPECT_EQ(r.found, r.replaced) << c.name;
        EXPECT_EQ(s.caret, c.caretAfter) << c.name;
        EXPECT_EQ(s.selStart, s.selEnd) << c.name;
        // The edit lists its matches in rising order of offset even for a backward search, so a
        // listener can apply it from the back without knowing the direction.
        for (std::size_t i = 1; i < edits[0].size(); ++i) EXPECT_LT(edits[0][i - 1].start, edits[0][i].start) << c.name;
    }
}

// Cancel ends the run at the second match and does not undo the first replacement, which was
// already made.
TEST(MesEditorSearch, CancelStopsReplacing)
{
    MesTextState s{"x x x", 0, 0, 0};
    MesSearchCallbacks cb;
    int n = 0;
    cb.confirm = [&](const MesMatch&, const MesSelection&) {
        return ++n == 1 ? MesReplaceAction::Replace : MesReplaceAction::Cancel;
    };
    SearchAndReplace(s, "x", "y", MesSearchOptions{}, true, cb);
    EXPECT_EQ(s.text, "y x x");
    EXPECT_EQ(n, 2);
}

TEST(MesEditorSearch, ReplacementContainingTheSearchTextIsNotSearchedAgain)
{
    MesTextState s{"ab\nab", 0, 0, 0};
    MesSearchCallbacks cb;
    cb.confirm = [](const MesMatch&, const MesSelection&) { return MesReplaceAction::ReplaceAll; };
    // Each "ab" gives "abab", which holds the search text twice. A search that went on inside the
    // replacement would make the text grow without end. The second half of the test goes the other
    // way, shrinking the text while searching backwards.
    SearchAndReplace(s, "ab", "abab", MesSearchOptions{}, true, cb);
    EXPECT_EQ(s.text, "abab\nabab");
    MesSearchOptions back;
    back.backwards = true;
    SearchAndReplace(s, "abab", "ab", back, true, cb);
    EXPECT_EQ(s.text, "ab\nab");
}

TEST(MesEditorSearch, RegularExpressionReplacementExpandsGroups)
{
    MesTextState s{"{10}{Sword}\n{11}{Axe}", 0, 0, 0};
    MesSearchCallbacks cb;
    cb.confirm = [](const MesMatch&, const MesSelection&) { return MesReplaceAction::ReplaceAll; };
    // The match is "{10}{", so the name and the closing brace lie outside it and stay in place.
    // The replacement has to write the opening brace again.
    SearchAndReplace(s, "\\{([0-9]+)\\}\\{", "{$1}{New ", regex(), true, cb);
    EXPECT_EQ(s.text, "{10}{New Sword}\n{11}{New Axe}");
}

// A captured carriage return, and the text before and after a match, come into the replacement
// as the bytes they are: the line is the editor's to keep whole.
TEST(MesEditorSearch, ReplacementsCarryTheCapturedCarriageReturnAsItIs)
{
    struct Case {
        const char* pattern;
        const char* with;
        std::string expected;
    };
    // The dot takes the carriage return like another character. For "cr" with $` the text before
    // the match, "{4}{lone" and the return, is put where "cr" was, so it appears twice, followed
    // by the old closing brace. With $' the text after "lone" is doubled in the same way.
    const Case cases[] = {
        {"lone.cr", "[$&]", "{4}{[lone\rcr]}"},
        {"(lone.cr)", "<$1>", "{4}{<lone\rcr>}"},
        {"cr", "$`", "{4}{lone\r{4}{lone\r}"},
        {"lone", "$'", "{4}{\rcr}\rcr}"},
    };
    for (const Case& c : cases) {
        MesTextState s{"{4}{lone\rcr}", 0, 0, 0};
        // Without a `confirm` callback the replacement is made with no question.
        SearchAndReplace(s, c.pattern, c.with, regex(), true);
        EXPECT_EQ(s.text, c.expected) << c.pattern;
    }
}

// A search over many lines says now and then how far it got, never past the end.
TEST(MesEditorSearch, ALongSearchReportsItsProgress)
{
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "{" + std::to_string(i) + "}{line}\n";
    // The one line with "found" is the last, so a forward search has to pass the 20000 lines
    // before it to get there.
    text += "{x}{found}";
    for (bool backwards : {false, true}) {
        MesTextState s{text, 0, 0, 0};
        MesSearchOptions o;
        o.backwards = backwards;
        std::vector<std::pair<std::size_t, std::size_t>> reports;
        MesSearchCallbacks cb;
        cb.progress = [&](std::size_t done, std::size_t total) { reports.emplace_back(done, total); };
        // The braces make "{0}" match just the first line and not "{10}", so the backward search
        // also crosses the whole text before its hit.
        ASSERT_EQ(SearchAndReplace(s, backwards ? "{0}" : "found", "", o, false, cb).found, 1u);
        ASSERT_GE(reports.size(), 2u) << backwards;
        for (std::size_t i = 0; i < reports.size(); ++i) {
            EXPECT_LE(reports[i].first, reports[i].second) << backwards;
            // The total is the size of the text in bytes. The first number is how much has been
            // covered, not a position, which is why it has to grow backwards as well.
            EXPECT_EQ(reports[i].second, text.size()) << backwards;
            if (i > 0) {
                EXPECT_GT(reports[i].first, reports[i - 1].first) << backwards;
            }
        }
    }
}

TEST(MesEditorSearch, HistoryPutsTheEnteredTextOnTopOnce)
{
    std::vector<std::string> h{"alpha", "Beta", "gamma"};
    // Entries are compared without regard to case, and the spelling just entered wins: "beta"
    // takes the place of "Beta".
    EXPECT_EQ(PutOnTopOfHistory(h, "beta"), (std::vector<std::string>{"beta", "alpha", "gamma"}));
    EXPECT_EQ(PutOnTopOfHistory(h, "delta"), (std::vector<std::string>{"delta", "alpha", "Beta", "gamma"}));
    // An empty search text is not remembered, and the list stays as it was.
    EXPECT_EQ(PutOnTopOfHistory(h, ""), h);
    std::vector<std::string> many;
    for (int i = 0; i < 12; ++i) many.push_back("t" + std::to_string(i));
    std::string text = HistoryText(many, 100);
    // Twelve entries go in and ten come back, with the first still at the front.
    EXPECT_EQ(HistoryItems(text).size(), 10u);
    EXPECT_EQ(HistoryItems(text).front(), "t0");
    // A line end after the last entry must not give an empty third one, and the carriage returns
    // are not part of the entries.
    EXPECT_EQ(HistoryItems("a\r\nb\r\n"), (std::vector<std::string>{"a", "b"}));
}

// The input and the expected corner for one placing of the box: `matchTop` and `lineBelow` are the
// top of the match's line and the y just below it.
struct PlaceCase {
    const char* name;
    int matchX, matchTop, lineBelow, width;
    MesPoint expected;
};

class ConfirmPlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ConfirmPlacement, PutsTheBoxBesideTheMatch)
{
    const PlaceCase& c = GetParam();
    MesRect editor{100, 100, 700, 400};  // 600 wide, 300 high; two thirds down is y 300
    MesPoint p = ConfirmDialogPosition(editor, c.matchX, c.matchTop, c.lineBelow, c.width, 80);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
}

// The box is 80 high and keeps a gap of 4. Below, y is 136 + 4 = 140; above, it is 290 - 80 - 4 =
// 206. At the right edge x is 700 - 300 = 400. A box of 800 is wider than the editor and is
// centred on x 400, giving 0. What decides between above and below is `lineBelow`: 306 is past 300
// and goes above, while exactly 300 still goes below.
INSTANTIATE_TEST_SUITE_P(Table, ConfirmPlacement,
                         ::testing::Values(PlaceCase{"BelowAtTheMatch", 150, 120, 136, 300, {150, 140}},
                                           PlaceCase{"KeptInsideTheRightEdge", 600, 120, 136, 300, {400, 140}},
                                           PlaceCase{"CentredWhenNotNarrower", 600, 120, 136, 800, {0, 140}},
                                           PlaceCase{"AboveInTheLowerThird", 150, 290, 306, 300, {150, 206}},
                                           PlaceCase{"BelowAtTwoThirdsExactly", 150, 284, 300, 300, {150, 304}}),
                         [](const auto& info) { return info.param.name; });

} // namespace
