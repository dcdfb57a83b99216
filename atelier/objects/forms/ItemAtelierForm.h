// The item atelier ("Item Atelier"): edits the record of one item prototype (its names,
// numbers, spells, flags, inventory art and script entries) and writes it into a copy of the
// prototype it was read from, as a numbered item slot of the project or back into that file.
#pragma once

#include <array>
#include <filesystem>
#include <vector>

#include "atelier/objects/core/ItemRecord.h"
#include "atelier/objects/forms/AtelierWindow.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStringListModel;

class TForm18 : public AtelierWindow {
    Q_OBJECT
public:
    explicit TForm18(QWidget* parent = nullptr);
    ~TForm18() override;

    atelier::ItemEditRecord ItemEditRecord;
    atelier::ItemScripts ItemScriptEntries{};
    // The prototype last read: Raw Save writes to it, every save copies from it.
    std::filesystem::path CurrentItemFile;
    std::size_t LoadedScriptsSize = 0;
    // Whether a prototype was read without fault; saving is refused until then.
    bool ItemLoaded = false;

    // "Item Type :" (Consumable, Generic), "Internal :", "Name :", "Unknown :", "Effect :".
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QComboBox* ComboBox4 = nullptr;
    QComboBox* ComboBox5 = nullptr;
    // The art list and its picture.
    QComboBox* ComboBox6 = nullptr;
    QLabel* Image1 = nullptr;
    // "Spell 1 :" to "Spell 5 :".
    std::array<QComboBox*, 5> SpellBoxes{};
    // NumericEdits: "Weight :", "Worth :", "Spell Mana :", "Mag/Tech :", "Craft Type :", "Hit Points :",
    // "Mana Store :"; FlagBoxes: "Identified" ... "Lamp/Torch ".
    // "Load" beside "Name :" and "Scripts".
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    // The status line across the bottom.
    QLineEdit* StatusBar1 = nullptr;
    // Menu "Items".
    std::vector<QAction*> TemplateActions;  // in the order of atelier::kItemTemplates
    QAction* EditItems1 = nullptr;          // "Edit Items ..."
    QAction* RawOpen1 = nullptr;            // "Raw Open ... (*.pro)"
    QAction* RawSave1 = nullptr;            // "Raw Save"
    QAction* Quit1 = nullptr;               // "Quit"

    // Reads the prototype into the record and shows it; with unsaved changes, asks first (false
    // when the user keeps them and nothing was read).
    bool LoadPotion(const std::filesystem::path& path);
    // Whether the record, the scripts, the flag boxes or the item type differ from the prototype as
    // it was last loaded or saved.
    bool hasUnsavedChanges() const;
    // Saves into the file of slot `slot` (the prototype number written); false when nothing was written.
    bool SaveCurrentPotion(const std::filesystem::path& path, std::int32_t slot);
    void FillDescriptions();
    void FillInterfaceInfos(bool rebuildArtList);

public slots:
    void FormActivate() override;
    void TemplateClick(int index);
    void EditItems1Click();
    void RawOpen1Click();
    void RawSave1Click();
    void Quit1Click();
    void ComboBox1Change(int row);
    void ComboBox2Change(int row);
    void ComboBox3Change(int row);
    void ComboBox4Change(int row);
    void ComboBox5Change(int row);
    void ComboBox6Change(int row);
    void SpellChange(int index);
    void FlagClick(int index) override;
    void Button1Click();
    void Button2Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void storeField(std::size_t field, std::int64_t value) override;
    void showStatus(const QString& text) override;
    bool flagHintOnHover() const override { return true; }

public:
    // Whether an item prototype was read without fault; when not, says so (on `parent`) and
    // nothing may be saved. The item manager asks this before its overwrite question.
    bool checkCanSave(QWidget* parent);

private:
    void buildMenu();
    QWidget* buildFields();
    QWidget* buildFlags();
    void showFlags();
    void updateLightBoxes();
    void showCurrentArt();
    void readPrototype(const std::filesystem::path& path);
    void showScriptEntries();
    bool writeInto(const std::filesystem::path& target);

    void storeName(QComboBox* box, std::int32_t& field);
    // What a save would write, as it stands now; kept when a prototype is loaded or saved.
    struct Snapshot {
        atelier::ItemEditRecord record;
        atelier::ItemScripts scripts{};
        std::vector<bool> flags;
        int type = -1;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const;
    bool mayDropChanges(const QString& question);
    Snapshot saved_;
    // Whether the user chose a row of "Item Type :" since the prototype was read.
    bool typeChosen_ = false;

    QStringListModel* descriptionModel_ = nullptr;
    QStringListModel* internalModel_ = nullptr;
    QStringListModel* effectModel_ = nullptr;
};
