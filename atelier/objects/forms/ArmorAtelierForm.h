// The armor atelier ("Armor Atelier"): edits one armor prototype image, loaded from a template,
// a game prototype or a project file, and saves it back into the file it came from.
#pragma once

#include "atelier/objects/forms/ObjectAtelier.h"

class TForm1 : public ObjectAtelierOf<atelier::ArmorRecordImage> {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The prototype Load reads and Save writes (empty until something was loaded), the image, and
    // whether it holds a prototype read without fault (Save is refused otherwise).
    std::filesystem::path& CurrentArmorFile = file_;
    atelier::ArmorRecordImage& ArmorRecordImage = record_;
    bool& ArmorLoaded = loaded_;

    // "Unlock" in the art group: the art word boxes become editable.
    QCheckBox* CheckBoxUnlock = nullptr;

public slots:
    void CheckBoxUnlockClick();
    void ComboBox5Change(int row) override;

protected:
    void addArtControls(QWidget* group, QVBoxLayout* layout) override;
    bool flagHintOnHover() const override { return true; }
    void addTemplates(QMenu* templates) override;
    ObjectSubForms subForms() const override;
    // Always, also after a cancelled dialog: material and craft type, the size boxes, the art list.
    void afterLoad(bool chosen) override;
    void rebuildArtList() override;
    void showPreviews() override;

private:
    void showSizeBoxes();
};
