// The item manager's list and its Save, Load, Delete and Exit buttons.
#include "atelier/objects/forms/ItemManagerForm.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "atelier/objects/core/ItemLists.h"
#include "atelier/objects/forms/ItemAtelierForm.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/forms/Forms.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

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
    return atelier::projectPath(atelier::ProtoRanges.items.folder);
}

std::filesystem::path TFormPotionManager::slotFile(const std::string& digits) const
{
    std::filesystem::path folder = itemsFolder();
    std::string found = atelier::FindLastFileName(folder / (digits + " - *.pro"));
    if (found.empty() || !platform::isPlainName(found)) return {};
    return folder / found;
}

void TFormPotionManager::FillList()
{
    ListBox1->clear();
    std::vector<std::string> rows;
    try {
        rows = atelier::itemManagerRows(itemsFolder(), atelier::ProtoRanges.items.first, atelier::ProtoRanges.items.last,
                                        [](const std::filesystem::path& f) { return atelier::ReadProtoDescription(f); });
    } catch (const std::exception& e) {
        platform::showError(this, "Iem Manager", platform::fromCp1252(e.what()));
        return;
    }
    QStringList list;
    list.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& r : rows) list << platform::fromCp1252(r);
    ListBox1->addItems(list);
    if (parentWidget() == nullptr && Form18) {
        // Centred on the item atelier.
        move(Form18->geometry().center() - rect().center());
    }
    show();
    raise();
}

bool TFormPotionManager::selectedSlot(std::string& row, std::string& digits) const
{
    QListWidgetItem* item = ListBox1->currentItem();
    if (!item || !item->isSelected()) return false;
    row = platform::toCp1252(item->text());
    if (row.size() < 6) return false;
    digits = row.substr(0, 6);
    return true;
}

void TFormPotionManager::setSelectedRow(const std::string& row)
{
    if (QListWidgetItem* item = ListBox1->currentItem()) item->setText(platform::fromCp1252(row));
}

void TFormPotionManager::Button1Click()
{
    std::string row, digits;
    if (!selectedSlot(row, digits) || !Form18) return;
    if (!Form18->checkCanSave(this)) return;  // refused before the overwrite question
    if (atelier::isUsedSlotRow(row) &&
        platform::dialogs().message(this, "Confirm", "Overwrite item at this slot?", platform::MsgIcon::Warning,
                                    platform::MsgButtons::OkCancel) != platform::MsgResult::Ok)
        return;
    std::filesystem::path target = itemsFolder() / atelier::foodFileName(digits);
    if (!Form18->SaveCurrentPotion(target, row)) return;
    std::string description;
    try {
        description = atelier::ReadProtoDescription(target);
    } catch (const std::exception&) {
    }
    setSelectedRow(atelier::usedSlotRow(digits, description, atelier::foodFileName(digits)));
}

void TFormPotionManager::Button2Click()
{
    std::string row, digits;
    if (!selectedSlot(row, digits) || !Form18) return;
    std::filesystem::path file = slotFile(digits);
    if (file.empty()) return;
    Form18->LoadPotion(file);
    close();
}

void TFormPotionManager::Button3Click()
{
    std::string row, digits;
    if (!selectedSlot(row, digits)) return;
    std::filesystem::path file = slotFile(digits);
    if (file.empty()) return;
    if (platform::dialogs().message(this, "Confirm",
                                    "Delete item at this slot?\n\rYou may need to reset containers and schematics references.",
                                    platform::MsgIcon::Warning, platform::MsgButtons::OkCancel) != platform::MsgResult::Ok)
        return;
    std::error_code ec;
    if (!std::filesystem::remove(file, ec) || ec) {
        platform::showError(this, "Iem Manager",
                            QString("\"%1\" could not be deleted.").arg(platform::fromCp1252(file.filename().string())));
        return;
    }
    setSelectedRow(digits + "- [NEW] ");
}

void TFormPotionManager::Button4Click() { close(); }
