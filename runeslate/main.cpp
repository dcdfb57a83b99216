// Runeslate: program entry. Shows the splash window while the main window starts up (the
// settings, the opcode tables and, when asked for, the list of the game's own scripts), then
// runs the main window.
#include <filesystem>

#include <QApplication>

#include "runeslate/forms/ListForms.h"
#include "runeslate/forms/SmallForms.h"
#include "runeslate/forms/TForm1.h"
#include "platform/Screen.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::keepWindowsOnScreen();
    QApplication::setApplicationName("Runeslate 1.0");

    TForm3 splash;
    splash.setStatus("Initializing Script Library...");
    splash.ProgressBar1->setRange(0, 100);
    splash.show();
    QCoreApplication::processEvents();

    TForm1 main(std::filesystem::current_path());
    const bool started = main.FormCreate();
    splash.step(10);
    splash.setStatus(started ? "Creating Editor windows..." : "Terminating Runeslate..");
    QCoreApplication::processEvents();
    if (!started) return 0;
    splash.step(60);

    if (main.Settings.readFileList && main.Settings.useCompressedData) {
        splash.setStatus("Building official script list ...");
        QCoreApplication::processEvents();
        main.Form4->BuildList(main.GameDatDirectory);
    }
    splash.step(30);
    splash.close();
    main.show();
    return app.exec();
}
