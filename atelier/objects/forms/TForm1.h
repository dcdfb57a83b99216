// The armor atelier ("Armor Atelier"): edits one armor prototype image, loaded from a template,
// a game prototype or a project file, and saves it back into the file it came from.
#pragma once

#include <filesystem>
#include <vector>

#include <QMainWindow>

#include "atelier/objects/core/ArmorImage.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStringListModel;

struct SlotAtelier;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // How the saved-slot lists reach this atelier.
    SlotAtelier slotAtelier();

    // The prototype Load reads and Save writes; empty until something was loaded.
    std::filesystem::path CurrentArmorFile;
    atelier::ArmorRecordImage ArmorRecordImage;
    // When set, Load first asks for a file ("Raw Open ... (*.pro)").
    bool OpenDialogFlag = false;
    // Whether the image holds a prototype read without fault; Save is refused otherwise.
    bool ArmorLoaded = false;

    // "Id :" and "Type :" (read only).
    QLineEdit* EditId = nullptr;
    QLineEdit* EditType = nullptr;
    // The numeric boxes, in the order of atelier::kArmorFields.
    std::vector<QLineEdit*> NumericEdits;
    // "Internal :", "Name :", "Unidentified :", "Effect :" and the art list of the "  Art  " group.
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QComboBox* ComboBox4 = nullptr;
    QComboBox* ComboBox5 = nullptr;
    // The flag boxes, in the order of atelier::kArmorFlags, and "Unlock".
    std::vector<QCheckBox*> FlagBoxes;
    QCheckBox* CheckBoxUnlock = nullptr;
    // "Resistances", "Spells", "Scripts", "Effects" and "Load" beside the name lists.
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    // Previews: inventory art (upper) and ground art (lower).
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    // Menu "Armors".
    std::vector<QAction*> TemplateActions;  // in the order of atelier::kArmorTemplates
    QAction* OpenWeapon1 = nullptr;         // "Edit Armors ..."
    QAction* SaveWeapon1 = nullptr;         // "Save Armor ..."
    QAction* RawOpen1 = nullptr;            // "Raw Open ... (*.pro)"
    QAction* RawSave1 = nullptr;            // "Raw Save ..."
    QAction* Quit1 = nullptr;               // "Quit"

    // The box of a numeric field or a flag by its label ("Weight :", "Stolen").
    QLineEdit* edit(const char* label) const;
    QCheckBox* checkBox(const char* caption) const;

public slots:
    void FormActivate();
    void Load1Click();
    void Save1Click();
    void RawOpen1Click();
    void TemplateClick(int index);
    void OpenWeapon1Click();
    void SaveWeapon1Click();
    void Quit1Click();
    void EditChange(int field);
    void FlagClick(int index);
    void CheckBoxUnlockClick();
    void ComboBox1Change(int row);
    void ComboBox2Change(int row);
    void ComboBox3Change(int row);
    void ComboBox4Change(int row);
    void ComboBox5Change(int row);
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    QWidget* buildFields();
    QWidget* buildFlags();
    void showHint(int entry);
    void showValues();
    void showFlags();
    void showSizeBoxes();
    void fillNameLists();
    void rebuildArtList();
    void refreshPreviews();
    void fillSubForms();
    void storeListNumber(QComboBox* box, std::size_t commonOffset, bool inItem, std::size_t r);
    bool numericKey(QLineEdit* box, int field, int key, const QString& text);

    bool firstActivation_ = true;
    std::vector<QString> lastGoodText_;
    QStringListModel* descriptionModel_ = nullptr;
    QStringListModel* internalModel_ = nullptr;
    QStringListModel* effectModel_ = nullptr;
};
