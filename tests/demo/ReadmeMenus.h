// What the README tells a newcomer to click: its menu paths ("WorldEd > Campaign > ..." in
// double quotes), each with the program the README names last before it, and the commands those
// paths lead to in a program's menus. The menus differ between programs, so each test program
// checks the paths of the programs it builds.
#pragma once

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStringList>

#include "platform/Files.h"

namespace demotest {

// The README's text with its line breaks and runs of blanks read as one blank, as it reads.
inline QString readmeText()
{
    return QString::fromStdString(
               platform::readFileText(std::filesystem::path(VORLANE_SOURCE_DIR) / "README.md"))
        .simplified();
}

// The programs of the suite, by the names the README gives them.
inline const QStringList& programNames()
{
    static const QStringList names{"VorlaneAtelier", "Bundlesmith", "Runeslate", "Parleyer", "Vorlane Edit"};
    return names;
}

struct MenuPath {
    QString program;  // empty when the README names no program before the path
    QString text;     // as written: "WorldEd > Campaign > Extract Vorlane to PATCH5 ..."
    QStringList items;
};

inline std::vector<MenuPath> readmeMenuPaths()
{
    const QString text = readmeText();
    const QRegularExpression program("\\b(" + programNames().join('|') + ")\\b");
    std::vector<MenuPath> paths;
    auto quoted = QRegularExpression(R"re("([^"]*)")re").globalMatch(text);
    while (quoted.hasNext()) {
        const QRegularExpressionMatch m = quoted.next();
        if (!m.captured(1).contains(" > ")) continue;
        MenuPath p;
        p.text = m.captured(1);
        for (const QString& item : p.text.split(" > ")) p.items << item.trimmed();
        auto names = program.globalMatch(text.left(m.capturedStart()));
        while (names.hasNext()) p.program = names.next().captured(1);
        paths.push_back(p);
    }
    return paths;
}

// A menu text as the user reads it: without the "&" that marks a shortcut letter, blanks
// collapsed.
inline QString shownText(QString text)
{
    text.replace("&&", QChar(1));
    text.remove('&');
    text.replace(QChar(1), "&");
    return text.simplified();
}

// The command the path leads to from the window's menu bar: each item but the last opens a
// menu, the last is a command (no separator, no menu). Nothing when the path leads nowhere.
inline QAction* findMenuCommand(QMainWindow& window, const QStringList& items)
{
    QList<QAction*> level = window.menuBar()->actions();
    for (int i = 0; i < items.size(); ++i) {
        QAction* found = nullptr;
        for (QAction* a : level)
            if (!a->isSeparator() && shownText(a->text()) == items[i]) found = a;
        if (!found) return nullptr;
        const bool last = i + 1 == items.size();
        if (last) return found->menu() ? nullptr : found;
        if (!found->menu()) return nullptr;
        level = found->menu()->actions();
    }
    return nullptr;
}

// Each of the README's paths given for the program leads to a command of its window.
inline void expectReadmePathsLeadToCommands(const QString& programName, QMainWindow& window)
{
    for (const MenuPath& p : readmeMenuPaths()) {
        if (p.program != programName) continue;
        EXPECT_NE(findMenuCommand(window, p.items), nullptr)
            << "the README's \"" << p.text.toStdString() << "\" leads to no command of " << programName.toStdString();
    }
}

} // namespace demotest
