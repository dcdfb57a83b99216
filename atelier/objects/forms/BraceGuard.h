// Keeps "{" and "}" out of the text boxes whose text is written into a message-file entry, where
// a brace would open or close an entry of its own. A typed or pasted brace is refused (the box
// keeps what it had, so the screen and the file agree) and the window's status line says why.
#pragma once

class QLineEdit;
class QMainWindow;
class QPlainTextEdit;

inline constexpr const char* kBraceRefusedHint = "Braces cannot be typed here: they would open or close an entry of the message file.";

void refuseBraces(QLineEdit* box, QMainWindow* window);
void refuseBraces(QPlainTextEdit* box, QMainWindow* window);
