// "Save Armor": the saved-slot list of the armor atelier.
#pragma once

#include "atelier/objects/forms/SlotListForm.h"

class TForm1;

class TForm11 : public SlotListForm {
    Q_OBJECT
public:
    explicit TForm11(QWidget* parent = nullptr);
    void bindTo(TForm1* atelier);
};
