// Runeslate: program entry.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Runeslate");
    QMainWindow window;
    window.setWindowTitle("Runeslate");
    window.show();
    return app.exec();
}
