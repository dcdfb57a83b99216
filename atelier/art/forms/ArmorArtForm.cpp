// The armor art editor's window.
#include "atelier/art/forms/ArmorArtForm.h"

#include "atelier/art/forms/ArmorArtSlotsForm.h"

// Fits the shared art-set editor out for armor: its three views go into the base class's list
// before placeViews() runs without arguments, and makeSlotList() hands back a new armor slot
// window when one is asked for.
TFormArtManager::TFormArtManager(QWidget* parent)
    : ArtSetEditor(art::ArtSetKind::Armor, "Armor Art", "Edit Sets (Selected Type) ...", parent)
{
    setObjectName("FormArtManager");
    GroupBox1 = new ArtSetViewBox("  Ground   ", art::ArtView::Ground, true, this);
    GroupBox2 = new ArtSetViewBox("  Inventory   ", art::ArtView::Inventory, true, this);
    GroupBox3 = new ArtSetViewBox("  PaperDoll   ", art::ArtView::PaperDoll, true, this);
    views = {GroupBox1, GroupBox2, GroupBox3};
    placeViews();
}

ArtSetSlotList* TFormArtManager::makeSlotList()
{
    return new TFormSaveArmorArt();
}
