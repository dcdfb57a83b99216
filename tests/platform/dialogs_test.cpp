// The real dialogs: every box opens in front of every window of the program, stay-on-top
// windows (progress window, slot lists, managers) included, and stays an ordinary window
// when no such window is up.
#include <functional>

#include <gtest/gtest.h>

#include <QWidget>

#include "platform/Dialogs.h"
#include "tests/platform/shown_box.h"
#include "tests/support/TempDir.h"

using namespace platform;
using testsupport::BoxCatcher;

namespace {

struct Box {
    const char* kind;
    std::function<void(QWidget* parent)> show;
};

std::vector<Box> everyKindOfBox(const QString& folder)
{
    FileDialogOptions o;
    o.title = "Choose";
    o.initialDir = folder;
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
        for (QWidget* parent : {&main, &progress, static_cast<QWidget*>(nullptr)}) {
            BoxCatcher catcher;
            box.show(parent);
            ASSERT_TRUE(catcher.shown().seen) << box.kind;
            EXPECT_TRUE(catcher.shown().staysOnTop())
                << box.kind << " box behind the stay-on-top window (parent " << (parent ? "set" : "none") << ")";
        }
    }
}

TEST(BoxesInFront, ABoxStaysAnOrdinaryWindowWhenNoStayOnTopWindowIsUp)
{
    QWidget main;
    main.show();
    QWidget hiddenOnTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    BoxCatcher catcher;
    showInfo(&main, "Caption", "Text");
    ASSERT_TRUE(catcher.shown().seen);
    EXPECT_FALSE(catcher.shown().staysOnTop());
    EXPECT_EQ(catcher.shown().title, "Caption");
}
