// The schematic art-set editor ("Schematic Art"): one drawing and the schematic slot list.
#pragma once

#include "atelier/art/forms/ArtSetForms.h"

class TFormSchemaArt : public ArtSetEditor {
    Q_OBJECT
public:
    explicit TFormSchemaArt(QWidget* parent = nullptr);

    ArtSetViewBox* GroupBox1 = nullptr;  // "  Art   "

protected:
    ArtSetSlotList* makeSlotList() override;
};
