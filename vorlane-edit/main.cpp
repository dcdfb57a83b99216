// Vorlane Edit: program entry.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vorlane Edit");
    QMainWindow window;
    window.setWindowTitle("Vorlane Edit");
    window.show();
    return app.exec();
}
