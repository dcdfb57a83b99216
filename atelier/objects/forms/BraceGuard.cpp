// Typed or pasted braces taken back out of a text box, with the reason on the status line.
#include "atelier/objects/forms/BraceGuard.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextCursor>

namespace {

bool isBrace(QChar c) { return c == QLatin1Char('{') || c == QLatin1Char('}'); }

} // namespace

void refuseBraces(QLineEdit* box, QMainWindow* window)
{
    // textEdited comes from the user only (typing, pasting), never from the program's setText.
    QObject::connect(box, &QLineEdit::textEdited, box, [box, window](const QString& text) {
        if (!text.contains(QLatin1Char('{')) && !text.contains(QLatin1Char('}'))) return;
        int caret = box->cursorPosition();
        QString kept;
        int keptBeforeCaret = 0;
        for (int i = 0; i < text.size(); ++i) {
            if (isBrace(text[i])) continue;
            kept += text[i];
            if (i < caret) ++keptBeforeCaret;
        }
        box->setText(kept);
        box->setCursorPosition(keptBeforeCaret);
        window->statusBar()->showMessage(kBraceRefusedHint);
    });
}

void refuseBraces(QPlainTextEdit* box, QMainWindow* window)
{
    QObject::connect(box->document(), &QTextDocument::contentsChange, box, [box, window](int from, int, int added) {
        if (added <= 0) return;
        QTextDocument* doc = box->document();
        bool refused = false;
        for (int i = from + added - 1; i >= from; --i) {
            if (!isBrace(doc->characterAt(i))) continue;
            QTextCursor c(doc);
            c.setPosition(i);
            c.setPosition(i + 1, QTextCursor::KeepAnchor);
            c.removeSelectedText();  // changes the document again, with nothing added
            refused = true;
        }
        if (refused) window->statusBar()->showMessage(kBraceRefusedHint);
    });
}
