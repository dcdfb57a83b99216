// The armor atelier's "Spells Editor".
#pragma once

#include "atelier/objects/core/ArmorImage.h"
#include "atelier/objects/forms/SpellsForm.h"

// Adapts the shared spells form to armor by handing it the proto inside the armor image.
class TForm6 : public SpellsForm {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);
    void bindTo(atelier::ArmorRecordImage& image) { bindRecord(image.proto); }
};
