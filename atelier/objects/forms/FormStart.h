// What a form does as it is first shown: its first focus, and its place on the screen.
#pragma once

class QWidget;

// Gives the focus to the first control inside `group` that takes the keyboard focus (a group
// box takes none itself); nothing when it holds none.
void focusFirstChild(QWidget* group);

// Sizes the window to its contents and puts it in the middle of its screen's free area, moved and,
// where it allows, shrunk so that no edge lies off that area.
void placeOnScreen(QWidget* window);

// Shows a sub-form in front without taking the focus: the window that had it (the atelier) keeps
// it, whether or not the window system honours a window shown without activation.
void showWithoutFocus(QWidget* form);
