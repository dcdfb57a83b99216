// The weapon slot list ("Weapon Art Sets"): slots 300 to 499 with the set names of their schemes.
#pragma once

#include "atelier/art/forms/ArtSetForms.h"

class TFormSaveWeapArt : public ArtSetSlotList {
    Q_OBJECT
public:
    explicit TFormSaveWeapArt(QWidget* parent = nullptr);
};
