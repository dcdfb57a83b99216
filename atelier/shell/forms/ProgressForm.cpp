// The progress window.
#include "atelier/shell/forms/ProgressForm.h"

#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/Text.h"

namespace {
constexpr QSize kStatusSize(300, 70);
constexpr QSize kRunningSize(420, 120);
} // namespace

TForm14::TForm14(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("Form14");
    setWindowTitle("Progress");
    setFixedSize(kStatusSize);
    Label1 = new QLabel("Status :  Loading Containers...", this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    StopButton = new QPushButton("Stop", this);
    StopButton->setObjectName("StopButton");
    StopButton->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(StopButton, 0, Qt::AlignHCenter);
    connect(StopButton, &QPushButton::clicked, this, [this] {
        atelier::stopRunningProgram();
        StopButton->setEnabled(false);
        Label1->setText(Label1->text() + "\nStopping ...");
    });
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
    StopButton->hide();
    Label1->setWordWrap(false);
    setFixedSize(kStatusSize);
    Label1->setText(text);
    showCentred();
}

void TForm14::showRunning(const std::string& text)
{
    // The text names programs and folders: file names, not game text.
    Label1->setWordWrap(true);
    Label1->setText(platform::fromFileName(text));
    StopButton->setEnabled(true);
    StopButton->show();
    setFixedSize(kRunningSize);
    showCentred();
}

void TForm14::showCentred()
{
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
    // Work that showed its own status while a program still runs (a load in an atelier opened
    // meanwhile) is done: the program stays in sight with its "Stop".
    if (const atelier::RunningProgram* running = atelier::runningProgram()) {
        showRunning(running->text());
        return;
    }
    StopButton->hide();
    hide();
}
