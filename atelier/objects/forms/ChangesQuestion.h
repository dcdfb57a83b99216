// The question an atelier asks before edits not yet saved are lost: when it closes, or when it
// opens another file over them.
#pragma once

#include <QString>

class QWidget;

inline constexpr const char* kCloseAllTheSame = "Close the atelier all the same?";
inline constexpr const char* kOpenAnotherAllTheSame =
    "They are lost if another prototype is opened. Open it all the same?";

// Asks "<what> have not been saved." and the question (caption "Changes Not Saved", Yes and No);
// true on Yes.
bool askToDropChanges(QWidget* parent, const QString& what, const QString& question);
