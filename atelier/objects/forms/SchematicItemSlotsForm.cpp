// The schematic item slot list form.
#include "atelier/objects/forms/SchematicItemSlotsForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "atelier/objects/core/Schematics.h"
#include "atelier/objects/forms/ErrorText.h"
#include "atelier/objects/forms/SchematicAtelierForm.h"
#include "atelier/objects/forms/SlotRowList.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/forms/Forms.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace {

// Shared by the window title and the error boxes, so a failure appears under the same heading as
// the list.
const char* const kCaption = "File Manager";

// Box texts go through this before the number parsing below, which works on byte strings and not
// on QString.
std::string cp(const QString& s) { return platform::toCp1252(s); }

// Worked out again at each call, so listing, saving and deleting all ask projectPath for the
// folder at that moment.
std::filesystem::path schematicsFolder() { return atelier::projectPath("Schematics\\"); }

} // namespace

// Builds the widgets and ties each button to its handler. The list stays empty until FillList
// runs, so an owner has to call that before the rows mean anything. The widgets are children of
// this form, and Qt deletes them with it.
TForm19::TForm19(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName("Form19");
    setWindowTitle(kCaption);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel("Edit your shematics :", this));
    ListBox1 = new QListWidget(this);
    outer->addWidget(ListBox1);
    auto* buttons = new QHBoxLayout();
    Button1 = new QPushButton("Save", this);
    Button2 = new QPushButton("Load", this);
    Button3 = new QPushButton("Delete", this);
    Button4 = new QPushButton("Exit", this);
    for (QPushButton* b : {Button1, Button2, Button3, Button4}) buttons->addWidget(b);
    outer->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &TForm19::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm19::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm19::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm19::Button4Click);
    setFixedSize(520, 420);
}

TForm19::~TForm19() = default;

// Reads the whole range before touching the list. The assignment to rows happens only when
// SchematicSlotRows returns, so after an exception the list is given no rows instead of part of
// them.
void TForm19::FillList()
{
    std::vector<atelier::SlotRow> rows;
    try {
        rows = atelier::SchematicSlotRows(schematicsFolder(), atelier::ProtoRanges.schematics.first,
                                          atelier::ProtoRanges.schematics.last);
    } catch (const std::exception& e) {
        platform::showError(this, kCaption, errorText(e));
    }
    showSlotRows(ListBox1, rows);
    // Centres the form over the atelier by taking half its own size off the atelier's middle. At
    // 520 by 420, rect().center() is (259, 209), so an atelier centred at (800, 500) puts the
    // corner at (541, 291).
    if (Form17) move(Form17->frameGeometry().center() - rect().center());
}

// Returns the row by value, so a handler may go on using its slot and file name while it rewrites
// the list item. Callers just return on an empty result, as the user has already been told.
std::optional<atelier::SlotRow> TForm19::selectedRow()
{
    std::optional<atelier::SlotRow> row = selectedSlotRow(ListBox1);
    if (!row) platform::showInfo(this, "Select a slot", "Please Select a slot from the list.");
    return row;
}

// Settles everything that can stop the save first: the selection, the overwrite answer, the two
// descriptions and the validity test. Only then is the disk touched, and the shared record changes
// last.
void TForm19::Button1Click()
{
    std::optional<atelier::SlotRow> row = selectedRow();
    if (!row || !Form17) return;
    // Whether to ask comes from the folder as it is now, not from the row's text.
    if (!atelier::SchematicSlotFile(schematicsFolder(), row->slot).empty() &&
        platform::dialogs().message(this, "Overwrite", "Overwrite schematic at this slot?",
                                    platform::MsgIcon::Information,
                                    platform::MsgButtons::YesNo) != platform::MsgResult::Yes)
        return;
    // The description rows are reduced to their number text here. An empty result means there is
    // no number to store, and is refused below before atoll could turn it into 0.
    std::string name = atelier::RowNumberText(cp(Form17->ComboBox14->currentText()));
    std::string unknown = atelier::RowNumberText(cp(Form17->ComboBox15->currentText()));
    if (name.empty() || unknown.empty()) {
        platform::showInfo(this, "Empty Text Field", "Please choose the name and the unknown description of the item.");
        return;
    }
    // Works on a copy, so a refused or failed save leaves the shared record as it was. Fields not
    // set below are carried over from the record being edited.
    atelier::SchematicRecord r = SchematicEditRecord;
    const std::int32_t n = row->slot;
    // The slot number is also the prototype number, and the same n names the file below, so the
    // two agree.
    r.protoNumber = static_cast<std::uint32_t>(n);
    r.unknownDesc = static_cast<std::uint32_t>(std::atoll(unknown.c_str()));
    r.nameDesc = static_cast<std::uint32_t>(std::atoll(name.c_str()));
    // atoll gives 0 for text without a leading number, so an empty worth box is stored as 0. The
    // weight is read the same way.
    r.worth = static_cast<std::uint32_t>(std::atoll(cp(Form17->Edit3->text()).c_str()));
    r.weight = static_cast<std::uint32_t>(std::atoll(cp(Form17->Edit4->text()).c_str()));
    // Only the first four characters of the formula row are read as its slot, so a row starting
    // with "0012" gives 12 whatever title follows.
    r.formulaSlot = static_cast<std::uint32_t>(std::atoll(cp(Form17->ComboBox1->currentText().left(4)).c_str()));
    // Tested before the folder is created, so a refused record leaves nothing on disk.
    if (!atelier::IsValidSchematic(r)) {
        platform::showWarning(this, "Invalid Schematic", "The Schematic doesn't appear to be valid!");
        return;
    }
    try {
        platform::ensureFolder(schematicsFolder());
        atelier::WriteSchematicProto(r, atelier::projectPath(atelier::kSchematicTemplate),
                                     platform::join(schematicsFolder(), atelier::SchematicFileName(n)));
        // Reached only once the write has returned. The atelier then edits what the file holds,
        // and markItemSaved takes the boxes as the new baseline for its unsaved changes check.
        SchematicEditRecord = r;
        Form17->markItemSaved();
        setSlotRow(ListBox1->currentItem(), atelier::SchematicSlotRow(schematicsFolder(), n));
    } catch (const std::exception& e) {
        platform::showError(this, kCaption, errorText(e));
        return;
    }
    platform::showInfo(this, "Save Successful", "Schematic Item has been saved successfully.");
}

// Loads by the row's file name and not by its slot number, so the file listed is the one opened. A
// free row has no file name and does nothing. A file that is gone or unreadable arrives here as an
// exception and is shown.
void TForm19::Button2Click()
{
    std::optional<atelier::SlotRow> row = selectedRow();
    if (!row || row->fileName.empty()) return;
    try {
        LoadSchematicFile(row->fileName);
    } catch (const std::exception& e) {
        platform::showError(this, kCaption, errorText(e));
    }
}

void TForm19::Button3Click()
{
    std::optional<atelier::SlotRow> row = selectedRow();
    if (!row || row->fileName.empty()) return;
    std::filesystem::path file = atelier::slotFilePath(schematicsFolder(), row->fileName);
    std::error_code ec;
    // With the error code overload a missing file, a folder or a failed query gives false without
    // throwing, so the handler ends before asking about a file that is not there.
    if (!std::filesystem::is_regular_file(file, ec)) return;
    if (platform::dialogs().message(this, "Deleting File",
                                    "Are you sure you want to delete the schematic in this slot?\n\r"
                                    "You may need to reset containers to avoid any issue.",
                                    platform::MsgIcon::Warning,
                                    platform::MsgButtons::YesNo) != platform::MsgResult::Yes)
        return;
    // remove returns false without an error when the file is already gone, and sets ec when it
    // fails. Both are reported, and the row is left as it stands.
    if (!std::filesystem::remove(file, ec) || ec) {
        platform::showError(this, kCaption,
                            QString("\"%1\" could not be deleted.").arg(platform::fileNameForDisplay(row->fileName)));
        return;
    }
    // The slot as the folder holds it now: another file of the slot is listed in its place.
    try {
        setSlotRow(ListBox1->currentItem(), atelier::SchematicSlotRow(schematicsFolder(), row->slot));
    } catch (const std::exception&) {
        // If the folder can't be read after the deletion, the row is shown as free. Its empty file
        // name makes Load and Delete pass over it.
        setSlotRow(ListBox1->currentItem(), {row->slot, atelier::SchematicSlotFreeRow(row->slot), {}});
    }
}

void TForm19::Button4Click()
{
    close();
}
