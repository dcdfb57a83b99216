// The item manager's list and its Save, Load, Delete and Exit buttons.
#include "atelier/objects/forms/ItemManagerForm.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "atelier/objects/core/ItemLists.h"
#include "atelier/objects/forms/ErrorText.h"
#include "atelier/objects/forms/ItemAtelierForm.h"
#include "atelier/objects/forms/SlotRowList.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/forms/Forms.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

// Lists the item slots of the project in a tool window that stays on top, and saves to, loads from
// or deletes the selected one. FillList reads the folder, fills the list and shows the window. The
// buttons work on the selected row: reading and writing go through Form18, while deleting is done
// here. After a save or a delete only that row is rewritten. A row can be older than the folder,
// so the handlers look at the files again before they act.
TFormPotionManager::TFormPotionManager(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setWindowTitle("Iem Manager");
    auto* layout = new QVBoxLayout(this);
    ListBox1 = new QListWidget(this);
    ListBox1->setMinimumWidth(420);
    layout->addWidget(ListBox1);
    auto* buttons = new QHBoxLayout();
    Button1 = new QPushButton("Save", this);
    Button2 = new QPushButton("Load", this);
    Button3 = new QPushButton("Delete", this);
    Button4 = new QPushButton("Exit", this);
    connect(Button1, &QPushButton::clicked, this, &TFormPotionManager::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormPotionManager::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormPotionManager::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFormPotionManager::Button4Click);
    for (QPushButton* b : {Button1, Button2, Button3, Button4}) buttons->addWidget(b);
    layout->addLayout(buttons);
    setFixedSize(480, 420);
}

TFormPotionManager::~TFormPotionManager() = default;

std::filesystem::path TFormPotionManager::itemsFolder() const
{
    // Worked out on every call, so it follows the current project path.
    return atelier::projectPath(atelier::ProtoRanges.items.folder);
}

// An empty result means there is nothing to work on, whether the slot is free or its file has gone
// since the list was filled.
std::filesystem::path TFormPotionManager::rowFile(const atelier::SlotRow& row) const
{
    // The name comes from the folder's listing: one name, whatever letters ("\\", ":") it holds.
    if (row.fileName.empty()) return {};
    std::filesystem::path file = atelier::slotFilePath(itemsFolder(), row.fileName);
    std::error_code ec;
    return std::filesystem::exists(file, ec) ? file : std::filesystem::path();
}

void TFormPotionManager::FillList()
{
    // If reading the folder fails, the list stays empty and this call does not show the window.
    ListBox1->clear();
    std::vector<atelier::SlotRow> rows;
    try {
        // The callback supplies the description for a file's row.
        rows = atelier::itemManagerRows(itemsFolder(), atelier::ProtoRanges.items.first, atelier::ProtoRanges.items.last,
                                        [](const std::filesystem::path& f) { return atelier::ReadProtoDescription(f); });
    } catch (const std::exception& e) {
        platform::showError(this, "Iem Manager", errorText(e));
        return;
    }
    showSlotRows(ListBox1, rows);
    // Half the window's own size is taken off the atelier's centre: with the centre at (800, 500)
    // and a 480 by 420 window, whose centre is (239, 209), the top left corner goes to (561, 291).
    if (parentWidget() == nullptr && Form18) {
        // Centred on the item atelier.
        move(Form18->geometry().center() - rect().center());
    }
    show();
    // Brings the window forward when it was already open behind another.
    raise();
}

void TFormPotionManager::setSelectedRow(const atelier::SlotRow& row)
{
    // Writes to the current item, so the selection must still be on the row the handler began
    // with.
    setSlotRow(ListBox1->currentItem(), row);
}

void TFormPotionManager::Button1Click()
{
    std::optional<atelier::SlotRow> row = selectedSlotRow(ListBox1);
    if (!row || !Form18) return;
    if (!Form18->checkCanSave(this)) return;  // refused before the overwrite question
    // Whether to ask comes from the folder as it is now, not from the row's text: a row may be
    // older than the files (another file of the slot, one put there meanwhile).
    if (atelier::slotHasFile(itemsFolder(), row->slot) &&
        platform::dialogs().message(this, "Confirm", "Overwrite item at this slot?", platform::MsgIcon::Warning,
                                    platform::MsgButtons::OkCancel) != platform::MsgResult::Ok)
        return;
    const std::string digits = atelier::slotDigits(row->slot);
    // The file name is built from the slot number alone, not taken from the row, so it can differ
    // from the name of a file already in the slot.
    const std::string name = atelier::foodFileName(digits);
    std::filesystem::path target = itemsFolder() / name;
    // On success the atelier has closed this window by now. Closing only hides it, so the row can
    // still be updated below.
    if (!Form18->SaveCurrentPotion(target, row->slot)) return;
    std::string description;
    // The save has already succeeded, so an unreadable description only leaves that part of the
    // row empty.
    try {
        description = atelier::ReadProtoDescription(target);
    } catch (const std::exception&) {
    }
    setSelectedRow({row->slot, atelier::usedSlotRow(digits, description, name), name});
}

void TFormPotionManager::Button2Click()
{
    std::optional<atelier::SlotRow> row = selectedSlotRow(ListBox1);
    if (!row || !Form18) return;
    std::filesystem::path file = rowFile(*row);
    std::error_code ec;
    // A folder could also exist under that name, hence the stricter test before loading.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return;
    // When the user keeps the unsaved changes, the manager stays open for another choice.
    if (!Form18->LoadPotion(file)) return;
    close();
}

void TFormPotionManager::Button3Click()
{
    std::optional<atelier::SlotRow> row = selectedSlotRow(ListBox1);
    if (!row) return;
    std::filesystem::path file = rowFile(*row);
    if (file.empty()) return;
    if (platform::dialogs().message(this, "Confirm",
                                    "Delete item at this slot?\n\rYou may need to reset containers and schematics references.",
                                    platform::MsgIcon::Warning, platform::MsgButtons::OkCancel) != platform::MsgResult::Ok)
        return;
    std::error_code ec;
    // remove also returns false, without an error code, when the file was already gone; both cases
    // are reported and the row is left as it is.
    if (!std::filesystem::remove(file, ec) || ec) {
        platform::showError(this, "Iem Manager",
                            QString("\"%1\" could not be deleted.").arg(platform::fileNameForDisplay(file.filename().string())));
        return;
    }
    // The slot as the folder holds it now: another file of the slot is listed in its place.
    setSelectedRow(slotRow(row->slot));
}

atelier::SlotRow TFormPotionManager::slotRow(std::int32_t slot) const
{
    try {
        // The same row builder as in FillList, with a range of one slot, so a refreshed row reads
        // like the others.
        std::vector<atelier::SlotRow> rows = atelier::itemManagerRows(
            itemsFolder(), slot, slot, [](const std::filesystem::path& f) { return atelier::ReadProtoDescription(f); });
        if (!rows.empty()) return rows.front();
    } catch (const std::exception&) {
    }
    // Reached when the folder cannot be read or gives no row. The empty file name makes rowFile
    // treat the slot as having no file.
    return {slot, atelier::freeSlotRow(atelier::slotDigits(slot)), {}};
}

void TFormPotionManager::Button4Click() { close(); }
