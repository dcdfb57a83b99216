// Keeping windows on screen: an application-wide filter that places each window as it is shown.
#include "platform/Screen.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace platform {

namespace {

class OnScreenFilter : public QObject {
public:
    explicit OnScreenFilter(QObject* parent) : QObject(parent) {}
    ~OnScreenFilter() override
    {
        if (qApp) qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow()) moveOnScreen(w);
        }
        return false;
    }
};

} // namespace

void moveOnScreen(QWidget* window)
{
    if (!window) return;
    QScreen* screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    if (area.isEmpty()) return;
    // The frame (title bar, borders) counts once the window system has drawn one.
    const QRect frame = window->frameGeometry();
    const QSize extra = frame.size() - window->size();
    const QSize fit = (area.size() - extra).boundedTo(window->size());
    if (fit != window->size()) window->resize(fit.expandedTo(QSize(1, 1)));
    const QSize outer = window->size() + extra;
    const int x = std::clamp(frame.x(), area.left(), std::max(area.left(), area.left() + area.width() - outer.width()));
    const int y = std::clamp(frame.y(), area.top(), std::max(area.top(), area.top() + area.height() - outer.height()));
    if (x != frame.x() || y != frame.y()) window->move(x, y);
}

void centreOver(QWidget* window, const QWidget* owner)
{
    if (!window || !owner) return;
    // A window not sized yet gets the size its first showing would give it.
    if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
    const QRect frame = window->frameGeometry();
    window->move(owner->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
    moveOnScreen(window);
}

void keepWindowsOnScreen()
{
    static QPointer<OnScreenFilter> installed;
    if (!qApp || installed) return;
    installed = new OnScreenFilter(qApp);
    qApp->installEventFilter(installed);
}

} // namespace platform
