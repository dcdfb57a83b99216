// "Armor Effects".
#include "atelier/objects/forms/TForm21b.h"

#include "atelier/objects/forms/TForm7b.h"
#include "atelier/shell/forms/Forms.h"

// Pairs the armor effects form with the armor scripts form.
ScriptsForm* TForm21b::scriptsForm() const { return Form7b; }
