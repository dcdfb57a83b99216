// Bundlesmith: program entry. Creates the main window (which creates its three dialogs hidden)
// and opens the archive named as the first argument, relative to the current folder or absolute,
// keeping the path as given.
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
    // QApplication took its own options out of argv; the first one left names the archive, as
    // the bytes given (a file name need not be valid text).
    if (argc > 1) form.OpenFromCommandLine(argv[1]);
    return app.exec();
}
