// The armor atelier's "Resistance Editor": the "Res" and "Mag" rows of the armor kind block.
#pragma once

#include "atelier/objects/core/ArmorImage.h"
#include "atelier/objects/forms/ArrayGridForm.h"

class TForm3 : public ArrayGridForm {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    void bindTo(atelier::ArmorRecordImage& image);
};
