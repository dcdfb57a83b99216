// The "WorldEd" menu commands of the main window and the clipboard capture worker.
#include "atelier/shell/forms/WorldEdCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QFont>

#include "atelier/shell/core/Extraction.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/forms/Forms.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace worlded {

namespace {

// Uses the error_code form, so a path that can't be queried counts as absent instead of throwing
// into a menu command.
bool folderExists(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(p, ec);
}

// The commands below take an empty path to mean that there is no game folder and return without a
// message.
fs::path game()
{
    return atelier::gameFolder();
}

} // namespace

void ExtractCampaign(QWidget* parent)
{
    // The window keeps responding while the batch runs: a second extraction waits for the first.
    static bool running = false;
    // The flag is static, so it holds for every call, whichever parent window it comes from.
    if (running) {
        platform::showWarning(parent, "Extract Vorlane Campaign",
                              "The campaign is still being extracted. Please wait until it has finished.");
        return;
    }
    if (platform::askQuestion(parent, "Extract Vorlane Campaign",
                              "This will exract the main module to modules\\Vorlane.PATCH5, proceed?") !=
        platform::MsgResult::Yes)
        return;
    fs::path g = game();
    if (g.empty()) return;
    // Runs before the batch is started and only after the user has agreed, since it works on the
    // game folder.
    atelier::PrepareCampaignExtraction(atelier::AtelierFolder, g);
    // The batch runs from the game folder while the window keeps responding; what it says
    // (such as a working module that already exists) goes into the main window's log.
    fs::path batch = platform::join(g, "VorlaneCampaignEditor.bat");
    const fs::path working = platform::join(g, atelier::kWorkingModule);
    // Noted before the batch starts, because afterwards a module that was already there can't be
    // told from one this run created. Only the latter may be deleted after a stop.
    const bool hadWorkingModule = folderExists(working);
    running = true;
    // Output arrives in chunks that need not end where a line ends, so the splitter gathers them
    // into lines; blank ones are not logged.
    atelier::LineSplitter lines([](const std::string& line) {
        if (!line.empty()) atelier::logEvent(" - " + line);
    });
    // Declared outside the block because the result is needed after it, while the block ends the
    // life of "shown" before any of the message boxes below open.
    platform::RunResult r;
    {
        // Shown with "Stop": the packer it runs may never end (a wine that hangs).
        atelier::RunningProgram shown("Extracting the main module to modules\\Vorlane.PATCH5 with\n" +
                                      batch.string());
        r = platform::runner().run(
            batch, {}, g, [&lines](const std::string& chunk) { lines.feed(chunk); }, true, shown.stopFlag());
    }
    running = false;
    // Called once no more chunks can come and before the stop is logged, so the batch's remaining
    // output stands ahead of that entry.
    lines.finish();
    // A stop is the user's own choice and gets its own message; returning here keeps it away from
    // the start report at the end.
    if (r.stopped) {
        // A working module the stopped extraction had only begun is not left for the world editor.
        if (!hadWorkingModule && folderExists(working)) platform::deleteTree(working);
        atelier::logEvent(" - The extraction was stopped.");
        platform::showWarning(parent, "Extract Vorlane Campaign",
                              hadWorkingModule ? "The extraction was stopped."
                                               : "The extraction was stopped; the unfinished "
                                                 "modules\\Vorlane.PATCH5 was removed.");
        return;
    }
    reportNotStarted(parent, batch, r);
}

void DeleteWorkingModule(QWidget* parent)
{
    fs::path g = game();
    // Without an extracted module there is nothing to delete, so the question isn't even asked.
    if (g.empty() || !folderExists(platform::join(g, atelier::kWorkingModule))) return;
    if (platform::askQuestion(parent, "Delete Vorlane Module",
                              "This will delete the extracted module (Vorlane.PATCH5), proceed?") !=
        platform::MsgResult::Yes)
        return;
    atelier::DeleteWorkingModule(g);
}

void SaveModifiedFiles(QWidget* parent)
{
    fs::path g = game();
    if (g.empty() || !folderExists(platform::join(g, atelier::kWorkingModule))) return;
    if (platform::askQuestion(parent, "Retrieve Modded Files",
                              "This will copy new files and modified sectors inside :\r\n"
                              "Vorlane\\modules\\Vorlane.PATCH_CLEAN\\\r\n\r\n"
                              "It contains a stripped down version of your campaign mod.\r\n\r\n"
                              "Do you want to proceed?") == platform::MsgResult::No)
        return;
    atelier::SavedFilesResult r;
    try {
        // The current time goes in as an argument; an exception from the copying ends in an error
        // box instead of leaving the menu command.
        r = atelier::SaveModifiedFiles(g, std::chrono::system_clock::now());
    } catch (const std::exception& e) {
        platform::showError(parent, "Retrieve Modded Files", QString::fromLocal8Bit(e.what()));
        return;
    }
    // On the first use there is no earlier reference time to compare with, so the user is told
    // that it has now been set and no count is shown.
    if (r.firstTime) {
        platform::showInfo(parent, "WorldEd Sector File",
                           "This is the first time you check for modded files, this will set the current date "
                           "and time as reference.");
        return;
    }
    platform::showInfo(parent, "Modified Game Files",
                       QString::asprintf("Vorlane Atelier has detected %d new files or modified sectors.", r.count));
}

void UpdateSavedFiles(QWidget* parent)
{
    fs::path g = game();
    // Needs both modules: the working one as the source of newer versions and the clean one that
    // holds the files already saved. If either is absent the command ends silently.
    if (g.empty() || !folderExists(platform::join(g, atelier::kWorkingModule)) ||
        !folderExists(platform::join(g, atelier::kCleanModule)))
        return;
    if (platform::askQuestion(parent, "Update Modded Files",
                              "This will get the latest version of the files you already saved.\r\n\r\n"
                              "Do you want to proceed?") == platform::MsgResult::No)
        return;
    int count = 0;
    try {
        count = atelier::UpdateSavedFiles(g);
    } catch (const std::exception& e) {
        platform::showError(parent, "Update Modded Files", QString::fromLocal8Bit(e.what()));
        return;
    }
    platform::showInfo(parent, "Modded Files Updated",
                       QString::asprintf("Vorlane Atelier has updated %d files.", count));
}

void RefreshMapsCache()
{
    fs::path g = game();
    if (!g.empty()) atelier::ClearMapsCache(g);
}

// The game folder is also passed as the folder to start in, as for the extraction batch.
void LaunchWorldEd(QWidget* parent)
{
    fs::path g = game();
    if (g.empty()) return;
    // The world editor of the game folder, not the one the settings name.
    fs::path editor = platform::join(g, "WorldEd.exe");
    reportNotStarted(parent, editor, platform::runner().start(editor, {"-unassigned"}, g));
}

// The caller owns both captureOn and the stop flag; the flag must outlive the worker, which keeps
// a reference to it.
void ToggleCapture(QAction* item, bool& captureOn, std::atomic<bool>& stop)
{
    QFont f = item->font();
    if (captureOn) {
        // Only raises the flag. The worker ends itself at its next poll, up to 500 ms later, or
        // after an open question has been answered.
        stop = true;
        captureOn = false;
        item->setText("Capture mob files from WorlEd's clipboard    [ OFF ]");
        f.setBold(false);
    } else {
        // The worker's constructor lowers the flag again, so a stop left from the last switch-off
        // doesn't end the new worker. The menu item becomes its parent and deletes it at the
        // latest when it is itself destroyed.
        MobCaptureThread::start(stop, item);
        captureOn = true;
        item->setText("Capture mob files from WorlEd's clipboard    [ ON ]");
        f.setBold(true);
    }
    item->setFont(f);
}

} // namespace worlded

namespace {
// The one worker that counts as running. It doesn't own the object: the parent or deleteLater()
// does the deleting, and the pointer is cleared when that worker ends.
MobCaptureThread* g_current = nullptr;
}

MobCaptureThread::MobCaptureThread(std::atomic<bool>& stop, QObject* parent) : QObject(parent), stop_(stop)
{
    stop_ = false;
    timer_.setInterval(500);
    connect(&timer_, &QTimer::timeout, this, &MobCaptureThread::poll);
    timer_.start();
}

MobCaptureThread::~MobCaptureThread()
{
    // Destroying a std::thread that is still joinable terminates the program, and the look-up uses
    // this object's capture_, so it must be over first.
    if (lookup_.joinable()) lookup_.join();
    // start() may already have put a newer worker here, which must stay.
    if (g_current == this) g_current = nullptr;
}

// The order matters: the look-up posts its result before its thread ends, so after the join the
// call is certain to be queued and can be delivered at once. The box of offer() may therefore open
// inside this call.
void MobCaptureThread::waitForLookup()
{
    if (lookup_.joinable()) lookup_.join();
    // The look-up's result reaches this object as a posted call.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

MobCaptureThread* MobCaptureThread::current()
{
    return g_current;
}

MobCaptureThread* MobCaptureThread::start(std::atomic<bool>& stop, QObject* parent)
{
    // The old worker is stopped through its timer, not the flag, because the new worker's
    // constructor lowers that shared flag and the old one would go on polling.
    if (g_current) {
        g_current->timer_.stop();
        g_current->deleteLater();
    }
    g_current = new MobCaptureThread(stop, parent);
    return g_current;
}

void MobCaptureThread::poll()
{
    // Tested before the stop flag, so a worker switched off during a question isn't deleted until
    // offer() has finished.
    if (busy_) return;  // a look-up or a question of an earlier poll is still under way
    if (stop_) {
        timer_.stop();
        // Cleared at once so that current() no longer returns a worker about to go; the deletion
        // itself is deferred because this code runs inside a signal of the worker's own timer.
        if (g_current == this) g_current = nullptr;
        deleteLater();
        return;
    }
    // The clipboard is read here; object names are matched against file names, in the file
    // system's own encoding.
    const std::string text = platform::clipboardText().toStdString();
    if (!capture_.accept(text)) return;
    // Set before the thread starts and cleared at the end of offer(). In between, poll() doesn't
    // touch capture_, which the look-up thread is using.
    busy_ = true;
    const std::filesystem::path game = atelier::gameFolder();
    // The previous thread has already delivered its result, so this hardly waits, but assigning to
    // a std::thread that is still joinable would terminate the program.
    if (lookup_.joinable()) lookup_.join();
    lookup_ = std::thread([this, text, game] {
        atelier::MobCapture::Found found = capture_.find(text, game);
        // The queued call moves the result to the thread this object lives in, where message boxes
        // may be shown.
        QMetaObject::invokeMethod(this, [this, found, game] { offer(found, game); }, Qt::QueuedConnection);
    });
}

// A result that is neither an offer nor a missing file shows nothing and only frees the worker for
// the next poll.
void MobCaptureThread::offer(const atelier::MobCapture::Found& found, const std::filesystem::path& game)
{
    if (found.kind == atelier::MobCapture::Kind::Offer) {
        QString name = QString::fromStdString(found.file.filename().string());
        if (platform::askQuestion(nullptr, "WorldEd Mob File",
                                  "Vorlane Atelier has detected a mob file from WorldEd.\r\nDo you want to save "
                                  "it?\r\n\r\n" + name) == platform::MsgResult::Yes)
            atelier::MobCapture::save(found.file, game);
    } else if (found.kind == atelier::MobCapture::Kind::Missing) {
        platform::showWarning(nullptr, "WorldEd Mob File",
                              "This Mob file doesn't exist yet, save your map first. It may be embedded into the "
                              "sector file, like scenery.");
    }
    // Cleared only after the box is closed: the timer keeps firing while a box is open, and an
    // earlier reset would let another poll open a second one.
    busy_ = false;
}
