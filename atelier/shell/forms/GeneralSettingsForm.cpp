// The settings form and its extraction worker.
#include "atelier/shell/forms/GeneralSettingsForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "atelier/shell/core/Config.h"
#include "atelier/shell/core/Extraction.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/forms/Forms.h"
#include "atelier/shell/forms/MainWindow.h"
#include "atelier/shell/forms/PackageBuilderForm.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/StartFolders.h"
#include "platform/Text.h"

namespace {

const char* const kPathNeeded =
    "The Atelier needs a valid path to Vorlane 1074 + QXT 1.4.\n\r\n\rAdjust settings now?\n\r";

// Paths go between the boxes and the file system in the file system's own encoding, never
// through a code page.
QString native(const std::string& s)
{
    return QString::fromStdString(s);
}

std::string pathOf(const QString& text)
{
    return text.toStdString();
}

const char* const kMarkerFile = "Conf\\oname.mes";

// The file a picker starts at: the path the box shows, but never the "NONE" that stands for no
// path at all (it would be offered as a file name).
QString pickerStart(const QLineEdit* box)
{
    const QString shown = box->text();
    return shown == QLatin1String("NONE") ? QString() : shown;
}

} // namespace

ExtractMesThread::ExtractMesThread(TForm10* form, std::filesystem::path gameFolder,
                                   std::filesystem::path confFolder, const std::atomic<bool>* stop)
    : form_(form), gameFolder_(std::move(gameFolder)), confFolder_(std::move(confFolder)), stop_(stop)
{
}

void ExtractMesThread::run()
{
    TForm10* form = form_;
    result_ = atelier::ExtractMesFiles(
        gameFolder_, confFolder_,
        [form](const std::string& line) {
            QMetaObject::invokeMethod(form, [form, line] { form->LogSync(line); }, Qt::BlockingQueuedConnection);
        },
        stop_);
}

TForm10::TForm10(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("Form10");
    setWindowTitle("General Settings");
    setFixedSize(520, 330);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setReadOnly(true);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName("Edit2");
    Edit2->setReadOnly(true);
    SpeedButton1 = new QPushButton("...", this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton2 = new QPushButton("...", this);
    SpeedButton2->setObjectName("SpeedButton2");
    for (QPushButton* b : {SpeedButton1, SpeedButton2}) b->setFixedWidth(30);
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setReadOnly(true);
    RichEdit1->setPlainText("Vorlane Atelier settings ...");
    Label1 = new QLabel("Note: Vorlane Patch 1074 + QXT 1.4 Required ", this);
    Label1->setObjectName("Label1");
    SpeedButton3 = new QPushButton("Apply", this);
    SpeedButton3->setObjectName("SpeedButton3");
    SpeedButton4 = new QPushButton("Cancel", this);
    SpeedButton4->setObjectName("SpeedButton4");

    auto* layout = new QVBoxLayout(this);
    auto row = [&](const QString& caption, QLineEdit* edit, QPushButton* pick) {
        auto* r = new QHBoxLayout;
        auto* l = new QLabel(caption, this);
        l->setFixedWidth(110);
        r->addWidget(l);
        r->addWidget(edit);
        r->addWidget(pick);
        layout->addLayout(r);
    };
    row("Vorlane.exe :", Edit1, SpeedButton1);
    row("WorldEd.exe :", Edit2, SpeedButton2);
    layout->addWidget(RichEdit1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label1, 1);
    bottom->addWidget(SpeedButton3);
    bottom->addWidget(SpeedButton4);
    layout->addLayout(bottom);

    connect(SpeedButton1, &QPushButton::clicked, this, &TForm10::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TForm10::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TForm10::SpeedButton3Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &TForm10::SpeedButton4Click);
}

TForm10::~TForm10()
{
    if (!worker_) return;
    // The program ends: a script that never ends must not hold it, and nothing is reported now.
    if (running_) running_->stop();
    // The worker hands its lines over synchronously: serve them while waiting. Its end is not
    // reported (extractionFinished) while the program ends.
    disconnect(worker_, nullptr, this, nullptr);
    while (worker_ && !worker_->wait(20)) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    delete worker_;
    worker_ = nullptr;
    running_.reset();
}

bool TForm10::extractionRunning() const
{
    return worker_ != nullptr;
}

void TForm10::waitForExtraction()
{
    while (worker_) {
        // The worker hands its lines over synchronously: serve them while waiting.
        if (worker_->wait(20)) {
            QCoreApplication::sendPostedEvents();
            extractionFinished();
            break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

void TForm10::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormActivate();
}

void TForm10::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TForm10::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    if (canClose)
        event->accept();
    else
        event->ignore();
}

void TForm10::FormActivate()
{
    if (QWidget* f = focusWidget()) f->clearFocus();
    std::filesystem::path folder = atelier::atelierFolderFor(platform::programFolder());
    if (folder != atelier::AtelierFolder) atelier::AtelierFolder = folder;
}

void TForm10::log(const QString& line)
{
    RichEdit1->appendPlainText(line);
}

void TForm10::reportConfigProblem(const QString& problem)
{
    log(problem);
    platform::showWarning(this, "General Settings", problem);
}

void TForm10::StopDrawing()
{
    setUpdatesEnabled(false);
}

void TForm10::ContinueDrawing()
{
    setUpdatesEnabled(true);
    update();
}

void TForm10::LogSync(const std::string& line)
{
    StopDrawing();
    log(native(line));
    ContinueDrawing();
}

bool TForm10::askPathNeeded()
{
    platform::MsgResult r = platform::dialogs().message(this, "Path Needed", kPathNeeded,
                                                        platform::MsgIcon::Question, platform::MsgButtons::YesNo);
    if (r == platform::MsgResult::Yes) return true;
    // "No" ends the program; while an install or package build runs it cannot, and the form
    // stays for the modder as after "Yes".
    return !endProgram(this);
}

void TForm10::closeAccepted()
{
    closing_ = true;
    close();
    closing_ = false;
}

void TForm10::SpeedButton1Click()
{
    platform::FileDialogOptions o;
    o.title = "Path to Vorlane.exe Version 1074";
    o.filter = "Vorlane.exe (Vorlane.exe vorlane.exe VORLANE.EXE);;All files (*)";
    // At the path shown; where that names no folder here ("NONE", a Windows path), at home.
    const std::filesystem::path shown = platform::nativePath(platform::toFileName(pickerStart(Edit1)));
    o.initialDir = platform::dialogStartFolder(shown.parent_path(), {});
    o.fileName = platform::fromFileName(shown.filename().string());
    // Only shown here; the path counts once Apply has checked it.
    if (auto path = platform::dialogs().openFile(this, o)) Edit1->setText(*path);
}

void TForm10::SpeedButton2Click()
{
    platform::FileDialogOptions o;
    o.title = "Path to WorldEd";
    o.filter = "WorldEd.exe (WorldEd.exe worlded.exe WORLDED.EXE);;All files (*)";
    // At the path shown; where that names no folder here, in the chosen game's folder (the
    // world editor lies beside the game), else at home.
    const std::filesystem::path shown = platform::nativePath(platform::toFileName(pickerStart(Edit2)));
    const std::filesystem::path game = platform::nativePath(platform::toFileName(pickerStart(Edit1))).parent_path();
    o.initialDir = platform::dialogStartFolder(shown.parent_path(), game);
    o.fileName = platform::fromFileName(shown.filename().string());
    if (auto path = platform::dialogs().openFile(this, o)) Edit2->setText(*path);
}

void TForm10::SpeedButton3Click()
{
    if (worker_) return;  // one extraction at a time
    RichEdit1->clear();
    log("Checking game offsets ...");
    const std::string candidate = pathOf(Edit1->text());
    if (!atelier::configuredFileExists(candidate) ||
        !atelier::IsSupportedGameBuild(platform::nativePath(candidate))) {
        askPathNeeded();
        return;
    }
    log("Vorlane version is compatible.");
    const std::string oldGame = atelier::GameExePath, oldEditor = atelier::WorldEditorPath;
    atelier::GameExePath = candidate;
    atelier::WorldEditorPath = pathOf(Edit2->text());
    // The configuration keeps a world editor only when it is found; one that is not is dropped
    // here too, so install and restore do not refuse a world editor the settings no longer hold.
    if (atelier::WorldEditorPath != "NONE" && !atelier::WorldEditorPath.empty() &&
        !atelier::configuredFileExists(atelier::WorldEditorPath)) {
        log(native("The world editor was not found and is not kept: " + atelier::WorldEditorPath));
        atelier::WorldEditorPath = "NONE";
        Edit2->setText("NONE");
    }
    try {
        atelier::WriteMainConfig();
    } catch (const std::exception& e) {
        atelier::GameExePath = oldGame;
        atelier::WorldEditorPath = oldEditor;
        platform::showError(this, "General Settings", QString::fromStdString(e.what()));
        return;
    }
    std::error_code ec;
    if (std::filesystem::exists(atelier::projectPath(kMarkerFile), ec)) {
        if (Form16) Form16->setEnabled(true);
        closeAccepted();
        return;
    }
    platform::showInfo(this, "Language Files", "Vorlane Atelier will extract language files, it can take some time.");
    log("Retrieving language specific mes files ...");
    std::filesystem::path game = atelier::gameFolder();
    if (!atelier::PrepareExtraction(game)) {
        log("The extraction script could not be copied into the game folder.");
        extractionFailed_ = true;
        platform::showWarning(this, "Language Files",
                              native("The extraction script could not be copied into the game folder, so \"" +
                                     std::string(kMarkerFile) + "\" and the other message files are missing."));
        return;
    }
    extractionFailed_ = false;
    SpeedButton3->setEnabled(false);
    SpeedButton4->setEnabled(false);
    // The worker gets its folders now: it reads none of the process-wide state.
    running_ = std::make_unique<atelier::RunningProgram>(
        "Gathering the game's message files with\n" + platform::join(game, atelier::kExtractScript).string());
    worker_ = new ExtractMesThread(this, game, atelier::projectPath("Conf"), running_->stopFlag());
    connect(worker_, &QThread::finished, this, &TForm10::extractionFinished, Qt::QueuedConnection);
    worker_->start();
}

void TForm10::extractionFinished()
{
    if (!worker_) return;
    worker_->wait();
    const platform::RunResult run = worker_->result();
    delete worker_;
    worker_ = nullptr;
    running_.reset();
    SpeedButton3->setEnabled(true);
    SpeedButton4->setEnabled(true);
    extractionFailed_ = reportExtraction(run);
}

bool TForm10::reportExtraction(const platform::RunResult& run)
{
    std::error_code ec;
    const bool gathered = std::filesystem::exists(atelier::projectPath(kMarkerFile), ec);
    const std::vector<std::string> missing = atelier::MissingMesFiles(atelier::projectPath("Conf"));
    std::string why;
    if (!run.started)
        why = "The extraction script could not be started: " + run.error;
    else if (run.stopped)
        why = "The extraction was stopped: none of the message files it had gathered was taken.";
    else if (run.exitCode != 0)
        why = "The extraction script failed (exit code " + std::to_string(run.exitCode) + ").";
    if (missing.empty() && why.empty()) return false;
    if (!missing.empty()) {
        // Every file the editors will miss, by name, so the modder knows what the game lacks.
        std::string list;
        for (const std::string& name : missing) list += (list.empty() ? "" : ", ") + ("Conf\\" + name);
        std::string text = std::to_string(missing.size()) + " of the " +
                           std::to_string(atelier::GatheredMesFileCount()) +
                           " message files were not gathered: " + list + ".";
        why = why.empty() ? text : why + "\n" + text;
    }
    for (const QString& line : native(why).split('\n')) log(line);
    if (!gathered)
        platform::showWarning(this, "Language Files",
                              native(why) +
                                  "\n\nThe Atelier's editors need the game's message files. You can close the "
                                  "settings and run Apply again later.");
    else
        platform::showWarning(this, "Language Files", native(why));
    return !gathered;
}

bool TForm10::offerToApplyPick()
{
    const std::string picked = pathOf(Edit1->text());
    if (picked == atelier::GameExePath || !atelier::configuredFileExists(picked) ||
        !atelier::IsSupportedGameBuild(platform::nativePath(picked)))
        return false;
    if (platform::dialogs().message(this, "General Settings",
                                    native("The game you picked has not been applied yet:\n" + picked +
                                           "\n\nApply it now?"),
                                    platform::MsgIcon::Question, platform::MsgButtons::YesNo) != platform::MsgResult::Yes)
        return false;
    SpeedButton3Click();
    return true;
}

void TForm10::SpeedButton4Click()
{
    if (atelier::configuredFileExists(atelier::GameExePath))
        close();
    else if (!offerToApplyPick())
        askPathNeeded();
}

void TForm10::FormCloseQuery(bool& canClose)
{
    canClose = true;
    if (worker_) {
        // The extraction is running: the form stays until it is over, or the modder stops it.
        canClose = false;
        atelier::refuseCloseWhileBusy(this);
        return;
    }
    std::error_code ec;
    bool gameExists = atelier::configuredFileExists(atelier::GameExePath);
    if (closing_) {
        // Apply accepted the settings.
    } else if (gameExists && !extractionFailed_ && !std::filesystem::exists(atelier::projectPath(kMarkerFile), ec)) {
        canClose = false;
        SpeedButton3Click();
    } else if (!gameExists) {
        if (offerToApplyPick())
            canClose = false;  // Apply closes the form itself when it succeeds
        else
            canClose = !askPathNeeded();
    }
    if (canClose) {
        // Picks that Apply did not accept are dropped.
        Edit1->setText(native(atelier::GameExePath));
        Edit2->setText(native(atelier::WorldEditorPath));
    }
    // The main window works only with a game path that names an existing file.
    if (Form16 && atelier::configuredFileExists(atelier::GameExePath)) Form16->setEnabled(true);
}
