// The progress window: a small always-on-top window with one status line, shown during the
// long loads of the ateliers (through the core's progress hook). While the shell waits for a
// program (the packer, an extraction script) it names that program and offers "Stop".
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "atelier/shell/core/State.h"

class TForm14 : public QWidget, public atelier::ProgressSink {
    Q_OBJECT
public:
    explicit TForm14(QWidget* parent = nullptr);
    ~TForm14() override;

    // Sets Label1, shows the window centred on the active form and paints it at once.
    void showStatus(const std::string& text) override;
    void showStatusText(const QString& text) override;
    // The same for a program the work waits for, with StopButton shown.
    void showRunning(const std::string& text) override;
    void closeProgress() override;

    QLabel* Label1 = nullptr;
    QPushButton* StopButton = nullptr;  // "Stop": ends the program the work waits for

private:
    void showCentred();
};
