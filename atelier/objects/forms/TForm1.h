// The armor atelier ("Armor Atelier"): edits one armor prototype image, loaded from a template,
// a game prototype or a project file, and saves it back into the file it came from.
#pragma once

#include "atelier/objects/forms/ObjectAtelier.h"

class TForm1 : public ObjectAtelier {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The prototype Load reads and Save writes; empty until something was loaded.
    std::filesystem::path CurrentArmorFile;
    atelier::ArmorRecordImage ArmorRecordImage;
    // Whether the image holds a prototype read without fault; Save is refused otherwise.
    bool ArmorLoaded = false;

    // "Unlock" in the art group: the art word boxes become editable.
    QCheckBox* CheckBoxUnlock = nullptr;

public slots:
    void CheckBoxUnlockClick();
    void ComboBox5Change(int row) override;

protected:
    atelier::ScriptedRecordImage& image() override { return ArmorRecordImage; }
    std::filesystem::path& currentFile() override { return CurrentArmorFile; }
    bool& loaded() override { return ArmorLoaded; }
    std::vector<NumericBoxRule> numericRules() const override;
    std::int64_t fieldValue(std::size_t field) const override;
    void setFieldValue(std::size_t field, std::int64_t value) override;
    void addTemplates(QMenu* templates) override;
    std::vector<const char*> templateFiles() const override;
    ObjectSubForms subForms() const override;
    void resetImage() override { ArmorRecordImage.reset(); }
    void readImage(const platform::Bytes& file) override;
    std::vector<bool> readFlags() const override;
    void saveImage(const std::vector<bool>& checked) override;
    void showPreviews() override;
    void afterLoad(bool chosen) override;
    void rebuildArtList() override;
    void addArtControls(QWidget* group, QVBoxLayout* layout) override;
    bool flagHintOnHover() const override { return true; }

private:
    void showSizeBoxes();
};
