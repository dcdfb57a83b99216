// "Damage Editor", bound at creation to the weapon atelier.
#include "atelier/objects/forms/DamageEditorForm.h"

#include "atelier/objects/forms/WeaponAtelierForm.h"
#include "atelier/shell/forms/Forms.h"

// Lays a grid of three damage rows by five damage types over a weapon image, at creation only if
// the weapon atelier exists.
TFormWeapon3::TFormWeapon3(QWidget* parent)
    : ArrayGridForm("Damage Editor", {"Min", "Max", "Mag"}, {"Normal", "Poison", "Electric", "Fire", "Fatigue"}, false,
                    parent)
{
    if (FormWeapon1) bindTo(FormWeapon1->WeaponRecordImage);
}

void TFormWeapon3::bindTo(atelier::WeaponRecordImage& image)
{
    // Must keep the order of the row captions above.
    bindRows({&image.kind.minDamage, &image.kind.maxDamage, &image.kind.magicDamage});
}
