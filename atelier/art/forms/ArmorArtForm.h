// The armor art-set editor ("Armor Art"): ground, inventory and paper-doll views, the skin that
// decides the armor type and the base of the art words, and the slot list of that armor type.
#pragma once

#include "atelier/art/forms/ArtSetForms.h"

class TFormArtManager : public ArtSetEditor {
    Q_OBJECT
public:
    explicit TFormArtManager(QWidget* parent = nullptr);

    ArtSetViewBox* GroupBox1 = nullptr;  // "  Ground   "
    ArtSetViewBox* GroupBox2 = nullptr;  // "  Inventory   "
    ArtSetViewBox* GroupBox3 = nullptr;  // "  PaperDoll   "

protected:
    ArtSetSlotList* makeSlotList() override;
};
