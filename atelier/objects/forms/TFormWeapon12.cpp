// "Edit your Weapons", bound at creation to its atelier (created before it in the start-up order).
#include "atelier/objects/forms/TFormWeapon12.h"

#include <QComboBox>
#include <QLineEdit>

#include "atelier/objects/forms/TFormWeapon1.h"
#include "atelier/shell/forms/Forms.h"
#include "platform/Text.h"

namespace {
// Hands the weapon slot list a set of callbacks into the weapon atelier, so that it reaches the
// atelier's path, ID box, load and save through them. If the atelier does not exist yet when the
// form is constructed, nothing is bound until bindTo is called.
const SlotTexts kTexts{"Weapons\\", false, "Edit your Weapons", "Chose a Weapon to edit :", "Delete Weapon", "Are you sure you want to delete the weapon in this slot?"};
} // namespace

TFormWeapon12::TFormWeapon12(QWidget* parent) : SlotListForm(kTexts, true, parent)
{
    if (FormWeapon1) bindTo(FormWeapon1);
}

void TFormWeapon12::bindTo(TFormWeapon1* a)
{
    SlotAtelier s;
    // The lambdas keep the bare pointer, so the atelier must outlive them; this one returns its
    // own path, not a copy.
    s.currentFile = [a]() -> std::filesystem::path& { return a->CurrentWeaponFile; };
    s.canSave = [a] { return a->WeaponLoaded; };
    s.internalNameText = [a] { return platform::toCp1252(a->ComboBox1->currentText()); };
    s.setId = [a](const QString& id) { a->EditId->setText(id); };
    s.clearOpenDialogFlag = [a] { a->OpenDialogFlag = false; };
    s.load = [a] { a->Load1Click(); };
    s.save = [a] { a->Save1Click(); };
    bindAtelier(std::move(s));
}
