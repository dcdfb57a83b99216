// Keys sent to a widget as the user presses them: one key with its modifiers, or a text typed
// letter by letter.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace meseditortest {

inline void pressKey(QWidget* to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(to, &release);
}

inline void typeKeys(QWidget* to, const QString& text)
{
    for (QChar c : text) {
        const int key = c == u'\t' ? int(Qt::Key_Tab) : int(c.toUpper().unicode());
        pressKey(to, key, Qt::NoModifier, QString(c));
    }
}

} // namespace meseditortest
