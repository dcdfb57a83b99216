// The weapon atelier ("Weapon Atelier"): edits one weapon prototype image, loaded from a
// template, a game prototype or a project file, and saves it back into the file it came from.
#pragma once

#include "atelier/objects/forms/ObjectAtelier.h"

class TFormWeapon1 : public ObjectAtelierOf<atelier::WeaponRecordImage> {
    Q_OBJECT
public:
    explicit TFormWeapon1(QWidget* parent = nullptr);
    ~TFormWeapon1() override;

    // The image, the prototype Load reads and Save writes (empty until something was loaded),
    // and whether the image holds a prototype read without fault (Save is refused otherwise).
    atelier::WeaponRecordImage& WeaponRecordImage = record_;
    std::filesystem::path& CurrentWeaponFile = file_;
    bool& WeaponLoaded = loaded_;

public slots:
    void ComboBox5Change(int row) override;

protected:
    ObjectSubForms subForms() const override;
    void addTemplates(QMenu* templates) override;
    // A type-5 prototype has no use for two of the boxes.
    void afterRead(std::uint32_t objectType) override;
    QString ownHint() const override;
    void showPreviews() override;
    void rebuildArtList() override;
    void afterLoad(bool chosen) override;

private:
    void showPreview(QLabel* label, std::uint16_t a, std::uint16_t b, const char* list, const char* folder,
                     bool dropExtension);
};
