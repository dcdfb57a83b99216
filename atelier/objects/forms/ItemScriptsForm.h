// The "Item Scripts" sub-form: the scripts form working on whole script entries.
#pragma once

#include <array>

#include "atelier/objects/core/ProtoRecord.h"
#include "atelier/objects/forms/ScriptsForm.h"

class TForm7 : public ScriptsForm {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);
    // The item atelier's entries; without an item atelier the form edits OwnEntries.
    void bindTo(std::array<atelier::ScriptEntry, atelier::kScriptCount>& entries);
    std::array<atelier::ScriptEntry, atelier::kScriptCount> OwnEntries{};
};
