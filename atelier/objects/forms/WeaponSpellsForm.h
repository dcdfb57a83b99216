// The weapon atelier's "Spells Editor".
#pragma once

#include "atelier/objects/core/WeaponImage.h"
#include "atelier/objects/forms/SpellsForm.h"

// Adapts the shared spells form to weapons: bindTo passes only the image's proto part to
// bindRecord.
class TFormWeapon6 : public SpellsForm {
    Q_OBJECT
public:
    explicit TFormWeapon6(QWidget* parent = nullptr);
    void bindTo(atelier::WeaponRecordImage& image) { bindRecord(image.proto); }
};
