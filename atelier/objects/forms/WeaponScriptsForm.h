// The "Weapon Scripts" sub-form: the scripts form working on the Weapon atelier's image.
#pragma once

#include "atelier/objects/core/WeaponImage.h"
#include "atelier/objects/forms/ScriptsForm.h"

class TFormWeapon7 : public ScriptsForm {
    Q_OBJECT
public:
    explicit TFormWeapon7(QWidget* parent = nullptr);
    // Script numbers go into the image's script array, flags and counters into the arrays beside it.
    void bindTo(atelier::WeaponRecordImage& image);
};
