// The Schematics Art Sets window.
#include "atelier/art/forms/SchematicArtSlotsForm.h"

// Sets up the shared slot list for schematic art sets, with its titles.
TFormSaveSchemaArt::TFormSaveSchemaArt(QWidget* parent)
    : ArtSetSlotList(art::ArtSetKind::Schematic, "Schematics Art Sets", "  Schematic Art  ", parent)
{
    setObjectName("FormSaveSchemaArt");
}
