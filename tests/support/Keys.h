// Keys sent to a widget as the keyboard sends them, for the tests that drive the forms.
#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace testsupport {

// One key pressed and released on a widget (with the text it types, if any), and what it
// queued done (a cell editor commits its text after Enter that way).
inline void pressKey(QWidget* widget, int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &release);
    QCoreApplication::processEvents();
}

// Types a text key by key.
inline void typeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) pressKey(widget, c.toUpper().unicode(), QString(c));
}

} // namespace testsupport
