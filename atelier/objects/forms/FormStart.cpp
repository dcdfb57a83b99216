// First focus and first place of a form.
#include "atelier/objects/forms/FormStart.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/Screen.h"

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
    window->adjustSize();
    // Centred with its frame (title bar, borders); then moved and shrunk onto the free area as
    // every window of the program is.
    QRect outer(QPoint(), window->frameGeometry().size());
    outer.moveCenter(screen->availableGeometry().center());
    window->move(outer.topLeft());
    platform::moveOnScreen(window);
}

void showWithoutFocus(QWidget* form)
{
    QWidget* active = QApplication::activeWindow();
    form->setAttribute(Qt::WA_ShowWithoutActivating, true);
    form->show();
    form->raise();
    if (active && active != form) active->activateWindow();
}
