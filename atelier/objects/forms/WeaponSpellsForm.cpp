// The weapon atelier's "Spells Editor", bound at creation to the weapon atelier.
#include "atelier/objects/forms/WeaponSpellsForm.h"

#include "atelier/objects/forms/WeaponAtelierForm.h"
#include "atelier/shell/forms/Forms.h"

TFormWeapon6::TFormWeapon6(QWidget* parent) : SpellsForm(atelier::SpellListOwner::Weapon, parent)
{
    if (FormWeapon1) bindTo(FormWeapon1->WeaponRecordImage);
}
