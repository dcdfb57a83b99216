// "Save Weapon", bound at creation to its atelier (created before it in the start-up order).
#include "atelier/objects/forms/WeaponSaveSlotsForm.h"

#include "atelier/objects/forms/WeaponAtelierForm.h"
#include "atelier/shell/forms/Forms.h"

namespace {
const SlotTexts kTexts{"Weapons\\", false, "Save Weapon", "Save to Weapon ID :", "Save Weapon", "Your weapon will overwrite any previous version at this slot."};
} // namespace

TFormWeapon11::TFormWeapon11(QWidget* parent) : SlotListForm(kTexts, false, parent)
{
    if (FormWeapon1) bindTo(FormWeapon1);
}

void TFormWeapon11::bindTo(TFormWeapon1* a)
{
    bindAtelier(a->slotAtelier());
}
