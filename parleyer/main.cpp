// Parleyer: program entry. Opens the dialog file named as the first argument.
#include <filesystem>

#include <QApplication>

#include "parleyer/forms/MainForm.h"
#include "platform/Files.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Parleyer");
    platform::setProgramFolder(std::filesystem::path(QApplication::applicationDirPath().toStdString()));
    parleyer::TMainForm window;
    const QStringList args = QApplication::arguments();
    if (args.size() > 1 && !args.at(1).isEmpty())
        window.LoadDlg(std::filesystem::path(args.at(1).toStdString()));
    window.show();
    return app.exec();
}
