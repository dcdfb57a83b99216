// "Item Scripts".
#include "atelier/objects/forms/TForm7.h"

// Runs the scripts form on its own entries until bindTo supplies another array.
TForm7::TForm7(QWidget* parent) : ScriptsForm("Item Scripts", parent)
{
    bindTo(OwnEntries);
}

void TForm7::bindTo(std::array<atelier::ScriptEntry, atelier::kScriptCount>& entries)
{
    bindStore(std::make_unique<atelier::EntryScriptStore>(entries));
}
