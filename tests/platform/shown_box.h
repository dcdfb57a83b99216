// Catches the boxes the real (Qt) dialogs show while it lives, notes how the first one was shown
// and closes each with Escape as a user would (a question is answered with its Cancel or No),
// so a test can go through the dialogs interface as the program does, with no script between.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>

namespace testsupport {

struct ShownBox {
    bool seen = false;
    Qt::WindowFlags flags;
    QString title;
    QWidget* parent = nullptr;

    bool staysOnTop() const { return flags.testFlag(Qt::WindowStaysOnTopHint); }
};

class BoxCatcher {
public:
    BoxCatcher()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            if (!shown_.seen) {
                shown_.seen = true;
                shown_.flags = box->windowFlags();
                shown_.title = box->windowTitle();
                shown_.parent = box->parentWidget();
            }
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
        });
        timer_.start();
    }
    const ShownBox& shown() const { return shown_; }

private:
    QTimer timer_;
    ShownBox shown_;
};

} // namespace testsupport
