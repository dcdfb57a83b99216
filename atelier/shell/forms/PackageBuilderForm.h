// The package builder "Vorlane Package Manager": turns the project into a mod package folder
// below "Pack\Compiled\". Also the main window's install and restore commands, which report
// their results the same way.
#pragma once

#include <QWidget>

#include "atelier/shell/core/Install.h"
#include "platform/Dialogs.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TForm20 : public QWidget {
    Q_OBJECT
public:
    explicit TForm20(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label1;  // the note above the fields
    QLabel* Label2;
    QLineEdit* Edit2;  // "Mod Name :"
    QLabel* Label3;
    QLineEdit* Edit1;  // the preview picture
    QToolButton* SpeedButton3;
    QLabel* Label4;
    QPlainTextEdit* RichEdit1;  // "Mod Description :"
    QPushButton* SpeedButton2;  // "Create Package"
    QPushButton* SpeedButton1;  // "Exit"
    platform::FileDialogOptions OpenDialog1;

    static constexpr int kDescriptionMaxLength = 255;

public slots:
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void RichEdit1Change();
};

namespace atelier {

// "Apply Directly to Vorlane !": asks, installs the project into the game and reports.
void ApplyModToVorlane(QWidget* parent);
// "Restore Vorlane Content": asks, restores the game and reports.
void RestoreVorlaneContent(QWidget* parent);
// While an install or package build runs, or a program the shell waits for: says so, offering to
// stop that program, and returns true (the window stays open).
bool refuseCloseWhileBusy(QWidget* parent);
// Shows a refusal or the failed steps of an install, restore or package build; true on success.
bool reportOperation(QWidget* parent, const QString& caption, const OperationResult& result,
                     const QString& failedIntro);

} // namespace atelier
