// The list boxes of the slot lists (armor, weapons, items, schematics): each row shows its text
// and keeps its slot number and file name as data beside it, so that Load, Save and Delete act
// on what the row was built from and never on a name read back out of the shown text.
#pragma once

#include <optional>
#include <vector>

#include "atelier/objects/core/SlotLists.h"

class QListWidget;
class QListWidgetItem;

// Replaces the rows of the list.
void showSlotRows(QListWidget* list, const std::vector<atelier::SlotRow>& rows);
// Gives a row new text and data (after a save or a delete).
void setSlotRow(QListWidgetItem* item, const atelier::SlotRow& row);
// The selected row as it was built; nothing without a selection.
std::optional<atelier::SlotRow> selectedSlotRow(const QListWidget* list);
