// "Edit your Armors", bound at creation to its atelier (created before it in the start-up order).
#include "atelier/objects/forms/TForm12.h"

#include <QComboBox>
#include <QLineEdit>

#include "atelier/objects/forms/TForm1.h"
#include "atelier/shell/forms/Forms.h"
#include "platform/Text.h"

namespace {
// Gives the shared slot list its armor texts, and the callbacks through which a chosen slot is
// opened in the atelier.
const SlotTexts kTexts{"Armors\\", true, "Edit your Armors", "Chose an Armor to edit :", "Delete Armor", "Are you sure you want to delete the armor in this slot?"};
} // namespace

TForm12::TForm12(QWidget* parent) : SlotListForm(kTexts, true, parent)
{
    // Form1 has to be set before this form is built, or no callbacks are bound.
    if (Form1) bindTo(Form1);
}

void TForm12::bindTo(TForm1* a)
{
    SlotAtelier s;
    // A reference, not a copy: assigning to it changes which file the atelier loads next.
    s.currentFile = [a]() -> std::filesystem::path& { return a->CurrentArmorFile; };
    s.canSave = [a] { return a->ArmorLoaded; };
    s.internalNameText = [a] { return platform::toCp1252(a->ComboBox1->currentText()); };
    s.setId = [a](const QString& id) { a->EditId->setText(id); };
    s.clearOpenDialogFlag = [a] { a->OpenDialogFlag = false; };
    s.load = [a] { a->Load1Click(); };
    s.save = [a] { a->Save1Click(); };
    // The callbacks keep the bare pointer, so the atelier must outlive them.
    bindAtelier(std::move(s));
}
