// The "Armor Scripts" sub-form: the scripts form working on the Armor atelier's image.
#pragma once

#include "atelier/objects/core/ArmorImage.h"
#include "atelier/objects/forms/ScriptsForm.h"

class TForm7b : public ScriptsForm {
    Q_OBJECT
public:
    explicit TForm7b(QWidget* parent = nullptr);
    // Script numbers go into the image's script array, flags and counters into the arrays beside it.
    void bindTo(atelier::ArmorRecordImage& image);
};
