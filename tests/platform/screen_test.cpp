// Windows open inside the available screen, whatever position or size they were given.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/Screen.h"

TEST(OnScreen, EveryWindowOpensInsideTheAvailableScreen)
{
    // Comes before the first show(), as nothing else in the test corrects a window's place.
    platform::keepWindowsOnScreen();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        // Geometry without the frame. The first case starts 50 above the bottom edge and is 200
        // high, so uncorrected it would end 149 pixels below.
        QRect given;
    } cases[] = {
        {"below the bottom edge", QRect(area.left() + 10, area.bottom() - 50, 300, 200)},
        {"right of the right edge", QRect(area.right() + 400, area.top() + 10, 300, 200)},
        {"above and left", QRect(area.left() - 500, area.top() - 500, 300, 200)},
        {"larger than the screen", QRect(area.left(), area.top(), area.width() + 400, area.height() + 300)},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.setGeometry(c.given);
        window.show();
        // The frame counts too, and the window larger than the screen can pass only by shrinking,
        // not by moving.
        EXPECT_TRUE(area.contains(window.frameGeometry())) << c.what;
        window.hide();
    }
    QWidget inside;
    inside.setGeometry(area.left() + 20, area.top() + 30, 200, 100);
    inside.show();
    // Exact equality also catches a fitting window that was resized.
    EXPECT_EQ(inside.geometry(), QRect(area.left() + 20, area.top() + 30, 200, 100)) << "a window inside was moved";
}
