// The text of an error that a form of the ateliers shows in its box.
#include "atelier/objects/forms/ErrorText.h"

#include "platform/Text.h"

QString errorText(const std::exception& e)
{
    return platform::errorMessage(e);
}
