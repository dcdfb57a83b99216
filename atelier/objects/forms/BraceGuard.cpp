// The typing rule of message-file text boxes, with the reason of a refusal on the status line.
#include "atelier/objects/forms/BraceGuard.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QStatusBar>

#include "platform/GameText.h"

namespace {

std::function<void(const QString&)> toStatusLine(QMainWindow* window)
{
    return [window](const QString& why) { window->statusBar()->showMessage(why); };
}

} // namespace

void guardEntryText(QLineEdit* box, QMainWindow* window, EntryTextLimits limits)
{
    limitTyping(box, entryTextRule(limits), toStatusLine(window));
}

void guardEntryText(QPlainTextEdit* box, QMainWindow* window, EntryTextLimits limits)
{
    limitTyping(box, entryTextRule(limits), toStatusLine(window));
}

std::string multiLineEntryText(const QPlainTextEdit* box)
{
    QString t = box->toPlainText();
    t.replace("\r\n", "\n");
    t.replace("\n", "\r\n");
    return platform::toGameText(t);
}
