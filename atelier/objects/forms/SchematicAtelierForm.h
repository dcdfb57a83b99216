// The schematic atelier ("Schematic Atelier"): the formula of a slot of "Conf\schematic.mes"
// with its title and description, and the schematic item prototype that teaches it.
#pragma once

#include <array>
#include <cstdint>

#include <QMainWindow>
#include <QStringList>

#include "atelier/objects/core/Schematics.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStringListModel;

// The schematic being edited (read from the template or a slot, written by the slot list).
extern atelier::SchematicRecord SchematicEditRecord;

class TForm17 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm17(QWidget* parent = nullptr);
    ~TForm17() override;

    // "   SCHEMATIC   "
    QComboBox* ComboBox1 = nullptr;       // "Formula Slot :"
    QCheckBox* CheckBox1 = nullptr;       // "Show/Edit Game Formulas"
    QPushButton* Button1 = nullptr;       // "Save Formula"
    QLineEdit* Edit1 = nullptr;           // title
    QPlainTextEdit* Memo1 = nullptr;      // description
    QCheckBox* CheckBox2 = nullptr;       // "Sized Item (First field will be for Medium) "
    // "   FORMULA  ": source 1, its small and large sizes, source 2 and sizes, result and sizes.
    std::array<QComboBox*, 9> ItemBoxes{};
    QLineEdit* Edit2 = nullptr;           // amount
    // "   ART  "
    QComboBox* ComboBox11 = nullptr;      // "Schematic Art :"
    QLabel* Image1 = nullptr;
    // "   INVENTORY ITEM   "
    QComboBox* ComboBox12 = nullptr;      // "Internal :"
    QComboBox* ComboBox13 = nullptr;      // "Effect :"
    QComboBox* ComboBox14 = nullptr;      // "Name :"
    QComboBox* ComboBox15 = nullptr;      // "Unknown :"
    QLineEdit* Edit3 = nullptr;           // "Worth :"
    QLineEdit* Edit4 = nullptr;           // "Weight :"
    QLineEdit* Edit5 = nullptr;           // "MagTech :"
    QAction* EditSchematics1 = nullptr;   // "Edit Schematics ..."
    QAction* Quit1 = nullptr;
    // The formula as it was shown: a title or description it marks read-only is saved from here.
    atelier::FormulaView ShownFormula;

    void LoadFormulaSlots();
    void FillDescriptions();
    void CopyComboBoxNames();
    void FillInterfaceInfos();

    // Whether the formula's boxes or the schematic item's differ from what was last shown from the
    // files or saved. Before a close or another load (of a formula only: `formulaOnly`), asks
    // whether to go on; true when nothing is lost or the user says Yes.
    bool hasUnsavedChanges() const;
    bool mayDropChanges(bool formulaOnly, const QString& question);
    // The schematic item was written: its boxes are what its file holds.
    void markItemSaved();

public slots:
    void FormActivate();
    void ComboBox1Change(int row);
    void CheckBox1Click();
    void CheckBox2Click();
    void Button1Click();
    void ComboBox11Change(int row);
    void Edit2Change();
    void Edit3Change();
    void Edit4Change();
    void Edit5Change();
    void EditSchematics1Click();
    void Quit1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPicture(const std::string& name);
    void showFormula();
    QStringList formulaState() const;
    QStringList itemState() const;
    QStringList savedFormula_;
    QStringList savedItem_;
    int shownSlotRow_ = -1;
    QString shownSlotText_;
    bool firstActivation_ = true;
    bool placed_ = false;
    QStringListModel* itemModel_ = nullptr;
    QStringListModel* descriptionModel_ = nullptr;
};

// Loads the schematic item of slot n into the atelier and closes the slot list; nothing when
// the slot has no file.
void LoadSchematicSlot(std::int32_t n);
// Loads the schematic item file of the "Schematics\" folder. A file that is not a schematic is
// refused with "The Schematic doesn't appear to be valid!"; throws platform::FormatError when it
// is gone, is a folder, or cannot be read or is too short. A refused file changes nothing: the
// record, the caption and the boxes keep what they showed.
void LoadSchematicFile(const std::string& fileName);
