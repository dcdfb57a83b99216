// Parleyer: program entry.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Parleyer");
    QMainWindow window;
    window.setWindowTitle("Parleyer");
    window.show();
    return app.exec();
}
