// The start of the tests that drive Parleyer's main window: the shipped language files beside
// a program folder of its own, a game folder, scripted dialogs, and the window shown.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "parleyer/core/DialogFile.h"
#include "parleyer/forms/MainWindow.h"
#include "platform/Files.h"
#include "tests/parleyer/shipped_data.h"
#include "tests/support/Keys.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

namespace parleyer_test {

// Opens the cell editor of a view as the user does, by a double-click on the cell, and
// returns it (null when none opened).
inline QWidget* openCellEditorWidget(QAbstractItemView* view, const QModelIndex& index)
{
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    const QEvent::Type clicks[] = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                   QEvent::MouseButtonRelease};
    for (QEvent::Type type : clicks) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(view->viewport()->mapToGlobal(at)), Qt::LeftButton, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &event);
    }
    return view->indexWidget(index);
}

// The same, for a cell whose editor is a line edit.
inline QLineEdit* openCellEditor(QAbstractItemView* view, const QModelIndex& index)
{
    return qobject_cast<QLineEdit*>(openCellEditorWidget(view, index));
}

// A text of words `length` characters long, as a very long spoken line would be.
inline std::string longWords(std::size_t length)
{
    static const std::string words = "The keeper of the old road speaks of the ruins beyond the hills, ";
    std::string text;
    while (text.size() < length) text += words;
    text.resize(length);
    return text;
}

using testsupport::pressKey;
using testsupport::typeText;

struct MainWindowFixture : ::testing::Test {
    testsupport::TempDir programDir;
    testsupport::TempDir gameDir;
    std::filesystem::path previousProgramFolder = platform::programFolder();
    testsupport::ScriptedDialogs dialogs;
    std::unique_ptr<parleyer::TMainForm> form;

    // Copies the language files into the program folder and shows the window (FormShow).
    void showWindow(std::initializer_list<const char*> languages)
    {
        for (const char* name : languages) platform::copyFile(shippedData() / name, programDir / name);
        platform::setProgramFolder(programDir.path());
        form = std::make_unique<parleyer::TMainForm>();
        form->FormShow();
    }
    void TearDown() override
    {
        form.reset();
        platform::setProgramFolder(previousProgramFolder);
    }

    std::string cell(int row, parleyer::Column c) { return form->grid().row(row).cell(c); }

    // Reads the saved dialog file into `back`: it holds the grid's rows, every field as shown.
    void readBackAsShown(const std::filesystem::path& path, parleyer::DialogGrid& back)
    {
        parleyer::LoadDlgFile(back, path);
        ASSERT_EQ(back.rowCount(), form->grid().rowCount());
        for (int r = 1; r < back.rowCount(); ++r) EXPECT_EQ(back.row(r).cells, form->grid().row(r).cells) << r;
    }
};

} // namespace parleyer_test
