// Parleyer: program entry. Opens the dialog file named as the first argument.
#include <filesystem>

#include <QApplication>

#include "parleyer/forms/MainWindow.h"
#include "platform/Files.h"
#include "platform/Screen.h"
#include "platform/Text.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::keepWindowsOnScreen();
    QApplication::setApplicationName("Parleyer");
    platform::setProgramFolder(std::filesystem::path(QApplication::applicationDirPath().toStdString()));
    parleyer::TMainForm window;
    // The arguments left once Qt took its own, each name kept as its bytes.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << platform::fromFileName(argv[i]);
    window.OpenFromCommandLine(arguments);
    window.show();
    return app.exec();
}
