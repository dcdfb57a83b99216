// The weapon atelier's "Damage Editor": the "Min", "Max" and "Mag" rows of the weapon kind block.
#pragma once

#include "atelier/objects/core/WeaponImage.h"
#include "atelier/objects/forms/ArrayGridForm.h"

class TFormWeapon3 : public ArrayGridForm {
    Q_OBJECT
public:
    explicit TFormWeapon3(QWidget* parent = nullptr);
    void bindTo(atelier::WeaponRecordImage& image);
};
