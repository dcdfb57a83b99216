// The saved-slot lists of armor and weapons: "Save Armor"/"Save Weapon" put the atelier's
// current object into a chosen slot; "Edit your Armors"/"Edit your Weapons" reopen or delete a
// saved one. The twins differ only in folder, number range, atelier and texts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

// What a slot list needs of its atelier.
struct SlotAtelier {
    std::function<std::filesystem::path&()> currentFile;
    std::function<bool()> canSave;                 // a prototype was loaded without fault
    std::function<std::string()> internalNameText; // the "Internal :" list's text, as game text
    std::function<bool()> mayOpenAnother;          // asks before unsaved changes are lost
    std::function<void(const QString&)> setId;     // the "Id :" box
    std::function<void()> clearOpenDialogFlag;
    std::function<void()> load;
    std::function<void()> save;
};

struct SlotTexts {
    const char* folder;         // "Armors\"
    bool armor;                 // the range: armor or weapons
    const char* caption;
    const char* label;
    const char* actionButton;   // "Save Armor" / "Delete Armor"; the edit lists also have "Load"
    const char* question;       // overwrite or delete question
};

class SlotListForm : public QWidget {
    Q_OBJECT
public:
    SlotListForm(const SlotTexts& texts, bool editList, QWidget* parent = nullptr);

    void bindAtelier(SlotAtelier atelier) { atelier_ = std::move(atelier); }
    // Fills the list (every slot, or the used ones only for an edit list) and shows the form.
    void FillAndShow();
    std::filesystem::path folder() const;

    QLabel* Label1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;  // "Save ..." on a save list, "Load" on an edit list
    QPushButton* Button2 = nullptr;  // "Cancel" on a save list, "Delete ..." on an edit list
    QPushButton* Button3 = nullptr;  // "Cancel" on an edit list

public slots:
    void SaveClick();
    void LoadClick();
    void DeleteClick();
    void CancelClick();

private:
    SlotTexts texts_;
    bool editList_;
    SlotAtelier atelier_;
};
