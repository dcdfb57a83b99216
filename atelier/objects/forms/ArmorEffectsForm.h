// "Armor Effects": the effects sub-form of the armor atelier, on the armor scripts form's store.
#pragma once

#include "atelier/objects/forms/EffectsForm.h"

class TForm21b : public EffectsForm {
    Q_OBJECT
public:
    explicit TForm21b(QWidget* parent = nullptr) : EffectsForm("Armor Effects", parent) {}

protected:
    ScriptsForm* scriptsForm() const override;
};
