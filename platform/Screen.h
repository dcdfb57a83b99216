// Windows of the program open inside the available screen, whatever position or size a form
// or a settings file gives them.
#pragma once

class QWidget;

namespace platform {

// Installed once at start-up: every window is moved (and if need be made smaller) into the
// available screen each time it is shown.
void keepWindowsOnScreen();

// Moves one window inside the available area of its screen, making it smaller when it is
// larger than the area.
void moveOnScreen(QWidget* window);

// Moves a window so that its centre is the centre of `owner` (its frame, title bar included),
// then inside the available screen.
void centreOver(QWidget* window, const QWidget* owner);

} // namespace platform
