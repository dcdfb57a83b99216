// The armor atelier's "Spells Editor", bound at creation to the armor atelier.
#include "atelier/objects/forms/ArmorSpellsForm.h"

#include "atelier/objects/forms/ArmorAtelierForm.h"
#include "atelier/shell/forms/Forms.h"

TForm6::TForm6(QWidget* parent) : SpellsForm(atelier::SpellListOwner::Armor, parent)
{
    if (Form1) bindTo(Form1->ArmorRecordImage);
}
