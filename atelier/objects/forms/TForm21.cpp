// "Weapon Effects".
#include "atelier/objects/forms/TForm21.h"

#include "atelier/objects/forms/TFormWeapon7.h"
#include "atelier/shell/forms/Forms.h"

// Pairs the weapon effects form with the weapon scripts form.
ScriptsForm* TForm21::scriptsForm() const { return FormWeapon7; }
