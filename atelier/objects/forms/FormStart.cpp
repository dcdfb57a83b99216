// First focus and first place of a form.
#include "atelier/objects/forms/FormStart.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void focusFirstChild(QWidget* group)
{
    for (QWidget* w = group->nextInFocusChain(); w && w != group; w = w->nextInFocusChain()) {
        if (!group->isAncestorOf(w)) continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled()) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void placeOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    window->adjustSize();
    // The frame around the window (title bar, borders) counts towards its size on the screen.
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    QSize size = window->size().boundedTo(area.size() - frame).expandedTo(window->minimumSizeHint());
    window->resize(size);
    QRect outer(QPoint(), window->frameGeometry().size());
    outer.moveCenter(area.center());
    if (outer.bottom() > area.bottom()) outer.moveBottom(area.bottom());
    if (outer.right() > area.right()) outer.moveRight(area.right());
    if (outer.top() < area.top()) outer.moveTop(area.top());
    if (outer.left() < area.left()) outer.moveLeft(area.left());
    window->move(outer.topLeft());
}
