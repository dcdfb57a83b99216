// "Edit your Armors": the saved-slot list of the armor atelier.
#pragma once

#include "atelier/objects/forms/SlotListForm.h"

class TForm1;

class TForm12 : public SlotListForm {
    Q_OBJECT
public:
    explicit TForm12(QWidget* parent = nullptr);
    void bindTo(TForm1* atelier);
};
