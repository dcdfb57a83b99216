// "Armor Scripts": bound at creation to the armor atelier, created before it in the start-up order.
#include "atelier/objects/forms/ArmorScriptsForm.h"

#include "atelier/objects/forms/ArmorAtelierForm.h"
#include "atelier/shell/forms/Forms.h"

TForm7b::TForm7b(QWidget* parent) : ScriptsForm("Armor Scripts", parent)
{
    if (Form1) bindTo(Form1->ArmorRecordImage);
}

void TForm7b::bindTo(atelier::ArmorRecordImage& image)
{
    bindStore(std::make_unique<atelier::SplitScriptStore>(image.proto.scripts, image.ScriptFlagWords, image.ScriptCounters));
}
