// Bundlesmith: program entry. Creates the main window (which creates its three dialogs hidden)
// and opens the archive named as the first argument, relative to the current folder or absolute.
#include <QApplication>

#include "archive/forms/MainWindow.h"
#include "platform/Screen.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::keepWindowsOnScreen();
    QApplication::setApplicationName("Bundlesmith");
    TForm1 form;
    form.show();
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) form.OpenFromCommandLine(args.at(1));
    return app.exec();
}
