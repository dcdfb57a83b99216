// The weapon art editor's window.
#include "atelier/art/forms/WeaponArtForm.h"

#include "atelier/art/forms/WeaponArtSlotsForm.h"

// Sets up the shared art-set editor for weapons with ground, inventory and paper-doll views,
// listed in `views` before placeViews() runs; makeSlotList() supplies the window with the weapon
// slots.
TFormArtWeap::TFormArtWeap(QWidget* parent)
    : ArtSetEditor(art::ArtSetKind::Weapon, "Weapon Art", "Edit Weapon Sets ...", parent)
{
    setObjectName("FormArtWeap");
    GroupBox1 = new ArtSetViewBox("  Ground   ", art::ArtView::Ground, true, this);
    GroupBox2 = new ArtSetViewBox("  Inventory   ", art::ArtView::Inventory, true, this);
    GroupBox3 = new ArtSetViewBox("  PaperDoll   ", art::ArtView::PaperDoll, true, this);
    views = {GroupBox1, GroupBox2, GroupBox3};
    placeViews();
}

ArtSetSlotList* TFormArtWeap::makeSlotList()
{
    return new TFormSaveWeapArt();
}
