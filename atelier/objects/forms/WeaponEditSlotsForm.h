// "Edit your Weapons": the saved-slot list of the weapon atelier.
#pragma once

#include "atelier/objects/forms/SlotListForm.h"

class TFormWeapon1;

class TFormWeapon12 : public SlotListForm {
    Q_OBJECT
public:
    explicit TFormWeapon12(QWidget* parent = nullptr);
    void bindTo(TFormWeapon1* atelier);
};
