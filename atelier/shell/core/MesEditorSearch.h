// The message-file text editor's search and replace: plain and regular-expression search over
// single-byte text, line by line, with the replacements confirmed one by one through a callback,
// and the search settings that every search of a run shares.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace atelier {

struct MesSearchOptions {
    bool backwards = false;
    bool caseSensitive = false;
    bool fromCaret = false;      // false: the whole text (or selection) from its start
    bool selectedOnly = false;
    bool wholeWords = false;
    bool regularExpression = false;
    bool operator==(const MesSearchOptions&) const = default;
};

// The settings kept for the whole run and shared by every search and replace dialog.
struct MesSearchSettings {
    MesSearchOptions options;
    std::string searchText;
    std::string searchHistory;   // texts separated by CR LF, newest first
    std::string replaceText;
    std::string replaceHistory;
};
inline MesSearchSettings MesSearch;

// A match in a text: its offset and length.
struct MesMatch {
    std::size_t start = 0;
    std::size_t length = 0;
    std::string replacement;  // the text a replace would put there (regular expressions expand $1 ...)
};

// Every match of the pattern in one line (no line breaks in it), in order. An empty pattern or
// an invalid regular expression finds nothing; `error` (when given) receives the reason.
std::vector<MesMatch> FindMatchesInLine(const std::string& line, const std::string& pattern,
                                        const MesSearchOptions& options,
                                        const std::string& replaceWith = {}, std::string* error = nullptr);

// The editor's text as the search sees it: the whole text ("\n" between lines), the selection
// and the caret, all as offsets into the text.
struct MesTextState {
    std::string text;
    std::size_t selStart = 0;
    std::size_t selEnd = 0;
    std::size_t caret = 0;
};

enum class MesReplaceAction { Replace, Skip, ReplaceAll, Cancel };

struct MesSearchCallbacks {
    // Asked for each match while replacing with confirmation; the state shows the match selected.
    std::function<MesReplaceAction(const MesMatch&, const MesTextState&)> confirm;
    // Told of every edit of the text, so that an editor showing it can make the same change: the
    // replacements of one edit in text order, their offsets and lengths as the text was before it.
    // A confirmed match is one edit; "Yes to all" makes that match and all the rest one edit.
    std::function<void(const std::vector<MesMatch>& replacements)> replaced;
};

struct MesSearchResult {
    std::size_t found = 0;     // matches met
    std::size_t replaced = 0;  // matches replaced
    std::string error;         // an invalid regular expression
};

// One search (or, with `replacing`, one replace-all with confirmation): a plain search selects
// the first match in the direction; nothing found collapses the selection to its end (forward)
// or start (backward) with the caret there. Without a confirm callback every match is replaced
// as with "Yes to all" at the first one. The replacements made without asking are found in one
// pass over the text and made in one more, whatever their number.
MesSearchResult SearchAndReplace(MesTextState& state, const std::string& search, const std::string& replace,
                                 const MesSearchOptions& options, bool replacing,
                                 const MesSearchCallbacks& callbacks = {});

// A history of texts (CR LF separated): the entered text put on top (moved there when it is
// already in it); an empty text leaves it as it is. At most `keep` texts are kept.
std::vector<std::string> PutOnTopOfHistory(const std::vector<std::string>& history, const std::string& entered);
std::vector<std::string> HistoryItems(const std::string& history, std::size_t keep = 10);
std::string HistoryText(const std::vector<std::string>& items, std::size_t keep = 10);

// Where the replace confirmation box goes: centred over the editor's rectangle when it is not
// narrower than the box, else at the match's x kept inside the rectangle's right edge; above the
// match when the line below it lies in the lower third of the rectangle, else 4 pixels below it.
struct MesRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
struct MesPoint {
    int x = 0, y = 0;
};
MesPoint ConfirmDialogPosition(const MesRect& editor, int matchX, int matchTop, int lineBelowTop, int dialogWidth,
                               int dialogHeight);

} // namespace atelier
