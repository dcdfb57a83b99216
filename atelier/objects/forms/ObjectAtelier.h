// What the armor and the weapon atelier have in common beyond the boxes and hints of every
// object atelier (AtelierWindow): the name lists, the art group, the sub-form buttons, the menu,
// and Load and Save of one prototype image (ObjectAtelier), and what follows from the kind of
// record image (ObjectAtelierOf). Each atelier adds only its sub-forms, its menu of templates and
// its art handling.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <type_traits>
#include <vector>

#include "atelier/objects/core/ArmorImage.h"
#include "atelier/objects/core/ProtoTemplates.h"
#include "atelier/objects/core/WeaponImage.h"
#include "atelier/objects/core/WeaponTemplates.h"
#include "atelier/objects/forms/AtelierWindow.h"

class EffectsForm;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStringListModel;
class QVBoxLayout;
class ScriptsForm;
class SlotListForm;
class SpellsForm;
class ArrayGridForm;

struct SlotAtelier;

namespace art {
struct GraphicScheme;
}

// The texts and numbers that set one atelier apart.
struct ObjectAtelierTexts {
    const char* caption;         // "Armor Atelier"
    const char* menu;            // "Armors"
    const char* editList;        // "Edit Armors ..."
    const char* saveList;        // "Save Armor ..."
    const char* rawSave;         // "Raw Save ..."
    const char* firstSubForm;    // "Resistances"
    const char* loading;         // "Loading Armor ..."
    const char* saving;          // "Saving Armor ..."
    const char* notLoaded;       // why Save refuses
    const char* notThisKind;     // "This prototype is not an armor."
    std::int32_t firstName;      // the description numbers "Load" accepts
    std::int32_t lastName;
    const char* startTemplate;   // loaded at the first activation
};

extern const ObjectAtelierTexts kArmorAtelierTexts;
extern const ObjectAtelierTexts kWeaponAtelierTexts;

// The sub-forms an atelier shows and hides.
struct ObjectSubForms {
    ArrayGridForm* first;  // resistances or damages
    SpellsForm* spells;
    ScriptsForm* scripts;
    EffectsForm* effects;
    SlotListForm* saveList;
    SlotListForm* editList;
};

class ObjectAtelier : public AtelierWindow {
    Q_OBJECT
public:
    ~ObjectAtelier() override;

    // How the saved-slot lists reach this atelier.
    SlotAtelier slotAtelier();

    // When set, Load first asks for a file ("Raw Open ... (*.pro)").
    bool OpenDialogFlag = false;

    // Whether the image or the flag boxes differ from the prototype as it was last loaded or saved.
    bool hasUnsavedChanges();
    // Before the atelier closes or opens another prototype: with unsaved changes, asks whether to
    // go on (`question` says what would happen); true when nothing is lost or the user says Yes.
    bool mayDropChanges(const QString& question);

    // "Id :" and "Type :" (read only).
    QLineEdit* EditId = nullptr;
    QLineEdit* EditType = nullptr;
    // "Internal :", "Name :", "Unidentified :", "Effect :" and the art list of the "  Art  " group.
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QComboBox* ComboBox4 = nullptr;
    QComboBox* ComboBox5 = nullptr;
    // "Resistances" or "Damages", "Spells", "Scripts", "Effects" and "Load" beside the name lists.
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    // Previews: inventory art (upper) and ground art (lower).
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    // The menu: the templates in the order of the atelier's template table, then the lists,
    // "Raw Open ... (*.pro)", "Raw Save" and "Quit".
    std::vector<QAction*> TemplateActions;
    QAction* OpenWeapon1 = nullptr;
    QAction* SaveWeapon1 = nullptr;
    QAction* RawOpen1 = nullptr;
    QAction* RawSave1 = nullptr;
    QAction* Quit1 = nullptr;

public slots:
    void FormActivate() override;
    void Load1Click();
    void Save1Click();
    void RawOpen1Click();
    void TemplateClick(int index);
    void OpenWeapon1Click();
    void SaveWeapon1Click();
    void Quit1Click();
    void FlagClick(int index) override;
    void ComboBox1Change(int row);
    void ComboBox2Change(int row);
    void ComboBox3Change(int row);
    void ComboBox4Change(int row);
    virtual void ComboBox5Change(int row) = 0;
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();

protected:
    ObjectAtelier(const ObjectAtelierTexts& texts, const std::vector<atelier::ArmorFlag>& flags, QWidget* parent);
    // Builds the window; called by the atelier's constructor, once its own members exist.
    void buildForm();

    // ---- what each atelier supplies ----
    virtual atelier::ScriptedRecordImage& image() = 0;
    virtual std::filesystem::path& currentFile() = 0;
    virtual bool& loaded() = 0;
    virtual std::vector<NumericBoxRule> numericRules() const = 0;
    virtual std::int64_t fieldValue(std::size_t field) const = 0;
    virtual void setFieldValue(std::size_t field, std::int64_t value) = 0;
    virtual void addTemplates(QMenu* templates) = 0;
    virtual std::vector<const char*> templateFiles() const = 0;
    virtual ObjectSubForms subForms() const = 0;
    virtual void resetImage() = 0;
    // The image kept as it stands when it was loaded or saved, and whether it changed since.
    virtual void keepImage() = 0;
    virtual bool imageChanged() const = 0;
    virtual void readImage(const platform::Bytes& file) = 0;
    virtual std::vector<bool> readFlags() const = 0;
    virtual void saveImage(const std::vector<bool>& checked) = 0;
    // After a prototype was read without fault (the header already shown).
    virtual void afterRead(std::uint32_t objectType) { (void)objectType; }
    virtual void showPreviews() = 0;
    // The end of every Load: `chosen` is false when the open dialog was cancelled.
    virtual void afterLoad(bool chosen) = 0;
    virtual void rebuildArtList() = 0;
    // Extra controls of the art group, under the art list.
    virtual void addArtControls(QWidget* group, QVBoxLayout* layout) { (void)group, (void)layout; }
    // Whether a refused file leaves the first sub-form (resistances or damages) and the spells
    // showing what they showed (else they show the reset image).
    virtual bool refusedLoadKeepsSubForms() const { return false; }

    // ---- helpers for the ateliers ----
    const ObjectAtelierTexts& texts() const { return texts_; }
    // The graphic scheme chosen in the art list, read from `folder` (project path); nothing when
    // the row is not a plain name, the file went away or cannot be read (that one reported).
    std::optional<art::GraphicScheme> chosenScheme(int row, const std::string& folder);
    // Fills the art list with `rows`, nothing chosen.
    void setArtRows(const std::vector<std::string>& rows);
    void showValues();

    void storeField(std::size_t field, std::int64_t value) override { setFieldValue(field, value); }
    void showStatus(const QString& text) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    QWidget* buildFields();
    QWidget* buildFlags();
    void fillNameLists();
    void fillSubForms();
    void storeListNumber(QComboBox* box, std::size_t commonOffset, bool inItem, std::size_t r);
    void showOnly(QWidget* shown, bool focus);
    std::vector<bool> flagStates() const;
    // The image and the flag boxes as they stand now are what the file holds.
    void markSaved();

    ObjectAtelierTexts texts_;
    const std::vector<atelier::ArmorFlag>& flags_;
    QStringListModel* descriptionModel_ = nullptr;
    QStringListModel* internalModel_ = nullptr;
    QStringListModel* effectModel_ = nullptr;
    std::vector<bool> savedFlags_;
};

// The part of an atelier that follows from its record image alone: the image, its file and its
// loaded state, the field table, the templates, and reading, flags and saving of the image.
template <class Image>
class ObjectAtelierOf : public ObjectAtelier {
protected:
    static constexpr bool kArmor = std::is_same_v<Image, atelier::ArmorRecordImage>;

    explicit ObjectAtelierOf(QWidget* parent)
        : ObjectAtelier(kArmor ? kArmorAtelierTexts : kWeaponAtelierTexts, kArmor ? atelier::kArmorFlags : atelier::kWeaponFlags,
                        parent)
    {
    }

    static const auto& fields()
    {
        if constexpr (kArmor) return atelier::kArmorFields;
        else return atelier::kWeaponFields;
    }

    // The armor atelier zeroes its resistance boxes at the start of every Load; the weapon atelier
    // leaves its damage and spells forms as they were when a file is refused.
    bool refusedLoadKeepsSubForms() const override { return !kArmor; }

    atelier::ScriptedRecordImage& image() override { return record_; }
    std::filesystem::path& currentFile() override { return file_; }
    bool& loaded() override { return loaded_; }

    std::vector<NumericBoxRule> numericRules() const override
    {
        std::vector<NumericBoxRule> rules;
        for (const auto& f : fields()) {
            bool normalised = true;
            if constexpr (kArmor) normalised = f.normalised;  // the weapon's boxes are all normalised
            rules.push_back({f.label, f.hint, f.width, f.digits, f.minusKey, f.digitsOnly, normalised});
        }
        return rules;
    }
    std::int64_t fieldValue(std::size_t field) const override { return atelier::fieldValue(record_, fields()[field]); }
    void setFieldValue(std::size_t field, std::int64_t value) override
    {
        atelier::setFieldValue(record_, fields()[field], value);
    }

    std::vector<const char*> templateFiles() const override
    {
        std::vector<const char*> files;
        if constexpr (kArmor) {
            for (const auto& t : atelier::kArmorTemplates) files.push_back(t.fileName);
        } else {
            for (const auto& t : atelier::kWeaponTemplates) files.push_back(t.fileName);
        }
        return files;
    }

    void resetImage() override { record_.reset(); }
    void keepImage() override { saved_ = record_; }
    bool imageChanged() const override { return !(record_ == saved_); }
    void readImage(const platform::Bytes& file) override
    {
        if constexpr (kArmor) record_ = atelier::readArmorImage(file);
        else record_ = atelier::readWeaponImage(file);
    }
    std::vector<bool> readFlags() const override
    {
        if constexpr (kArmor) return atelier::readArmorFlags(record_);
        else return atelier::readWeaponFlags(record_);
    }
    void saveImage(const std::vector<bool>& checked) override
    {
        if constexpr (kArmor) {
            atelier::applyArmorFlags(record_, checked);
            atelier::saveArmorImage(file_, record_);
        } else {
            atelier::applyWeaponFlags(record_, checked);
            atelier::saveWeaponImage(file_, record_);
        }
    }

    Image record_;
    Image saved_;  // the image as it was last loaded or saved
    std::filesystem::path file_;
    bool loaded_ = false;
};
