// Parleyer: program entry. Opens the dialog file named as the first argument.
#include <filesystem>

#include <QApplication>

#include "parleyer/forms/MainWindow.h"
#include "platform/Files.h"
#include "platform/Screen.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::keepWindowsOnScreen();
    QApplication::setApplicationName("Parleyer");
    platform::setProgramFolder(std::filesystem::path(QApplication::applicationDirPath().toStdString()));
    parleyer::TMainForm window;
    window.OpenFromCommandLine(QApplication::arguments());
    window.show();
    return app.exec();
}
