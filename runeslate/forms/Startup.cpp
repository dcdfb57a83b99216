// The program's start with the splash window.
#include "runeslate/forms/Startup.h"

#include <QCoreApplication>

#include "platform/Dialogs.h"
#include "runeslate/forms/ListForms.h"
#include "runeslate/forms/SmallForms.h"
#include "runeslate/forms/MainWindow.h"

std::unique_ptr<TForm1> StartRuneslate(const std::filesystem::path& startupFolder, TForm3& splash)
{
    splash.setStatus("Initializing Script Library...");
    splash.ProgressBar1->setRange(0, 100);
    splash.ProgressBar1->setValue(0);
    splash.show();
    QCoreApplication::processEvents();

    auto main = std::make_unique<TForm1>(startupFolder);
    try {
        const bool started = main->FormCreate();
        splash.step(10);
        splash.setStatus(started ? "Creating Editor windows..." : "Terminating Runeslate..");
        QCoreApplication::processEvents();
        if (!started) {
            splash.close();
            return nullptr;
        }
        // The Compiling, Script Properties, Prototype finder and Preferences windows, then the
        // about box and the official script list: the main window made them, a step each.
        for (int i = 0; i < 6; ++i) {
            splash.step(10);
            QCoreApplication::processEvents();
        }
        if (main->Settings.readFileList && main->Settings.useCompressedData) {
            splash.setStatus("Building official script list ...");
            main->Form4->BuildList(main->GameDatDirectory, &splash);
        }
    } catch (const std::exception&) {
        platform::showError(main.get(), "Runeslate", "AAAAAARGH! ERROR!!");
    }
    splash.close();
    return main;
}
