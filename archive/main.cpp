// Bundlesmith: program entry.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Bundlesmith");
    QMainWindow window;
    window.setWindowTitle("Bundlesmith");
    window.show();
    return app.exec();
}
