// Saved-slot lists: save into a slot, reopen or delete a saved object.
#include "atelier/objects/forms/SlotListForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "atelier/objects/core/SlotLists.h"
#include "atelier/objects/forms/ErrorText.h"
#include "atelier/objects/forms/SlotRowList.h"
#include "atelier/shell/core/State.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace {
// The line break of these messages: a line feed followed by a carriage return.
const char* const kBreak = "\n\r";
} // namespace

// One class serves both kinds of list, and editList picks the buttons and their wiring. Button1
// and Button2 therefore change meaning: Button2 is Cancel on a save list but the delete action on
// an edit list. The atelier callbacks are still empty here and come with bindAtelier.
SlotListForm::SlotListForm(const SlotTexts& texts, bool editList, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), texts_(texts), editList_(editList)
{
    setWindowTitle(texts.caption);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(texts.label, this);
    ListBox1 = new QListWidget(this);
    ListBox1->setMinimumSize(420, 320);
    layout->addWidget(Label1);
    layout->addWidget(ListBox1);
    auto* buttons = new QHBoxLayout();
    if (editList) {
        Button1 = new QPushButton("Load", this);
        Button2 = new QPushButton(texts.actionButton, this);
        Button3 = new QPushButton("Cancel", this);
        connect(Button1, &QPushButton::clicked, this, &SlotListForm::LoadClick);
        connect(Button2, &QPushButton::clicked, this, &SlotListForm::DeleteClick);
        connect(Button3, &QPushButton::clicked, this, &SlotListForm::CancelClick);
        // A double click runs the same handler as Load. Qt drops the item argument, and LoadClick
        // reads the selection itself.
        connect(ListBox1, &QListWidget::itemDoubleClicked, this, &SlotListForm::LoadClick);
    } else {
        Button1 = new QPushButton(texts.actionButton, this);
        Button2 = new QPushButton("Cancel", this);
        connect(Button1, &QPushButton::clicked, this, &SlotListForm::SaveClick);
        connect(Button2, &QPushButton::clicked, this, &SlotListForm::CancelClick);
    }
    // Button3 stays null on a save list, hence the test.
    for (QPushButton* b : {Button1, Button2, Button3})
        if (b) buttons->addWidget(b);
    layout->addLayout(buttons);
}

std::filesystem::path SlotListForm::folder() const
{
    return atelier::projectPath(texts_.folder);
}

// Picks the number range by the armor flag and rebuilds the rows from the folder. A failed read
// shows the error and then an empty list, so the form still opens. DeleteClick calls this too, to
// refresh a list already on screen.
void SlotListForm::FillAndShow()
{
    const atelier::ProtoRange& range = texts_.armor ? atelier::ProtoRanges.armor : atelier::ProtoRanges.weapons;
    std::vector<atelier::SlotRow> rows;
    try {
        rows = atelier::slotListRows(folder(), range.first, range.last, editList_);
    } catch (const std::exception& e) {
        platform::showError(this, texts_.caption, errorText(e));
    }
    showSlotRows(ListBox1, rows);
    // show() changes nothing on a form that is already visible, so raise() is what brings it to
    // the front then.
    show();
    raise();
}

// Puts the atelier's file into the chosen slot, then lets the atelier save over it. The order
// matters: save() takes no arguments, so the new path and number must already be in the atelier
// when it runs.
void SlotListForm::SaveClick()
{
    std::optional<atelier::SlotRow> row = selectedSlotRow(ListBox1);
    if (!row) {
        platform::showInfo(this, "Saving File", "Please select a slot from the list.");
        return;
    }
    // currentFile is an empty function until bindAtelier has run, and calling it then would throw.
    // The other callbacks used here are called without a test, so an atelier that binds
    // currentFile must bind them as well.
    if (!atelier_.currentFile) return;
    const std::int32_t slot = row->slot;
    // Nothing is copied unless the atelier holds a prototype it can write, and the new name can
    // be made from its internal name; both are checked before the overwrite question.
    if (!atelier_.canSave()) {
        platform::showWarning(this, "Saving", "No prototype has been loaded without fault, so nothing was saved.");
        return;
    }
    // Receives the reason when no name can be made. It is placed in the middle of the warning's
    // sentence, so it has to read as a clause.
    std::string why;
    std::optional<std::string> name = atelier::slotFileName(slot, atelier_.internalNameText(), &why);
    if (!name) {
        platform::showWarning(this, "Saving",
                              "The file name of the slot is made from the internal name, and " +
                                  QString::fromStdString(why) +
                                  ".\nPlease choose another internal name from the list. Nothing was saved.");
        return;
    }
    QString question = QString(texts_.question) + kBreak + "Are you sure you want to save?" + kBreak;
    if (platform::dialogs().message(this, "Information", question, platform::MsgIcon::Information,
                                    platform::MsgButtons::OkCancel) != platform::MsgResult::Ok)
        return;
    try {
        // currentFile() returns a reference, so the assignment changes the atelier's own path. If
        // moveIntoSlot throws, the assignment is skipped and the atelier keeps its former path.
        atelier_.currentFile() = atelier::moveIntoSlot(folder(), slot, atelier_.currentFile(), *name);
    } catch (const std::exception& e) {
        platform::showError(this, "Saving", errorText(e));
        return;
    }
    // The proto number the atelier's Save writes: set once the slot holds the copy, so a refused
    // or failed copy leaves "Id :" as it was (and a later "Raw Save" writes the number it showed).
    atelier_.setId(QString::number(slot));
    // The list stays on top of other windows, so it is hidden before save() can show anything of
    // its own.
    hide();
    atelier_.save();
    close();
}

// Checks that the row's file exists before asking about unsaved changes, so that question comes up
// only when there is something to open. Until it is answered, the atelier's path and flag are
// untouched.
void SlotListForm::LoadClick()
{
    std::optional<atelier::SlotRow> row = selectedSlotRow(ListBox1);
    if (!row) {
        platform::showInfo(this, "Opening File", "Please select a slot from the drop-down list.");
        return;
    }
    if (row->fileName.empty() || !atelier_.currentFile) return;
    std::filesystem::path file = atelier::slotFilePath(folder(), row->fileName);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;
    // This callback is optional: if none is bound, loading goes ahead without a question.
    if (atelier_.mayOpenAnother && !atelier_.mayOpenAnother()) return;
    // load() takes no path, so the choice is handed over through the atelier's own current file
    // before the call.
    atelier_.currentFile() = file;
    atelier_.clearOpenDialogFlag();
    // Closed before loading, so this on-top window does not cover the atelier or its messages.
    close();
    atelier_.load();
}

// Asks first, then removes the file if the row has one and it is a regular file. The atelier's
// current file is not changed here, even if it is the one deleted.
void SlotListForm::DeleteClick()
{
    std::optional<atelier::SlotRow> row = selectedSlotRow(ListBox1);
    if (!row) {
        platform::showInfo(this, "Deleting File", "Please select a slot from the list.");
        return;
    }
    QString question =
        QString(texts_.question) + kBreak + "You may need to reset containers and schematics references.";
    if (platform::dialogs().message(this, "Deleting File", question, platform::MsgIcon::Warning,
                                    platform::MsgButtons::YesNo) != platform::MsgResult::Yes)
        return;
    if (!row->fileName.empty()) {
        std::filesystem::path file = atelier::slotFilePath(folder(), row->fileName);
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
    }
    // Reads the folder again instead of dropping the row, so the list shows what is there now,
    // whether or not a file was removed.
    FillAndShow();
}

// Leaves both the atelier and the slot files as they are.
void SlotListForm::CancelClick()
{
    close();
}
