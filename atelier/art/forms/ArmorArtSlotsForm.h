// The armor slot list ("Armors Art Sets"): the slots of the armor type that the current skin
// selects, with the set names of their schemes.
#pragma once

#include "atelier/art/forms/ArtSetForms.h"

class TFormSaveArmorArt : public ArtSetSlotList {
    Q_OBJECT
public:
    explicit TFormSaveArmorArt(QWidget* parent = nullptr);
};
