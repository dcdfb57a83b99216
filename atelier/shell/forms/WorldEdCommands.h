// The main window's "WorldEd" menu commands and the clipboard capture worker that offers the
// world editor's mob files for the stripped-down campaign copy.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include <QObject>
#include <QTimer>

#include "atelier/shell/core/WorldEd.h"

class QAction;
class QWidget;

namespace worlded {

void ExtractCampaign(QWidget* parent);
void DeleteWorkingModule(QWidget* parent);
void SaveModifiedFiles(QWidget* parent);
void UpdateSavedFiles(QWidget* parent);
void RefreshMapsCache();
void LaunchWorldEd(QWidget* parent);
// Turns the capture on or off, with the menu item's caption and bold (default) mark.
void ToggleCapture(QAction* item, bool& captureOn, std::atomic<bool>& stop);

} // namespace worlded

// Polls the clipboard every 500 ms until the stop flag is set; each new text that begins with "G_"
// is looked up among the game folder's mob files on a thread of its own (listing a big game takes
// time) and the result is offered in a box on the user-interface thread.
class MobCaptureThread : public QObject {
    Q_OBJECT
public:
    // The worker lives at most as long as its parent, the owner of the stop flag.
    MobCaptureThread(std::atomic<bool>& stop, QObject* parent);
    ~MobCaptureThread() override;

    // The worker now running (nullptr when none).
    static MobCaptureThread* current();
    // Starts a worker; a worker still running stops first.
    static MobCaptureThread* start(std::atomic<bool>& stop, QObject* parent);

    // Lets the user-interface thread serve a running look-up until it is over.
    void waitForLookup();

public slots:
    // One poll: reads the clipboard and acts on it; ends the worker when the stop flag is set.
    void poll();

private:
    void offer(const atelier::MobCapture::Found& found, const std::filesystem::path& game);

    std::atomic<bool>& stop_;
    QTimer timer_;
    atelier::MobCapture capture_;
    bool busy_ = false;  // a look-up or its box is under way
    std::thread lookup_;
};
