// Runeslate's small windows: the splash and progress window (TForm3), the Reference Sheet
// (TForm5), the Compiling window (TForm6) and the about box (TAboutBox).
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

#include "runeslate/core/Macros.h"
#include "runeslate/forms/ZRControls.h"

// Splash and progress: a centred title line, a status line and a smooth bar.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(const QString& title = "Loading Runeslate...", QWidget* parent = nullptr);
    QLabel* Title;
    QLabel* Status;
    TZRProgressBar* ProgressBar1;

    void setStatus(const QString& text);
    void step(int by);
};

// The Reference Sheet: a read-only text and a Hide button; stays on top.
class TForm5 : public QWidget {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);
    QTextEdit* RichEdit1;
    QPushButton* HideButton;

    // Clears the sheet and writes the macros into it.
    void fill(const runeslate::OpcodeMacros& macros);
};

// The Compiling window: five panels and OK.
class TForm6 : public QWidget {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);
    QLabel* FilenamePanel;
    QLabel* StatusPanel;
    QLabel* LinesPanel;
    QLabel* SizePanel;
    QLabel* IdPanel;
    QPushButton* OKButton;

    // The status panel's text, in bold or in normal type.
    void setStatus(const QString& text, bool bold);
    // Another script took the record's place: its name and ID, and no compile's results yet.
    void scriptReplaced(const QString& fileName, int scriptId);
};

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    QLabel* ProductName;
    QPushButton* OKButton;
};
