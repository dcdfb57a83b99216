// The Potions Art Sets window.
#include "atelier/art/forms/ItemArtSlotsForm.h"

TFormSavePotArt::TFormSavePotArt(QWidget* parent)
    : ArtSetSlotList(art::ArtSetKind::Item, "Potions Art Sets", "  Potion Art  ", parent)
{
    setObjectName("FormSavePotArt");
}
