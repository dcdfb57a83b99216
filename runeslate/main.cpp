// Runeslate: program entry. Shows the splash window while the main window starts up (the
// settings, the opcode tables and, when asked for, the list of the game's own scripts), then
// runs the main window.
#include <filesystem>

#include <QApplication>

#include "runeslate/forms/SmallForms.h"
#include "runeslate/forms/Startup.h"
#include "runeslate/forms/MainWindow.h"
#include "platform/Screen.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::keepWindowsOnScreen();
    QApplication::setApplicationName("Runeslate 1.0");

    TForm3 splash;
    std::unique_ptr<TForm1> main = StartRuneslate(std::filesystem::current_path(), splash);
    if (!main) return 0;
    main->show();
    return app.exec();
}
