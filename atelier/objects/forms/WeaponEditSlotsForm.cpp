// "Edit your Weapons", bound at creation to its atelier (created before it in the start-up order).
#include "atelier/objects/forms/WeaponEditSlotsForm.h"

#include "atelier/objects/forms/WeaponAtelierForm.h"
#include "atelier/shell/forms/Forms.h"

namespace {
const SlotTexts kTexts{"Weapons\\", false, "Edit your Weapons", "Chose a Weapon to edit :", "Delete Weapon", "Are you sure you want to delete the weapon in this slot?"};
} // namespace

TFormWeapon12::TFormWeapon12(QWidget* parent) : SlotListForm(kTexts, true, parent)
{
    if (FormWeapon1) bindTo(FormWeapon1);
}

void TFormWeapon12::bindTo(TFormWeapon1* a)
{
    bindAtelier(a->slotAtelier());
}
