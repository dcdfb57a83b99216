// "Armor Effects".
#include "atelier/objects/forms/ArmorEffectsForm.h"

#include "atelier/objects/forms/ArmorScriptsForm.h"
#include "atelier/shell/forms/Forms.h"

// Makes the shared effects form work on the armor scripts form, looked up at each call.
ScriptsForm* TForm21b::scriptsForm() const { return Form7b; }
