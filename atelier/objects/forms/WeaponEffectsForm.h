// "Weapon Effects": the effects sub-form of the weapon atelier, on the weapon scripts form's store.
#pragma once

#include "atelier/objects/forms/EffectsForm.h"

class TForm21 : public EffectsForm {
    Q_OBJECT
public:
    explicit TForm21(QWidget* parent = nullptr) : EffectsForm("Weapon Effects", parent) {}

protected:
    ScriptsForm* scriptsForm() const override;
};
