// The schematic art editor's window.
#include "atelier/art/forms/SchematicArtForm.h"

#include "atelier/art/forms/SchematicArtSlotsForm.h"

// Configures the shared art-set editor for schematics: a single ground view goes into `views`
// before placeViews() runs, and makeSlotList() supplies the matching slot window.
TFormSchemaArt::TFormSchemaArt(QWidget* parent)
    : ArtSetEditor(art::ArtSetKind::Schematic, "Schematic Art", "Edit Shematic Arts ...", parent)
{
    setObjectName("FormSchemaArt");
    GroupBox1 = new ArtSetViewBox("  Art   ", art::ArtView::Ground, false, this);
    views = {GroupBox1};
    placeViews();
}

ArtSetSlotList* TFormSchemaArt::makeSlotList()
{
    return new TFormSaveSchemaArt();
}
