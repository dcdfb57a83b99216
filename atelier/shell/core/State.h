// VorlaneAtelier's process-wide state: the project folder, the game paths, the language
// table, the number ranges of new objects and the effect count. Set at start-up by the main
// window and the settings form; read by every editor.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

class QString;

namespace atelier {

struct ProtoRange {
    std::int32_t first;
    std::int32_t last;
    const char* folder;  // below the project folder, e.g. "Armors\"
    bool contains(std::int32_t n) const { return n >= first && n <= last; }
};

struct ProtoRangeTable {
    ProtoRange weapons{6199, 6399, "Weapons\\"};
    ProtoRange armor{8313, 8813, "Armors\\"};
    ProtoRange items{10165, 10365, "Items\\"};
    ProtoRange schematics{14150, 14950, "Schematics\\"};
};

constexpr std::size_t kLanguageEntries = 501;

// The project folder: the program's folder followed by "Atelier" (a folder path).
inline std::filesystem::path AtelierFolder;
// Line 1 and line 2 of "Conf\Config.conf" ("NONE" when that file is missing).
inline std::string GameExePath;
inline std::string WorldEditorPath;
inline std::array<std::string, kLanguageEntries> LanguageTable;
inline ProtoRangeTable ProtoRanges;
inline std::int32_t EffectCount = 2000;

// A path below the project folder, written as the program writes it ("Conf\Config.conf").
std::filesystem::path projectPath(std::string_view relative);
// The preview picture "<art>_0_0_0.bmp" of an art named in a message file (in the game's code
// page) in one of the project's picture folders ("Conf\Pics\Inventory\"); empty when the name
// is not one plain file name or the folder has no such picture.
std::filesystem::path previewPicture(std::string_view folder, std::string_view artName);
// The game folder: the folder of GameExePath.
std::filesystem::path gameFolder();
// A path below the game folder ("data\proto\").
std::filesystem::path gamePath(std::string_view relative);
// GameExePath / WorldEditorPath as file-system paths (letter case resolved).
std::filesystem::path gameExeFile();
std::filesystem::path worldEditorFile();

// Long work of the shell and the editors reports through these hooks; the main window's log
// and the progress window (Form14) install themselves here. Without them nothing is shown.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void showStatus(const std::string& text) = 0;  // set the label, show, repaint
    // A status holding text that is no game text (a file name); through the code page unless
    // the sink shows it as it is.
    virtual void showStatusText(const QString& text);
    virtual void closeProgress() = 0;
    // A program the work waits for (RunningProgram): the text names it (file names in the file
    // system's encoding); the window offers to stop it (stopRunningProgram).
    virtual void showRunning(const std::string& text) { showStatus(text); }
};
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void addLogLine(const std::string& line) = 0;  // a whole line, time included
};
void setProgressSink(ProgressSink* sink);
void setLogSink(LogSink* sink);
void showProgress(const std::string& status);
void showProgressText(const QString& status);  // a status naming a file
void closeProgress();
// Adds the line made of the current time and the event (which starts with " - ") to the log.
void logEvent(const std::string& event);

// A program the shell waits for (the packer, an extraction script), for as long as this lives:
// it is shown (ProgressSink::showRunning) with a way to stop it, and a request to close the
// program offers to stop it, so a program that never ends cannot hold the Atelier open. Made
// and ended on the user-interface thread; its stop flag is read by whichever thread runs it.
class RunningProgram {
public:
    explicit RunningProgram(std::string text);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // For the runner (platform::ProgramRunner::run).
    const std::atomic<bool>* stopFlag() const { return &stop_; }
    // Asks this program to stop (its runner ends it).
    void stop() { stop_ = true; }
    bool stopRequested() const { return stop_; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
    std::atomic<bool> stop_{false};
};
// The program the shell waits for now, the one started last of those still running (its text),
// or nullptr. They may end in any order.
const RunningProgram* runningProgram();
// Asks that program to stop; nothing when none runs.
void stopRunningProgram();

} // namespace atelier
