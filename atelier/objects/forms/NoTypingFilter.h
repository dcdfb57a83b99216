// Keeps typed text out of the ateliers' drop-down lists: their rows are chosen, never typed.
// Keys that type nothing (arrows, page keys, Enter) still work.
#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QObject>

class NoTypingFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        const QString text = static_cast<QKeyEvent*>(e)->text();
        return !text.isEmpty() && text.at(0).isPrint();
    }
};
