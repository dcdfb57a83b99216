// "Save Armor", bound at creation to its atelier (created before it in the start-up order).
#include "atelier/objects/forms/TForm11.h"

#include <QComboBox>
#include <QLineEdit>

#include "atelier/objects/forms/TForm1.h"
#include "atelier/shell/forms/Forms.h"
#include "platform/Text.h"

namespace {
// Gives the shared slot list its armor texts and the callbacks that save the atelier's current
// armor into a slot.
const SlotTexts kTexts{"Armors\\", true, "Save Armor", "Manage your Amors :", "Save Armor", "Your armor will overwrite any previous version at this slot."};
} // namespace

TForm11::TForm11(QWidget* parent) : SlotListForm(kTexts, false, parent)
{
    // With no Form1 yet, the list stays unbound.
    if (Form1) bindTo(Form1);
}

void TForm11::bindTo(TForm1* a)
{
    SlotAtelier s;
    // Handing out a reference lets the slot list redirect the atelier's own path, which its next
    // load or save uses.
    s.currentFile = [a]() -> std::filesystem::path& { return a->CurrentArmorFile; };
    s.canSave = [a] { return a->ArmorLoaded; };
    s.internalNameText = [a] { return platform::toCp1252(a->ComboBox1->currentText()); };
    s.setId = [a](const QString& id) { a->EditId->setText(id); };
    s.clearOpenDialogFlag = [a] { a->OpenDialogFlag = false; };
    s.load = [a] { a->Load1Click(); };
    s.save = [a] { a->Save1Click(); };
    // The callbacks hold the bare pointer, so the atelier must outlive them.
    bindAtelier(std::move(s));
}
