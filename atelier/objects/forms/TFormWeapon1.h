// The weapon atelier ("Weapon Atelier"): edits one weapon prototype image, loaded from a
// template, a game prototype or a project file, and saves it back into the file it came from.
#pragma once

#include "atelier/objects/core/WeaponImage.h"
#include "atelier/objects/forms/ObjectAtelier.h"

class TFormWeapon1 : public ObjectAtelier {
    Q_OBJECT
public:
    explicit TFormWeapon1(QWidget* parent = nullptr);
    ~TFormWeapon1() override;

    // The prototype Load reads and Save writes; empty until something was loaded.
    std::filesystem::path CurrentWeaponFile;
    atelier::WeaponRecordImage WeaponRecordImage;
    // Whether the image holds a prototype read without fault; Save is refused otherwise.
    bool WeaponLoaded = false;

public slots:
    void ComboBox5Change(int row) override;

protected:
    atelier::ScriptedRecordImage& image() override { return WeaponRecordImage; }
    std::filesystem::path& currentFile() override { return CurrentWeaponFile; }
    bool& loaded() override { return WeaponLoaded; }
    std::vector<NumericBoxRule> numericRules() const override;
    std::int64_t fieldValue(std::size_t field) const override;
    void setFieldValue(std::size_t field, std::int64_t value) override;
    void addTemplates(QMenu* templates) override;
    std::vector<const char*> templateFiles() const override;
    ObjectSubForms subForms() const override;
    void resetImage() override { WeaponRecordImage.reset(); }
    void readImage(const platform::Bytes& file) override;
    std::vector<bool> readFlags() const override;
    void saveImage(const std::vector<bool>& checked) override;
    void afterRead(std::uint32_t objectType) override;
    void showPreviews() override;
    void afterLoad(bool chosen) override;
    void rebuildArtList() override;
    QString ownHint() const override;

private:
    void showPreview(QLabel* label, std::uint16_t a, std::uint16_t b, const char* list, const char* folder,
                     bool dropExtension);
};
