// The package builder form and the main window's install and restore commands.
#include "atelier/shell/forms/PackageBuilderForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "atelier/shell/core/Package.h"
#include "atelier/shell/core/Packer.h"
#include "atelier/shell/forms/Forms.h"
#include "atelier/shell/forms/MainWindow.h"
#include "platform/StartFolders.h"
#include "platform/Text.h"

namespace {

// Caps how many problems are listed one by one, so a message box stays readable when many steps
// fail.
constexpr int kShownProblems = 10;

// Builds one "- " line per problem for a message box. Ten problems give ten lines and no summary;
// thirteen give ten lines followed by "- ... and 3 more".
QString problemList(const atelier::Problems& problems)
{
    QString out;
    int shown = 0;
    for (const std::string& p : problems) {
        // The test reads the count from before this problem, so it first holds at the eleventh
        // one. The summary line is therefore added only when at least one problem is left out.
        if (shown++ == kShownProblems) {
            out += QString("- ... and %1 more\n").arg(problems.size() - kShownProblems);
            break;
        }
        out += "- " + QString::fromStdString(p) + "\n";
    }
    return out;
}

} // namespace

namespace atelier {

// Returns true when the caller must keep its window open. A program being waited for is handled
// before the general busy test, because only that case offers the user a way to stop the work.
bool refuseCloseWhileBusy(QWidget* parent)
{
    // A program the command waits for may never end (a wine that hangs): the modder may stop it.
    if (const RunningProgram* running = runningProgram()) {
        // The text is copied before a box opens, and `running` is not used again once a box has
        // been shown.
        const QString program = platform::fromFileName(running->text());
        // A stop that was already asked for is not offered again; the user is only told to wait.
        if (running->stopRequested()) {
            platform::showWarning(parent, "Please wait",
                                  "Please wait: Vorlane Atelier is stopping\n" + program +
                                      "\n\nThe window can be closed once it has ended.");
            return true;
        }
        if (platform::askQuestion(parent, "Please wait",
                                  "Vorlane Atelier is waiting for a program that is still running:\n" + program +
                                      "\n\nStop it now? The command it belongs to then ends as a failure and "
                                      "leaves the game as it was; the window can be closed once it has ended.",
                                  platform::MsgButtons::YesNo) == platform::MsgResult::Yes)
            stopRunningProgram();
        // True even after Yes: the stop has only been requested, and the command that waits for
        // the program still has to end. The user closes the window again afterwards.
        return true;
    }
    if (!PackerSession::busy()) return false;
    platform::showWarning(parent, "Please wait",
                          "Please wait: Vorlane Atelier is still installing into the game or building a "
                          "package.\nThe window can be closed once it has finished.");
    return true;
}

// A second install, restore or package build is refused while one runs (the packer lets the
// window respond meanwhile), before its question is asked.
static bool refuseWhileBusy(QWidget* parent)
{
    if (!PackerSession::busy()) return false;
    platform::showWarning(parent, "Packer Busy", kBusyText);
    return true;
}

// Turns a result into at most one warning and returns true only when the operation ran without a
// single problem. The success message is left to the caller, and so are the result's notes, which
// are not looked at here.
bool reportOperation(QWidget* parent, const QString& caption, const OperationResult& result,
                     const QString& failedIntro)
{
    switch (result.status) {
    case OperationStatus::Busy:
        platform::showWarning(parent, "Packer Busy", QString::fromStdString(result.refusal));
        return false;
    case OperationStatus::Refused:
        platform::showWarning(parent, caption, platform::fromFileName(result.refusal));
        return false;
    // Done means that the operation ran, not that it succeeded; the problem list decides that
    // below.
    case OperationStatus::Done:
        break;
    }
    if (result.problems.empty()) return true;
    // The count is filled into its own string before the joining, so a percent sign in
    // `failedIntro` stays as it is. Three problems give the intro, then " 3 step(s) failed:" and
    // the list.
    platform::showWarning(parent, caption,
                          failedIntro + QString(" %1 step(s) failed:\n\n").arg(result.problems.size()) +
                              problemList(result.problems));
    return false;
}

// What stands against the command, said before its question is asked and logged as a refusal
// found later is; true when refused.
static bool refuseBeforeAsking(QWidget* parent, const QString& caption, const char* event,
                               const std::string& refusal)
{
    // An empty text means nothing stands against the command, so nothing is logged or shown.
    if (refusal.empty()) return false;
    logRefusal(event, refusal);
    platform::showWarning(parent, caption, platform::fromFileName(refusal));
    return true;
}

// Goes from the busy test to the advance check, the question, the installation and the report. The
// busy test comes first so that the check is not run while another operation is under way. The
// result can still come back as busy or refused after the question, and `reportOperation` covers
// those cases too.
void ApplyModToVorlane(QWidget* parent)
{
    if (refuseWhileBusy(parent)) return;
    if (refuseBeforeAsking(parent, "Applying Changes", kInstallRefusedEvent, CheckInstall())) return;
    auto answer = platform::askQuestion(
        parent, "Applying Changes",
        "The Atelier will overwrite Vorlane\\data\\ folder and .patch6 file.\n\rPlease make sure you have a "
        "backup of other content you had there.\n\r\n\rDo you want to proceed? (Really Fast)",
        platform::MsgButtons::OkCancel);
    if (answer != platform::MsgResult::Ok) return;
    // Override cursors are stacked, so this call needs its matching restore. The restore comes
    // before the report so that the message boxes appear with the normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    OperationResult result = InstallProject(true);
    QApplication::restoreOverrideCursor();
    if (reportOperation(parent, "Applying Changes", result, "Vorlane Content was not updated completely."))
        platform::showInfo(parent, "Vorlane is Ready", "Vorlane Content has been updated successfully!\n\r\n\r");
}

// Follows the same order as `ApplyModToVorlane`, with the checks and the log event of a restore.
// Any answer but Ok leaves before `RestoreGame` is called.
void RestoreVorlaneContent(QWidget* parent)
{
    if (refuseWhileBusy(parent)) return;
    if (refuseBeforeAsking(parent, "Restoring Vorlane Content", kRestoreRefusedEvent, CheckRestore())) return;
    auto answer = platform::askQuestion(
        parent, "Restoring Vorlane Content",
        "This will restore Vorlane Game Files and delete previous mods.\n\rYour current Atelier Project will "
        "not be affected.\n\r\n\rDo you want to restore ?",
        platform::MsgButtons::OkCancel);
    if (answer != platform::MsgResult::Ok) return;
    OperationResult result = RestoreGame();
    if (reportOperation(parent, "Restoring Vorlane Content", result, "Vorlane content was not restored completely."))
        platform::showInfo(parent, "Vorlane Restored", "Vorlane content has been restored.");
}

} // namespace atelier

// The window flag keeps the form a separate window even when it has a parent. Its controls are
// owned through Qt's parent links, so none of them is deleted by hand.
TForm20::TForm20(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName("Form20");
    setWindowTitle("Vorlane Package Manager");

    GroupBox1 = new QGroupBox("   New Vorlane Package   ", this);
    Label1 = new QLabel("This will produce an auto-install Package for Vorlane. Make sure you have tested your "
                        "current project before this step.",
                        GroupBox1);
    Label1->setWordWrap(true);
    Label2 = new QLabel("Mod Name :", GroupBox1);
    Edit2 = new QLineEdit("MyMod", GroupBox1);
    // Limits typing to the packer's own constant; `checkPackageName` still judges the name when
    // the package is created.
    Edit2->setMaxLength(static_cast<int>(atelier::kPackageNameMaxLength));
    Label3 = new QLabel("Mod Preview ( PNG 190x334 or stretched/fit )", GroupBox1);
    Edit1 = new QLineEdit(GroupBox1);
    SpeedButton3 = new QToolButton(GroupBox1);
    SpeedButton3->setText("...");
    Label4 = new QLabel("Mod Description :", GroupBox1);
    RichEdit1 = new QPlainTextEdit(GroupBox1);
    RichEdit1->setPlainText("MyModName\n\nMy Mod Details\n\n-XXX\n-XXX\n-XXX");
    SpeedButton2 = new QPushButton("Create Package", this);
    SpeedButton1 = new QPushButton("Exit", this);
    OpenDialog1.title = "Select Preview PNG";
    OpenDialog1.filter = "Png Image (*.png)";

    auto* preview = new QHBoxLayout;
    preview->addWidget(Edit1);
    preview->addWidget(SpeedButton3);
    auto* fields = new QVBoxLayout(GroupBox1);
    fields->addWidget(Label1);
    fields->addWidget(Label2);
    fields->addWidget(Edit2);
    fields->addWidget(Label3);
    fields->addLayout(preview);
    fields->addWidget(Label4);
    fields->addWidget(RichEdit1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(SpeedButton1);
    auto* main = new QVBoxLayout(this);
    main->addWidget(GroupBox1);
    main->addLayout(buttons);

    connect(SpeedButton1, &QPushButton::clicked, this, &TForm20::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TForm20::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm20::SpeedButton3Click);
    // Connected after the sample description was set, so filling it in does not run the slot.
    connect(RichEdit1, &QPlainTextEdit::textChanged, this, &TForm20::RichEdit1Change);
}

void TForm20::showEvent(QShowEvent* event)
{
    // Opens centred on the main window.
    QWidget* owner = parentWidget() ? parentWidget() : static_cast<QWidget*>(Form16);
    // Without a parent and without a main window, the position is left to the window system.
    if (owner) {
        QRect frame = owner->frameGeometry();
        // Subtracting the form's own centre gives its top left corner. An owner centred at (600,
        // 500) and a form of 401 by 301, whose centre is (200, 150), give (400, 350). This runs at
        // every show event, so a position the user chose is not kept once the form is hidden and
        // shown again.
        move(frame.center() - rect().center());
    }
    QWidget::showEvent(event);
}

// Keeps the description within its limit, however the text got in. The cut is made at the end, so
// typing in the middle of a full description pushes its last characters out.
void TForm20::RichEdit1Change()
{
    QString text = RichEdit1->toPlainText();
    if (text.size() <= kDescriptionMaxLength) return;
    // Replacing the text would otherwise emit `textChanged` and enter this slot again.
    QSignalBlocker block(RichEdit1);
    RichEdit1->setPlainText(text.left(kDescriptionMaxLength));
    // `setPlainText` puts the caret at the start and clears the undo history. The caret goes to
    // the end, even if the user was typing further up.
    RichEdit1->moveCursor(QTextCursor::End);
}

void TForm20::SpeedButton1Click()
{
    // Goes through `closeEvent`, so Exit is refused during a running operation just like the
    // window's own close button.
    close();
}

void TForm20::SpeedButton3Click()
{
    OpenDialog1.initialDir = platform::dialogStartFolder({}, {});
    // A dialog that returns no path leaves the earlier entry as it was.
    if (auto path = platform::dialogs().openFile(this, OpenDialog1)) Edit1->setText(*path);
}

// Fills the request once, before any check or question, and the same request is then checked and
// built. Changes made to the fields after that do not reach this package.
void TForm20::SpeedButton2Click()
{
    atelier::PackageRequest request;
    request.name = Edit2->text().toStdString();
    // The editor's lines: a final line break starts no further line.
    QStringList lines = RichEdit1->toPlainText().split('\n');
    // "A\nB\n" splits into "A", "B" and an empty part, which is dropped. Only one is removed, so
    // "A\n\n" keeps one blank line, and an empty editor gives no lines at all.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    for (const QString& line : lines) request.descriptionLines.push_back(line.toStdString());
    request.previewPath = Edit1->text().trimmed().toStdString();
    request.pumpEvents = true;

    switch (atelier::checkPackageName(request.name)) {
    case atelier::PackageNameCheck::Exists:
        platform::showWarning(this, "Package Already Exists",
                              "The name you have chosen already exists, please delete this package's folder or "
                              "choose another name.");
        return;
    case atelier::PackageNameCheck::Invalid:
        platform::showWarning(this, "Package Name", QString::fromStdString(atelier::PackageNameProblem(request.name)));
        return;
    case atelier::PackageNameCheck::Ok:
        break;
    }
    if (atelier::PackerSession::busy()) {
        platform::showWarning(this, "Packer Busy", atelier::kBusyText);
        return;
    }
    // Everything that can be checked is, before the question.
    if (atelier::refuseBeforeAsking(this, "Creating Package", atelier::kPackageRefusedEvent,
                                    atelier::CheckPackage(request)))
        return;
    auto answer = platform::askQuestion(
        this, "Creating Package",
        "This will create and compile all the necessary files. (Really Fast)\n\rDo you want to proceed?",
        platform::MsgButtons::OkCancel);
    if (answer != platform::MsgResult::Ok) return;

    // Disabled during the build so that a second click cannot start this command again while
    // events are handled.
    SpeedButton2->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    atelier::OperationResult result = atelier::CreatePackage(request);
    QApplication::restoreOverrideCursor();
    SpeedButton2->setEnabled(true);
    if (atelier::reportOperation(this, "Creating Package", result,
                                 "The package was not built and its unfinished folder was removed."))
    {
        platform::showInfo(this, "Package Created",
                           "Vorlane Package created successfuly!\n\rSaved to \\VorlaneAtelier\\Pack\\Compiled\\\n\r");
        // Notes are shown only after a build without problems, each in its own box after the
        // success message.
        for (const std::string& note : result.notes)
            platform::showWarning(this, "Creating Package", QString::fromStdString(note));
    }
}

void TForm20::closeEvent(QCloseEvent* event)
{
    // Closing while the package is built would hide its result.
    if (atelier::refuseCloseWhileBusy(this)) {
        // Ignoring the event is what keeps the window open; returning alone would not cancel the
        // close.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
