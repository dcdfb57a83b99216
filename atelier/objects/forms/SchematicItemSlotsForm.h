// The schematic item slot list ("File Manager"): one row per number of the schematic range;
// saves the atelier's schematic item into a slot, loads or deletes a slot's prototype.
#pragma once

#include <cstdint>
#include <optional>

#include <QWidget>

#include "atelier/objects/core/SlotLists.h"

class QListWidget;
class QPushButton;

class TForm19 : public QWidget {
    Q_OBJECT
public:
    explicit TForm19(QWidget* parent = nullptr);
    ~TForm19() override;

    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;  // "Save"
    QPushButton* Button2 = nullptr;  // "Load"
    QPushButton* Button3 = nullptr;  // "Delete"
    QPushButton* Button4 = nullptr;  // "Exit"

    // Rebuilds the rows of the schematic range.
    void FillList();

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

private:
    // The selected row; without one, says so and gives nothing.
    std::optional<atelier::SlotRow> selectedRow();
};
