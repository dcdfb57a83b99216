// "Edit your Armors", bound at creation to its atelier (created before it in the start-up order).
#include "atelier/objects/forms/ArmorEditSlotsForm.h"

#include "atelier/objects/forms/ArmorAtelierForm.h"
#include "atelier/shell/forms/Forms.h"

namespace {
const SlotTexts kTexts{"Armors\\", true, "Edit your Armors", "Chose an Armor to edit :", "Delete Armor", "Are you sure you want to delete the armor in this slot?"};
} // namespace

TForm12::TForm12(QWidget* parent) : SlotListForm(kTexts, true, parent)
{
    if (Form1) bindTo(Form1);
}

void TForm12::bindTo(TForm1* a)
{
    bindAtelier(a->slotAtelier());
}
