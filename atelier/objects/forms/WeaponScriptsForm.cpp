// "Weapon Scripts": bound at creation to the weapon atelier, created before it in the start-up order.
#include "atelier/objects/forms/WeaponScriptsForm.h"

#include "atelier/objects/forms/WeaponAtelierForm.h"
#include "atelier/shell/forms/Forms.h"

TFormWeapon7::TFormWeapon7(QWidget* parent) : ScriptsForm("Weapon Scripts", parent)
{
    if (FormWeapon1) bindTo(FormWeapon1->WeaponRecordImage);
}

void TFormWeapon7::bindTo(atelier::WeaponRecordImage& image)
{
    bindStore(std::make_unique<atelier::SplitScriptStore>(image.proto.scripts, image.ScriptFlagWords, image.ScriptCounters));
}
