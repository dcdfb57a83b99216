// The background editor ("Backgound Atelier"): one background slot of "Conf\backgrnd.mes" with
// its title and description in "Conf\gameback.mes", its races, gold, items and effect.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <QMainWindow>

#include "atelier/objects/core/Backgrounds.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class DragListBox;
class TFormBackgrounds;

// The background last saved, shared by the editor and the slot list; LoadFromID and SaveToID
// move a slot between the message files and the editor's controls.
struct BackgroundStruct {
    std::string Description;             // title, CR LF CR LF, description
    std::string Effect;                  // effect number
    std::array<std::string, 6> MesLines; // texts of the entries S..S+4 (the sixth unused)
    std::int32_t SlotID = 0;
    std::int32_t DescID = 0;

    // Shows slot id in the editor; throws platform::IoError when "Conf\gameback.mes" is missing.
    void LoadFromID(std::int32_t id);
    // Writes the editor into slot id; throws platform::IoError when a message file is missing and
    // platform::UnrepresentableText, with nothing written, for a title or description the game's
    // code page cannot hold.
    atelier::BackgroundSaveResult SaveToID(std::int32_t id);
};
extern BackgroundStruct Background;

class TFormBackgrounds : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormBackgrounds(QWidget* parent = nullptr);
    ~TFormBackgrounds() override;

    QGroupBox* GroupBox1 = nullptr;  // "  Details  "
    QLineEdit* Edit1 = nullptr;      // title
    QPlainTextEdit* Memo1 = nullptr; // description
    QGroupBox* GroupBox2 = nullptr;  // "  Usable By "
    std::array<QCheckBox*, atelier::kRaceBoxCount> RaceBoxes{};  // table order, "Everyone" last
    QGroupBox* GroupBox3 = nullptr;  // "  Inventory  "
    QLineEdit* Edit2 = nullptr;      // "Starting Gold :"
    QComboBox* ComboBox1 = nullptr;  // items, "<Select item>"
    QPushButton* Button1 = nullptr;  // "Add"
    QPushButton* Button2 = nullptr;  // "Remove Selected"
    QPushButton* Button3 = nullptr;  // "Clear All"
    DragListBox* ListBox1 = nullptr; // starting inventory
    QGroupBox* GroupBox4 = nullptr;  // "  Bonus  "
    QComboBox* ComboBox2 = nullptr;  // "Effect ID :"
    QAction* EditBackgrounds1 = nullptr;  // "Edit Backgrounds ..."
    QAction* Quit1 = nullptr;

    // Names the parts of the loaded slot shown read-only (wrapped, so it is read whole).
    QLabel* ReadOnlyLabel = nullptr;

    QCheckBox* checkBox(const char* caption) const;
    // The slot as it was loaded: its effect is saved unless the user picks another row of
    // "Effect ID :", and the parts it cannot write back as they stand are saved from here.
    atelier::BackgroundSlot Loaded;
    bool SlotLoaded = false;
    bool EffectPicked = false;  // a row of "Effect ID :" was chosen by the user since the load
    // Marks the parts of Loaded the editor cannot write back read-only, with the reasons shown.
    void showReadOnlyParts();

public slots:
    void FormActivate();
    void CheckBoxEveryoneClick(bool checked);
    void CheckBoxRaceClick();
    void ComboBox2Change();
    void ComboBox2Activated();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Edit2Change();
    void ListBox1DragDrop(int from, int to);
    void EditBackgrounds1Click();
    void Quit1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool firstActivation_ = true;
};
