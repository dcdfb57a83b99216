// VorlaneAtelier: program entry. The Glow build applies the "Glow" style before the forms exist.
#include <QApplication>

#include "atelier/shell/forms/Forms.h"
#include "atelier/shell/forms/GlowStyle.h"
#include "atelier/shell/forms/MainWindow.h"
#include "platform/Screen.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::keepWindowsOnScreen();
    QApplication::setApplicationName("Vorlane Atelier");
#ifdef VORLANE_GLOW
    app.setStyleSheet(glowStyleSheet());
#endif
    createForms();
    Form16->show();
    int rc = app.exec();
    destroyForms();
    return rc;
}
