// The item slot list ("Potions Art Sets"): slots 4100 to 4199 with their inventory art.
#pragma once

#include "atelier/art/forms/ArtSetForms.h"

class TFormSavePotArt : public ArtSetSlotList {
    Q_OBJECT
public:
    explicit TFormSavePotArt(QWidget* parent = nullptr);
};
