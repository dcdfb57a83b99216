// The item art editor's window.
#include "atelier/art/forms/ItemArtForm.h"

#include "atelier/art/forms/ItemArtSlotsForm.h"

// Sets up the item editor on the shared ArtSetEditor base: both views must exist and stand in
// views before placeViews() lays them out, and makeSlotList() supplies the matching slot list.
TFormPotArt::TFormPotArt(QWidget* parent)
    : ArtSetEditor(art::ArtSetKind::Item, "Item Art", "Edit Items Sets ...", parent)
{
    setObjectName("FormPotArt");
    GroupBox1 = new ArtSetViewBox("  Ground   ", art::ArtView::Ground, true, this);
    GroupBox2 = new ArtSetViewBox("  Inventory   ", art::ArtView::Inventory, true, this);
    views = {GroupBox1, GroupBox2};
    placeViews();
}

ArtSetSlotList* TFormPotArt::makeSlotList()
{
    return new TFormSavePotArt();
}
