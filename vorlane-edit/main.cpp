// Vorlane Edit: program entry. Starts with no save file loaded; File, Open loads one.
#include <QApplication>

#include "vorlane-edit/forms/MainWindow.h"
#include "platform/Screen.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::keepWindowsOnScreen();
    QApplication::setApplicationName("Vorlane Edit");
    QApplication::setApplicationVersion("1.8.0");
    frmVorEdit window;
    window.show();
    return app.exec();
}
