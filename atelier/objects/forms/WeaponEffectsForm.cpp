// "Weapon Effects".
#include "atelier/objects/forms/WeaponEffectsForm.h"

#include "atelier/objects/forms/WeaponScriptsForm.h"
#include "atelier/shell/forms/Forms.h"

// Ties the effects form to the weapon scripts form, looked up at each call.
ScriptsForm* TForm21::scriptsForm() const { return FormWeapon7; }
