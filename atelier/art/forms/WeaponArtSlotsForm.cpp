// The Weapon Art Sets window.
#include "atelier/art/forms/WeaponArtSlotsForm.h"

TFormSaveWeapArt::TFormSaveWeapArt(QWidget* parent)
    : ArtSetSlotList(art::ArtSetKind::Weapon, "Weapon Art Sets", "  Chose a name and slot  ", parent)
{
    setObjectName("FormSaveWeapArt");
}
