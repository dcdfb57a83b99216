// Typed or pasted characters that a message-file entry cannot give back taken out of a text
// box, with the reason on the status line.
#include "atelier/objects/forms/BraceGuard.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextCursor>

#include "platform/GameText.h"

namespace {

bool isBrace(QChar c) { return c == QLatin1Char('{') || c == QLatin1Char('}'); }

// The hint for refusing `c` at a place whose neighbours are `before` and `after` (a null QChar at
// either end of the text); nullptr when the character may stay.
const char* refusal(QChar c, QChar before, QChar after, bool atStart, const EntryTextLimits& limits)
{
    if (isBrace(c)) return kBraceRefusedHint;
    if (limits.hash && c == QLatin1Char('#')) return kHashRefusedHint;
    if (limits.doubleSlash && c == QLatin1Char('/') && (before == QLatin1Char('/') || after == QLatin1Char('/')))
        return kDoubleSlashRefusedHint;
    if (limits.leadingQuote && atStart && c == QLatin1Char('"')) return kLeadingQuoteRefusedHint;
    return nullptr;
}

} // namespace

void guardEntryText(QLineEdit* box, QMainWindow* window, EntryTextLimits limits)
{
    // textEdited comes from the user only (typing, pasting), never from the program's setText.
    QObject::connect(box, &QLineEdit::textEdited, box, [box, window, limits](const QString& text) {
        int caret = box->cursorPosition();
        QString kept;
        int keptBeforeCaret = 0;
        const char* why = nullptr;
        for (int i = 0; i < text.size(); ++i) {
            QChar before = kept.isEmpty() ? QChar() : kept.back();
            // Of a "//" the second slash goes, so only the character kept before a slash counts.
            if (const char* r = refusal(text[i], before, QChar(), kept.isEmpty(), limits)) {
                why = r;
                continue;
            }
            kept += text[i];
            if (i < caret) ++keptBeforeCaret;
        }
        if (!why) return;
        box->setText(kept);
        box->setCursorPosition(keptBeforeCaret);
        window->statusBar()->showMessage(why);
    });
}

void guardEntryText(QPlainTextEdit* box, QMainWindow* window, EntryTextLimits limits)
{
    QObject::connect(box->document(), &QTextDocument::contentsChange, box,
                     [box, window, limits](int from, int, int added) {
        QTextDocument* doc = box->document();
        const char* why = nullptr;
        auto remove = [doc](int at) {
            QTextCursor c(doc);
            c.setPosition(at);
            c.setPosition(at + 1, QTextCursor::KeepAnchor);
            c.removeSelectedText();  // changes the document again, with nothing added
        };
        for (int i = from + added - 1; i >= from; --i) {
            QChar before = i > 0 ? doc->characterAt(i - 1) : QChar();
            if (const char* r = refusal(doc->characterAt(i), before, doc->characterAt(i + 1), i == 0, limits)) {
                remove(i);
                why = r;
            }
        }
        // A change at the start may leave a quote in front, though none was typed there.
        if (limits.leadingQuote && from == 0 && doc->characterAt(0) == QLatin1Char('"')) {
            remove(0);
            why = kLeadingQuoteRefusedHint;
        }
        if (why) window->statusBar()->showMessage(why);
    });
}

std::string multiLineEntryText(const QPlainTextEdit* box)
{
    QString t = box->toPlainText();
    t.replace("\r\n", "\n");
    t.replace("\n", "\r\n");
    return platform::toGameText(t);
}
