// Vorlane Edit: program entry. Starts with no save file loaded; File, Open loads one.
#include <QApplication>

#include "vorlane-edit/forms/frmVorEdit.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vorlane Edit");
    QApplication::setApplicationVersion("1.8.0");
    frmVorEdit window;
    window.show();
    return app.exec();
}
