// The Armors Art Sets window.
#include "atelier/art/forms/ArmorArtSlotsForm.h"

TFormSaveArmorArt::TFormSaveArmorArt(QWidget* parent)
    : ArtSetSlotList(art::ArtSetKind::Armor, "Armors Art Sets", "  Chest Art  ", parent)
{
    setObjectName("FormSaveArmorArt");
}
