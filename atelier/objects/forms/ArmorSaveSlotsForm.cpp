// "Save Armor", bound at creation to its atelier (created before it in the start-up order).
#include "atelier/objects/forms/ArmorSaveSlotsForm.h"

#include "atelier/objects/forms/ArmorAtelierForm.h"
#include "atelier/shell/forms/Forms.h"

namespace {
const SlotTexts kTexts{"Armors\\", true, "Save Armor", "Manage your Amors :", "Save Armor", "Your armor will overwrite any previous version at this slot."};
} // namespace

TForm11::TForm11(QWidget* parent) : SlotListForm(kTexts, false, parent)
{
    if (Form1) bindTo(Form1);
}

void TForm11::bindTo(TForm1* a)
{
    bindAtelier(a->slotAtelier());
}
