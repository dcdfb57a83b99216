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

// A part of a replacement copied from the text (a regular expression's "$&", "$1", "$`", "$'"):
// where it stands in the replacement, and where it was taken from in the text.
struct MesCopiedText {
    std::size_t at = 0;
    std::size_t from = 0;
    std::size_t length = 0;
};

// A match in a text: its offset and length.
struct MesMatch {
    std::size_t start = 0;
    std::size_t length = 0;
    std::string replacement;  // the text a replace would put there (regular expressions expand $1 ...)
    // The parts of the replacement copied from the text, in order: an editor takes them from its
    // own text, whose characters the search may read as other bytes (a letter the code page lacks).
    std::vector<MesCopiedText> copied;
};

// Every match of the pattern in one line (no line breaks in it), in order. An empty pattern or
// an invalid regular expression finds nothing; `error` (when given) receives the reason.
std::vector<MesMatch> FindMatchesInLine(const std::string& line, const std::string& pattern,
                                        const MesSearchOptions& options,
                                        const std::string& replaceWith = {}, std::string* error = nullptr);

// The selection and the caret, as offsets into the text.
struct MesSelection {
    std::size_t selStart = 0;
    std::size_t selEnd = 0;
    std::size_t caret = 0;
};

// A line of the text: its offset and its characters (one byte each, no line break).
struct MesLine {
    std::size_t start = 0;
    std::string text;
};

// The text the search reads and changes: lines joined by "\n", one byte per character. The search
// asks only for the lines it passes, so a search that stops early costs only those lines.
class MesText {
public:
    virtual ~MesText() = default;
    virtual std::size_t size() const = 0;
    // The line that holds offset `at` (a line break belongs to the line it ends); `at` is at most
    // size().
    virtual MesLine lineAt(std::size_t at) = 0;
    // Puts the replacements (in text order, not overlapping, their offsets and lengths as the text
    // is now) into the text, as one edit.
    virtual void replace(const std::vector<MesMatch>& replacements) = 0;
};

// The editor's text as a string (lines joined by "\n"), with the selection and the caret.
struct MesTextState {
    std::string text;
    std::size_t selStart = 0;
    std::size_t selEnd = 0;
    std::size_t caret = 0;
};

enum class MesReplaceAction { Replace, Skip, ReplaceAll, Cancel };

struct MesSearchCallbacks {
    // Asked for each match while replacing with confirmation; the selection shows the match.
    std::function<MesReplaceAction(const MesMatch&, const MesSelection&)> confirm;
    // Told of every edit of the text after it was made: the replacements of one edit in text
    // order, their offsets and lengths as the text was before it. A confirmed match is one edit;
    // "Yes to all" makes that match and all the rest one edit.
    std::function<void(const std::vector<MesMatch>& replacements)> replaced;
    // Told now and then, while the search goes over many lines, how far it got: the characters
    // passed and the characters it may pass in all.
    std::function<void(std::size_t done, std::size_t total)> progress;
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
// pass over the lines and handed to the text as one edit, whatever their number.
MesSearchResult SearchAndReplace(MesText& text, MesSelection& selection, const std::string& search,
                                 const std::string& replace, const MesSearchOptions& options, bool replacing,
                                 const MesSearchCallbacks& callbacks = {});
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
