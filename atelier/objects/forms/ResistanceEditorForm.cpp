// "Resistance Editor", bound at creation to the armor atelier.
#include "atelier/objects/forms/ResistanceEditorForm.h"

#include "atelier/objects/forms/ArmorAtelierForm.h"
#include "atelier/shell/forms/Forms.h"

// Shows the two resistance arrays of an armor image as a grid of five damage kinds, bound at
// construction only if Form1 already exists.
TForm3::TForm3(QWidget* parent)
    : ArrayGridForm("Resistance Editor", {"Res", "Mag"}, {"Damage", "Fire", "Electric", "Poison", "Magic"}, true, parent)
{
    if (Form1) bindTo(Form1->ArmorRecordImage);
}

void TForm3::bindTo(atelier::ArmorRecordImage& image)
{
    // Same order as the row labels: "Res" first, then "Mag".
    bindRows({&image.kind.resistance, &image.kind.magicResistance});
}
