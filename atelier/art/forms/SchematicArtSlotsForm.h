// The schematic slot list ("Schematics Art Sets"): slots 850 to 949 with their drawings.
#pragma once

#include "atelier/art/forms/ArtSetForms.h"

class TFormSaveSchemaArt : public ArtSetSlotList {
    Q_OBJECT
public:
    explicit TFormSaveSchemaArt(QWidget* parent = nullptr);
};
