// Keeps out of a text box the characters that its message-file entry cannot give back: braces
// everywhere (a brace would open or close an entry of its own), and, where the box's reader would
// cut or change the text at them, "#", "//" or a double quote in front; and, where the box has
// one, its length limit. The text is checked as it stands after every change (typing, pasting,
// deleting, undo): a change that brings one of them in is refused (the box keeps what it had, so
// the screen and the file agree) and the window's status line says why.
#pragma once

#include <string>

#include "atelier/objects/forms/TypingRule.h"

class QLineEdit;
class QMainWindow;
class QPlainTextEdit;

void guardEntryText(QLineEdit* box, QMainWindow* window, EntryTextLimits limits = {});
void guardEntryText(QPlainTextEdit* box, QMainWindow* window, EntryTextLimits limits = {});

// The text of a multi-line box as a message-file entry keeps it: lines broken by CR LF, in the
// game's code page (platform::UnrepresentableText for a character the code page lacks).
std::string multiLineEntryText(const QPlainTextEdit* box);
