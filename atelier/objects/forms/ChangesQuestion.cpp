// The unsaved-changes question of the ateliers.
#include "atelier/objects/forms/ChangesQuestion.h"

#include "platform/Dialogs.h"

// Puts what and the question on separate lines of one warning; any result but Yes returns false,
// so edits are dropped only on a clear Yes.
bool askToDropChanges(QWidget* parent, const QString& what, const QString& question)
{
    return platform::dialogs().message(parent, "Changes Not Saved", what + " have not been saved.\n" + question,
                                       platform::MsgIcon::Warning,
                                       platform::MsgButtons::YesNo) == platform::MsgResult::Yes;
}
