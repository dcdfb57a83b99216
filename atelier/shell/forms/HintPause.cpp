// The hint hide pause: an application-wide filter that shows tool tips for a fixed time.
#include "atelier/shell/forms/HintPause.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QToolTip>
#include <QWidget>

namespace {

class HintFilter : public QObject {
public:
    explicit HintFilter(QObject* parent) : QObject(parent) {}
    // Leaves the application's filters before it is gone, so no event reaches a half-destroyed filter.
    ~HintFilter() override
    {
        if (qApp) qApp->removeEventFilter(this);
    }
    int pause = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->toolTip().isEmpty()) return false;
        auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), w->toolTip(), w, QRect(), pause);
        return true;
    }
};

} // namespace

void setHintHidePause(int ms)
{
    if (!qApp) return;
    // Found through its own pointer: a search among the application's children by type would
    // take any child, as the filter declares no type of its own.
    static QPointer<HintFilter> filter;
    if (!filter) {
        filter = new HintFilter(qApp);
        qApp->installEventFilter(filter);
    }
    filter->pause = ms;
}
