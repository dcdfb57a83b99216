// "Item Scripts": bound at creation to the item atelier's script entries (the item atelier is
// created before it in the start-up order).
#include "atelier/objects/forms/ItemScriptsForm.h"

#include "atelier/objects/forms/ItemAtelierForm.h"
#include "atelier/shell/forms/Forms.h"

TForm7::TForm7(QWidget* parent) : ScriptsForm("Item Scripts", parent)
{
    if (Form18) bindTo(Form18->ItemScriptEntries);
    else bindTo(OwnEntries);
}

void TForm7::bindTo(std::array<atelier::ScriptEntry, atelier::kScriptCount>& entries)
{
    bindStore(std::make_unique<atelier::EntryScriptStore>(entries));
}
