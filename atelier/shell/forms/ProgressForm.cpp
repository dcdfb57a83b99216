// The progress window.
#include "atelier/shell/forms/ProgressForm.h"

#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/Text.h"

TForm14::TForm14(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("Form14");
    setWindowTitle("Progress");
    setFixedSize(300, 70);
    Label1 = new QLabel("Status :  Loading Containers...", this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    atelier::setProgressSink(this);
}

TForm14::~TForm14()
{
    atelier::setProgressSink(nullptr);
}

void TForm14::showStatus(const std::string& text)
{
    showStatusText(platform::fromCp1252(text));
}

void TForm14::showStatusText(const QString& text)
{
    Label1->setText(text);
    // Centred on the form that owns the work: the active window, else the screen.
    QWidget* owner = QApplication::activeWindow();
    QRect area = owner && owner != this ? owner->frameGeometry()
                                        : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid()) move(area.center() - rect().center());
    show();
    raise();
    // The long work runs on the user-interface thread: paint now, not when it is over.
    repaint();
    Label1->repaint();
}

void TForm14::closeProgress()
{
    hide();
}
