// The item art-set editor ("Item Art"): ground and inventory views and the item slot list.
#pragma once

#include "atelier/art/forms/ArtSetForms.h"

class TFormPotArt : public ArtSetEditor {
    Q_OBJECT
public:
    explicit TFormPotArt(QWidget* parent = nullptr);

    ArtSetViewBox* GroupBox1 = nullptr;  // "  Ground   "
    ArtSetViewBox* GroupBox2 = nullptr;  // "  Inventory   "

protected:
    ArtSetSlotList* makeSlotList() override;
};
