// Slot rows with their slot number and file name kept as item data.
#include "atelier/objects/forms/SlotRowList.h"

#include <QByteArray>
#include <QListWidget>


namespace {

constexpr int kSlotRole = Qt::UserRole;
constexpr int kFileRole = Qt::UserRole + 1;

} // namespace

void setSlotRow(QListWidgetItem* item, const atelier::SlotRow& row)
{
    if (!item) return;
    item->setText(QString::fromStdString(row.text));
    item->setData(kSlotRole, row.slot);
    // The name's own bytes, so the file found is exactly the one listed.
    item->setData(kFileRole, QByteArray::fromStdString(row.fileName));
}

void showSlotRows(QListWidget* list, const std::vector<atelier::SlotRow>& rows)
{
    list->clear();
    for (const atelier::SlotRow& row : rows) {
        auto* item = new QListWidgetItem();
        setSlotRow(item, row);
        list->addItem(item);
    }
}

std::optional<atelier::SlotRow> selectedSlotRow(const QListWidget* list)
{
    QListWidgetItem* item = list->currentItem();
    if (!item || !item->isSelected()) return std::nullopt;
    atelier::SlotRow row;
    row.slot = item->data(kSlotRole).toInt();
    row.text = item->text().toStdString();
    row.fileName = item->data(kFileRole).toByteArray().toStdString();
    return row;
}
