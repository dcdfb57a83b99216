// The item manager ("Iem Manager"): every number of the items range, the used slots marked
// with their description and file; it saves the item atelier's item into a slot, loads a
// slot's prototype into the atelier or deletes it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <QWidget>

#include "atelier/objects/core/SlotLists.h"

class QListWidget;
class QPushButton;

class TFormPotionManager : public QWidget {
    Q_OBJECT
public:
    explicit TFormPotionManager(QWidget* parent = nullptr);
    ~TFormPotionManager() override;

    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;  // "Save"
    QPushButton* Button2 = nullptr;  // "Load"
    QPushButton* Button3 = nullptr;  // "Delete"
    QPushButton* Button4 = nullptr;  // "Exit"

    // Fills the list from the project's "Items\" folder and shows the manager.
    void FillList();

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

private:
    std::filesystem::path itemsFolder() const;
    // The file the selected row was built from; empty for a free slot or one whose file went away.
    // (Something else may have taken its place since the list was filled: Load wants a file.)
    std::filesystem::path rowFile(const atelier::SlotRow& row) const;
    void setSelectedRow(const atelier::SlotRow& row);
    // The row of a slot as the folder holds it now.
    atelier::SlotRow slotRow(std::int32_t slot) const;
};
