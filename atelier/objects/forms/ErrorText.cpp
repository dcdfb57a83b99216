// The text of an error that a form of the ateliers shows in its box.
#include "atelier/objects/forms/ErrorText.h"

#include "platform/GameText.h"
#include "platform/Text.h"

QString errorText(const std::exception& e)
{
    if (dynamic_cast<const platform::UnrepresentableText*>(&e)) return QString::fromStdString(e.what());
    return platform::fromCp1252(e.what());
}
