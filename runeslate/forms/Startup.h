// The program's start: the splash window with its status line and steps while the main window
// starts up and, when asked for, the list of the game's own scripts is built.
#pragma once

#include <filesystem>
#include <memory>

class TForm1;
class TForm3;

// Shows the splash, creates and starts the main window and closes the splash again. Nothing
// when the first start's Preferences was cancelled (the program ends). An error during the
// steps is reported ("AAAAAARGH! ERROR!!") and the program runs on with what was started.
std::unique_ptr<TForm1> StartRuneslate(const std::filesystem::path& startupFolder, TForm3& splash);
