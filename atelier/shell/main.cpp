// VorlaneAtelier: program entry. The Glow build applies the "Glow" style before the forms exist.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vorlane Atelier");
    QMainWindow window;
    window.setWindowTitle("Vorlane Atelier 1.4.1");
    window.show();
    return app.exec();
}
