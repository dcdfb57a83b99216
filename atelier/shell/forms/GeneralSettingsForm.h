// "General Settings": the game executable and world editor paths, the build check on Apply,
// the main configuration file and the first extraction of the game's message files.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QWidget>

#include "atelier/shell/core/State.h"
#include "platform/Process.h"

class TForm10;

// Runs the extraction script of the game folder off the user-interface thread; its output
// reaches the settings log line by line through TForm10::LogSync on the user-interface thread.
class ExtractMesThread : public QThread {
    Q_OBJECT
public:
    // `stop` ends the script when set (it outlives the thread).
    ExtractMesThread(TForm10* form, std::filesystem::path gameFolder, std::filesystem::path confFolder,
                     const std::atomic<bool>* stop);

    // How the script ran (read once the thread has finished).
    const platform::RunResult& result() const { return result_; }

protected:
    void run() override;

private:
    TForm10* form_;
    std::filesystem::path gameFolder_;
    std::filesystem::path confFolder_;
    const std::atomic<bool>* stop_;
    platform::RunResult result_;
};

class TForm10 : public QWidget {
    Q_OBJECT
public:
    explicit TForm10(QWidget* parent = nullptr);
    ~TForm10() override;

    QLineEdit* Edit1 = nullptr;  // game executable (read only; shows the accepted or picked path)
    QLineEdit* Edit2 = nullptr;  // world editor
    QPushButton* SpeedButton1 = nullptr;  // "..."
    QPushButton* SpeedButton2 = nullptr;  // "..."
    QPlainTextEdit* RichEdit1 = nullptr;
    QLabel* Label1 = nullptr;  // the note on the required game build
    QPushButton* SpeedButton3 = nullptr;  // "Apply"
    QPushButton* SpeedButton4 = nullptr;  // "Cancel"

    // Tells the modder, in the log and a box, why the configured game path was not taken.
    void reportConfigProblem(const QString& problem);

    bool extractionRunning() const;
    // Lets the user-interface thread serve the worker until the extraction is over.
    void waitForExtraction();

    void StopDrawing();
    void ContinueDrawing();
    // Adds one line of the extraction's output to the log (user-interface thread).
    void LogSync(const std::string& line);

public slots:
    void FormActivate();
    void FormCloseQuery(bool& canClose);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();

private slots:
    void extractionFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void log(const QString& line);
    // The "Path Needed" question; No ends the program. True when the form stays: the user
    // answered Yes, or No while the program cannot end yet.
    bool askPathNeeded();
    void closeAccepted();
    // Says in the log and in a box what the extraction failed to bring; true when it failed.
    bool reportExtraction(const platform::RunResult& run);
    // Cancel or close with a game picked but not applied: asks whether to apply it. True when
    // the question was asked (Apply ran on Yes).
    bool offerToApplyPick();

    ExtractMesThread* worker_ = nullptr;
    // The script the worker runs, shown with "Stop" while it runs.
    std::unique_ptr<atelier::RunningProgram> running_;
    bool closing_ = false;
    // The last extraction brought no message files: closing no longer runs it again.
    bool extractionFailed_ = false;
};
