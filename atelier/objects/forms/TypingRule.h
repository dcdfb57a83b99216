// What a user may type, paste or delete in a box of the object ateliers, held on the box itself:
// a line box gets a validator, a text box a guard that checks the text after every change. A
// change that makes the text worse than it stood (longer past the limit, a character the box does
// not take, a "//" made by deleting what stood between two slashes) is refused whole: the text and
// the caret stay as they were. A text the program puts into a box (a value loaded from a file) is
// shown whole and kept, whatever its length: from there the user may shorten it, never lengthen it.
#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QValidator>

class QLineEdit;
class QPlainTextEdit;

// The rule of one box: how far a text stands from what the box takes, and the reason a change is
// refused. A change is refused when it takes the text further from the rule than it stood.
class TextRule {
public:
    virtual ~TextRule() = default;
    // Why the user's change from `before` to `after` is refused; nullptr when it may stand.
    virtual const char* refusal(const QString& before, const QString& after) const = 0;
};

// A number box: digits only (a "-" too where the box has the minus key, or where the text already
// held one), at most `digits` of them (of characters, the sign included, when `signCounts`); or,
// for a box that takes any text, only the digit limit.
std::shared_ptr<const TextRule> numberRule(int digits, bool sign, bool digitsOnly = true, bool signCounts = false);

// A message-file text: braces never (they would open or close an entry); "#", a "//" and a double
// quote in front where the box's reader would cut or change the text at them; at most `length`
// characters (0: no limit).
struct EntryTextLimits {
    bool hash = false;          // "#" ends the text
    bool doubleSlash = false;   // "//" ends the text
    bool leadingQuote = false;  // a first double quote makes the text a quoted one
    int length = 0;             // the most characters a user types (0: no limit)
};
std::shared_ptr<const TextRule> entryTextRule(EntryTextLimits limits);

inline constexpr const char* kBraceRefusedHint = "Braces cannot be typed here: they would open or close an entry of the message file.";
inline constexpr const char* kHashRefusedHint = "\"#\" cannot be typed here: the message file's reader ends the text at it.";
inline constexpr const char* kDoubleSlashRefusedHint =
    "\"//\" cannot be typed here: the message file's reader ends the text at it.";
inline constexpr const char* kLeadingQuoteRefusedHint =
    "The text cannot begin with a double quote: the message file's reader would keep only the quoted part.";
inline constexpr const char* kTooLongHint = "The box is full: it takes no more characters.";
inline constexpr const char* kTooManyDigitsHint = "The box is full: it takes no more digits.";
inline constexpr const char* kDigitsOnlyHint = "This box takes digits only.";

// Puts the rule on a line box as its validator; `refused` (may be empty) is told why a change was
// refused, to show it on a status line.
void limitTyping(QLineEdit* box, std::shared_ptr<const TextRule> rule,
                 std::function<void(const QString&)> refused = {});
// Puts the rule on a text box: the text is checked after every change (typing, pasting, cutting,
// deleting, undo and redo), and a refused change is taken back.
void limitTyping(QPlainTextEdit* box, std::shared_ptr<const TextRule> rule,
                 std::function<void(const QString&)> refused = {});

// Shows a text the program puts into a box (a value read from a file): whole, whatever the box's
// rule, and the rule's starting point from then on. The line box's change handlers do not run: a
// value is not stored again, nor changed, by being shown. (A text box's own handlers do run.)
void showText(QLineEdit* box, const QString& text);
void showText(QPlainTextEdit* box, const QString& text);

// The minus key of a number box: a "-" put in front of the text as if typed there, so the box's
// rule holds for it too; the caret keeps its place in the number.
void putSignInFront(QLineEdit* box);
