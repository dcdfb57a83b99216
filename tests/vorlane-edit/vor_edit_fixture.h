// A Vorlane Edit main window with scripted dialogs and a save file in a temporary folder.
#pragma once

#include <memory>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/vorlane-edit/save_builder.h"
#include "vorlane-edit/core/SaveImage.h"
#include "vorlane-edit/forms/SubEditors.h"
#include "vorlane-edit/forms/UpDown.h"
#include "vorlane-edit/forms/MainWindow.h"

namespace voredit_test {

class VorEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<frmVorEdit>();
        form->show();
        file = dir / "slot0001.tfaf";
    }
    void TearDown() override { form.reset(); }

    QString filePath() const { return QString::fromStdString(file.string()); }

    // Writes the save and opens it through File, Open, answering the name prompt.
    void open(const SaveBuilder& b, const QString& name)
    {
        b.save(file);
        onDisk = b.bytes;
        if (form->isChanged()) dialogs.answer(platform::MsgResult::No);  // discard the last case's edits
        dialogs.answerFile(filePath());
        dialogs.answerText(name);
        form->mnuitmOpenClick();
    }

    int shownNumber(QLineEdit* box) const { return box->text().toInt(); }
    std::vector<std::size_t> changes() const { return diff(onDisk, form->image()); }
    int at(std::size_t pos) const { return form->image().at(pos); }

    testsupport::TempDir dir;
    testsupport::ScriptedDialogs dialogs;
    std::unique_ptr<frmVorEdit> form;
    std::filesystem::path file;
    Bytes onDisk;
};

// Chooses the entry with this text the way a user does: open the list, move to the entry,
// press Enter. Choosing the entry already shown is a choice too.
inline void choose(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->showPopup();
    QAbstractItemView* view = box->view();
    view->setCurrentIndex(box->model()->index(index, box->modelColumn()));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
}

inline std::vector<std::size_t> places(std::initializer_list<std::size_t> list) { return list; }

} // namespace voredit_test
