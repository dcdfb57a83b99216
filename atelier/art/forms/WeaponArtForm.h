// The weapon art-set editor ("Weapon Art"): ground, inventory and paper-doll views, the weapon
// skin that gives the base of the art words, and the weapon slot list.
#pragma once

#include "atelier/art/forms/ArtSetForms.h"

class TFormArtWeap : public ArtSetEditor {
    Q_OBJECT
public:
    explicit TFormArtWeap(QWidget* parent = nullptr);

    ArtSetViewBox* GroupBox1 = nullptr;  // "  Ground   "
    ArtSetViewBox* GroupBox2 = nullptr;  // "  Inventory   "
    ArtSetViewBox* GroupBox3 = nullptr;  // "  PaperDoll   "

protected:
    ArtSetSlotList* makeSlotList() override;
};
