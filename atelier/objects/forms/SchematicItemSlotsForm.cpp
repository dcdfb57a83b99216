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
#include "atelier/objects/forms/SchematicAtelierForm.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/forms/Forms.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace {

const char* const kCaption = "File Manager";
constexpr int kUsedRowLength = 17;

QString qt(const std::string& s) { return platform::fromCp1252(s); }
std::string cp(const QString& s) { return platform::toCp1252(s); }

std::filesystem::path schematicsFolder() { return atelier::projectPath("Schematics\\"); }

std::int32_t slotOfRow(const QString& row) { return std::atoi(cp(row.left(5)).c_str()); }

} // namespace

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

void TForm19::FillList()
{
    ListBox1->clear();
    QStringList rows;
    try {
        for (const auto& r : atelier::SchematicSlotRows(schematicsFolder(), atelier::ProtoRanges.schematics.first,
                                                        atelier::ProtoRanges.schematics.last))
            rows << qt(r);
    } catch (const std::exception& e) {
        platform::showError(this, kCaption, qt(e.what()));
    }
    ListBox1->addItems(rows);
    if (Form17) move(Form17->frameGeometry().center() - rect().center());
}

bool TForm19::selectedRow(QString& row)
{
    QListWidgetItem* item = ListBox1->currentItem();
    if (!item || !item->isSelected()) {
        platform::showInfo(this, "Select a slot", "Please Select a slot from the list.");
        return false;
    }
    row = item->text();
    return true;
}

void TForm19::Button1Click()
{
    QString row;
    if (!selectedRow(row) || !Form17) return;
    if (row.size() >= kUsedRowLength &&
        platform::dialogs().message(this, "Overwrite", "Overwrite schematic at this slot?",
                                    platform::MsgIcon::Information,
                                    platform::MsgButtons::YesNo) != platform::MsgResult::Yes)
        return;
    std::string name = atelier::RowNumberText(cp(Form17->ComboBox14->currentText()));
    std::string unknown = atelier::RowNumberText(cp(Form17->ComboBox15->currentText()));
    if (name.empty() || unknown.empty()) {
        platform::showInfo(this, "Empty Text Field", "Please choose the name and the unknown description of the item.");
        return;
    }
    atelier::SchematicRecord r = SchematicEditRecord;
    const std::int32_t n = slotOfRow(row);
    r.protoNumber = static_cast<std::uint32_t>(n);
    r.unknownDesc = static_cast<std::uint32_t>(std::atoll(unknown.c_str()));
    r.nameDesc = static_cast<std::uint32_t>(std::atoll(name.c_str()));
    r.worth = static_cast<std::uint32_t>(std::atoll(cp(Form17->Edit3->text()).c_str()));
    r.weight = static_cast<std::uint32_t>(std::atoll(cp(Form17->Edit4->text()).c_str()));
    r.formulaSlot = static_cast<std::uint32_t>(std::atoll(cp(Form17->ComboBox1->currentText().left(4)).c_str()));
    if (!atelier::IsValidSchematic(r)) {
        platform::showWarning(this, "Invalid Schematic", "The Schematic doesn't appear to be valid!");
        return;
    }
    try {
        platform::ensureFolder(schematicsFolder());
        atelier::WriteSchematicProto(r, atelier::projectPath(atelier::kSchematicTemplate),
                                     platform::join(schematicsFolder(), atelier::SchematicFileName(n)));
        SchematicEditRecord = r;
        ListBox1->currentItem()->setText(qt(atelier::SchematicSlotRow(schematicsFolder(), n)));
    } catch (const std::exception& e) {
        platform::showError(this, kCaption, qt(e.what()));
        return;
    }
    platform::showInfo(this, "Save Successful", "Schematic Item has been saved successfully.");
}

void TForm19::Button2Click()
{
    QString row;
    if (!selectedRow(row)) return;
    try {
        LoadSchematicSlot(slotOfRow(row));
    } catch (const std::exception& e) {
        platform::showError(this, kCaption, qt(e.what()));
    }
}

void TForm19::Button3Click()
{
    QString row;
    if (!selectedRow(row)) return;
    const std::int32_t n = slotOfRow(row);
    std::string file = atelier::FindLastFileName(platform::join(schematicsFolder(), atelier::SchematicMask(n)));
    if (file.empty()) return;
    if (platform::dialogs().message(this, "Deleting File",
                                    "Are you sure you want to delete the schematic in this slot?\n\r"
                                    "You may need to reset containers to avoid any issue.",
                                    platform::MsgIcon::Warning,
                                    platform::MsgButtons::YesNo) != platform::MsgResult::Yes)
        return;
    std::error_code ec;
    std::filesystem::remove(platform::join(schematicsFolder(), file), ec);
    ListBox1->currentItem()->setText(row.left(5) + "- [NEW]  ");
}

void TForm19::Button4Click()
{
    close();
}
