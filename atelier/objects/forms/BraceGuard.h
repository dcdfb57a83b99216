// Keeps out of a text box the characters that its message-file entry cannot give back: braces
// everywhere (a brace would open or close an entry of its own), and, where the box's reader would
// cut or change the text at them, "#", "//" or a double quote in front. A typed or pasted
// character of these is refused (the box keeps what it had, so the screen and the file agree)
// and the window's status line says why.
#pragma once

#include <string>

class QLineEdit;
class QMainWindow;
class QPlainTextEdit;

inline constexpr const char* kBraceRefusedHint = "Braces cannot be typed here: they would open or close an entry of the message file.";
inline constexpr const char* kHashRefusedHint = "\"#\" cannot be typed here: the message file's reader ends the text at it.";
inline constexpr const char* kDoubleSlashRefusedHint =
    "\"//\" cannot be typed here: the message file's reader ends the text at it.";
inline constexpr const char* kLeadingQuoteRefusedHint =
    "The text cannot begin with a double quote: the message file's reader would keep only the quoted part.";

// What the box's reader cannot give back beyond the braces, which every guarded box refuses.
struct EntryTextLimits {
    bool hash = false;          // "#" ends the text
    bool doubleSlash = false;   // "//" ends the text
    bool leadingQuote = false;  // a first double quote makes the text a quoted one
};

void guardEntryText(QLineEdit* box, QMainWindow* window, EntryTextLimits limits = {});
void guardEntryText(QPlainTextEdit* box, QMainWindow* window, EntryTextLimits limits = {});

// The text of a multi-line box as a message-file entry keeps it: lines broken by CR LF, in the
// game's code page (platform::UnrepresentableText for a character the code page lacks).
std::string multiLineEntryText(const QPlainTextEdit* box);
