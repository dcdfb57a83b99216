// The dialogs interface: every box opens in front of every window of the program, stay-on-top
// windows (progress window, slot lists, managers) included, and stays an ordinary window when no
// such window is up; the short forms reach the installed service; Escape gives the safe answer.
#include <functional>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include "platform/Dialogs.h"
#include "tests/platform/shown_box.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

using namespace platform;
using testsupport::BoxCatcher;

namespace {

// The tests open real boxes through dialogs(), or put a scripted service in its place, and check
// what came up and what was answered. A box holds up the test that opens it, so whatever looks at
// it or closes it, a BoxCatcher or a timer, must be set up before the call. What was seen is kept
// outside the box and checked after the call has returned.
struct Box {
    const char* kind;
    std::function<void(QWidget* parent)> show;
};

std::vector<Box> everyKindOfBox(const QString& folder)
{
    FileDialogOptions o;
    o.title = "Choose";
    o.initialDir = folder;
    // The options and the folder are captured by value, because the returned functions run after
    // this function's locals are gone.
    return {
        {"message", [](QWidget* p) { dialogs().message(p, "Caption", "Text", MsgIcon::Warning, MsgButtons::YesNo); }},
        {"input", [](QWidget* p) { dialogs().inputText(p, "Caption", "Name:", "x"); }},
        {"open", [o](QWidget* p) { dialogs().openFile(p, o); }},
        {"open many", [o](QWidget* p) { dialogs().openFiles(p, o); }},
        {"save", [o](QWidget* p) { dialogs().saveFile(p, o); }},
        {"folder", [folder](QWidget* p) { dialogs().selectFolder(p, "Choose", folder); }},
    };
}

} // namespace

TEST(BoxesInFront, EveryKindOfBoxOpensInFrontOfAStayOnTopWindow)
{
    testsupport::TempDir t;
    QWidget main;
    main.show();
    QWidget progress(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    progress.show();
    for (const Box& box : everyKindOfBox(QString::fromStdString(t.path().string()))) {
        // The cast gives the null entry the same type as the other two; a bare nullptr would keep
        // the list's element type from being deduced.
        for (QWidget* parent : {&main, &progress, static_cast<QWidget*>(nullptr)}) {
            // A new catcher for each box keeps what was seen of an earlier one from passing for
            // this one.
            BoxCatcher catcher;
            box.show(parent);
            ASSERT_TRUE(catcher.shown().seen) << box.kind;
            EXPECT_TRUE(catcher.shown().staysOnTop())
                << box.kind << " box behind the stay-on-top window (parent " << (parent ? "set" : "none") << ")";
            // Owned by the stay-on-top window, so the window manager stacks it above that window.
            EXPECT_EQ(catcher.shown().parent, &progress) << box.kind << " (parent " << (parent ? "set" : "none") << ")";
        }
    }
}

TEST(BoxesInFront, ABoxStaysAnOrdinaryWindowWhenNoStayOnTopWindowIsUp)
{
    QWidget main;
    main.show();
    // Never shown, so it must not count: the hint alone, without a visible window, must neither
    // raise the box nor become its parent.
    QWidget hiddenOnTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    BoxCatcher catcher;
    showInfo(&main, "Caption", "Text");
    ASSERT_TRUE(catcher.shown().seen);
    EXPECT_FALSE(catcher.shown().staysOnTop());
    EXPECT_EQ(catcher.shown().parent, &main);
    EXPECT_EQ(catcher.shown().title, "Caption");
}

TEST(DialogsInterface, ShortFormsAskTheInstalledServiceWithTheirIconAndButtons)
{
    // Two of the short forms take the application's name as their caption, so the test sets a
    // known one and puts the old one back at the end.
    const QString program = QApplication::applicationName();
    QApplication::setApplicationName("Atelier");
    // Kept to tell the services apart by address: another one must answer while the script lives,
    // and this same one after its scope ends.
    DialogService* real = &dialogs();
    {
        testsupport::ScriptedDialogs script;
        EXPECT_NE(&dialogs(), real);
        // Set before any box is asked for; the question, asked last, has to hand this answer back
        // to its caller.
        script.answer(MsgResult::No);
        showInfo(nullptr, "Info caption", "info");
        showWarning(nullptr, "Warning caption", "warning");
        showError(nullptr, "Error caption", "error");
        showMessage(nullptr, "plain");
        showCannotStart(nullptr, "Vorlane.exe", "wine is not installed");
        EXPECT_EQ(askQuestion(nullptr, "Question caption", "question?", MsgButtons::YesNoCancel), MsgResult::No);

        // In the order of the calls above, since the entries are compared by index.
        struct Expected {
            const char* caption;
            const char* text;
            MsgIcon icon;
            MsgButtons buttons;
        } expected[] = {
            {"Info caption", "info", MsgIcon::Information, MsgButtons::Ok},
            {"Warning caption", "warning", MsgIcon::Warning, MsgButtons::Ok},
            {"Error caption", "error", MsgIcon::Error, MsgButtons::Ok},
            {"Atelier", "plain", MsgIcon::None, MsgButtons::Ok},
            {"Atelier", "Could not start Vorlane.exe:\nwine is not installed", MsgIcon::Error, MsgButtons::Ok},
            {"Question caption", "question?", MsgIcon::Question, MsgButtons::YesNoCancel},
        };
        // This stops the test on a wrong count, because the loop below would otherwise index past
        // the end of the recorded boxes.
        ASSERT_EQ(script.asked().size(), std::size(expected));
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            const testsupport::AskedDialog& a = script.asked()[i];
            EXPECT_EQ(a.kind, "message") << i;
            EXPECT_EQ(a.caption, expected[i].caption) << i;
            EXPECT_EQ(a.text, expected[i].text) << i;
            EXPECT_EQ(a.icon, expected[i].icon) << i;
            EXPECT_EQ(a.buttons, expected[i].buttons) << i;
        }
    }
    EXPECT_EQ(&dialogs(), real) << "the real dialogs are back once the script is gone";
    QApplication::setApplicationName(program);
}

TEST(DialogsInterface, ClosingARealBoxWithEscapeGivesItsSafeAnswer)
{
    // The answer is Cancel where the box offers it, No where it has only Yes and No, and Ok where
    // that is the sole button.
    struct Case {
        MsgButtons buttons;
        MsgResult answer;
    } cases[] = {
        {MsgButtons::Ok, MsgResult::Ok},
        {MsgButtons::OkCancel, MsgResult::Cancel},
        {MsgButtons::YesNo, MsgResult::No},
        {MsgButtons::YesNoCancel, MsgResult::Cancel},
    };
    QWidget main;
    main.show();
    for (const Case& c : cases) {
        BoxCatcher catcher;
        MsgResult r = dialogs().message(&main, "Caption", "Text", MsgIcon::Question, c.buttons);
        ASSERT_TRUE(catcher.shown().seen);
        EXPECT_EQ(r, c.answer) << static_cast<int>(c.buttons);
    }
}

// A box listing tens of thousands of names fits the screen: the list scrolls inside it and its
// button stays within the box and the screen.
TEST(DialogsInterface, ABoxWithAListTallerThanTheScreenFitsItAndScrolls)
{
    QString text = "List of files to be deleted: \r\n\r\n";
    // With the heading and the empty line this makes some 5000 lines; even at 10 pixels each they
    // would need about 50000 pixels, far more than a screen has.
    for (int i = 0; i < 5000; ++i) text += QString("art\\item\\m%1.art\r\n").arg(i);
    QWidget main;
    main.show();
    // Filled in by the timer while the box is up, since the box can no longer be measured once
    // message() has returned.
    QRect box, button, screen;
    bool scrolls = false;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Ticks that come before the box is up are passed over; the timer simply tries again 5 ms
        // later.
        if (!shown || !shown->isVisible()) return;
        box = shown->frameGeometry();
        screen = shown->screen()->availableGeometry();
        auto* ok = shown->findChild<QAbstractButton*>();
        // A widget's own position is relative to its parent, so the button's corner is mapped to
        // the box to be comparable with the box's height.
        if (ok) button = QRect(ok->mapTo(shown, QPoint(0, 0)), ok->size());
        auto* area = shown->findChild<QScrollArea*>();
        // A scroll bar's maximum is above 0 only when the content is taller than the part in view.
        scrolls = area && area->verticalScrollBar()->maximum() > 0;
        // Return closes the box and lets message() go on, so it is sent after all measuring.
        // sendEvent delivers at once and does not take ownership, so the event may live on the
        // stack.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(shown, &enter);
    });
    // The timer must run before the call below, which keeps this function waiting; the ticks
    // arrive through the event loop of the open box.
    timer.start();
    dialogs().message(&main, "Bundlesmith", text, MsgIcon::None, MsgButtons::Ok);
    timer.stop();
    // The rectangle is still empty if no tick ever met the box, and the comparisons below would
    // then prove nothing.
    ASSERT_FALSE(box.isEmpty());
    EXPECT_LE(box.height(), screen.height());
    EXPECT_TRUE(scrolls);
    EXPECT_FALSE(button.isEmpty());
    EXPECT_LE(button.bottom(), box.height());
}

// A box with a short text and a long caption is as wide as its title bar needs: the caption in a
// bold font, with the icon and the window's buttons beside it, is not cut.
TEST(DialogsInterface, ABoxWithAShortTextIsWideEnoughForItsCaption)
{
    const QString caption = "Corrupted 'InvenSource.mes'";
    QWidget main;
    main.show();
    int width = 0, needed = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!shown || !shown->isVisible()) return;
        width = shown->width();
        // A copy of the font, so making it bold measures the caption without changing the box.
        QFont bold = shown->font();
        bold.setBold(true);
        // Four font heights are the allowance for the icon and the window's buttons: with a font
        // 16 pixels high, 64 pixels on top of the caption.
        needed = QFontMetrics(bold).horizontalAdvance(caption) + 4 * QFontMetrics(bold).height();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(shown, &enter);
    });
    timer.start();
    dialogs().message(&main, caption, "Line: 1- A Item: 2", MsgIcon::Warning, MsgButtons::Ok);
    timer.stop();
    // If no box was seen, both numbers are still 0 and the comparison below would pass by itself.
    ASSERT_GT(width, 0);
    EXPECT_GE(width, needed);
}
