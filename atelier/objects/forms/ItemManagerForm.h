// The item manager ("Iem Manager"): every number of the items range, the used slots marked
// with their description and file; it saves the item atelier's item into a slot, loads a
// slot's prototype into the atelier or deletes it.
#pragma once

#include <filesystem>
#include <string>

#include <QWidget>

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
    // The selected row and its slot's six digits; false without a selection.
    bool selectedSlot(std::string& row, std::string& digits) const;
    std::filesystem::path itemsFolder() const;
    // The slot's last file matching "dddddd - *.pro"; empty when none.
    std::filesystem::path slotFile(const std::string& digits) const;
    void setSelectedRow(const std::string& row);
};
