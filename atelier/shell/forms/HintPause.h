// How long a control's hint stays up: the application-wide hint hide pause.
#pragma once

// Hints of every widget stay visible for `ms` milliseconds (installed once per application).
void setHintHidePause(int ms);
