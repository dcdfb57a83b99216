// VorlaneAtelier's process-wide state and the hooks through which long work reports.
#include "atelier/shell/core/State.h"

#include <vector>

#include "platform/Files.h"
#include "platform/GameText.h"
#include "platform/Text.h"

namespace atelier {

namespace {
ProgressSink* g_progress = nullptr;
LogSink* g_log = nullptr;
// The programs waited for, oldest first: an extraction running in a thread of its own may end
// before the packer an install started meanwhile, so any of them may go first.
std::vector<RunningProgram*> g_running;
} // namespace

std::filesystem::path projectPath(std::string_view relative)
{
    return platform::join(AtelierFolder, relative);
}

std::filesystem::path previewPicture(std::string_view folder, std::string_view artName)
{
    const std::string file = platform::gameTextToFileName(artName) + "_0_0_0.bmp";
    if (artName.empty() || !platform::isPlainName(file)) return {};
    std::filesystem::path path = projectPath(std::string(folder) + file);
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? path : std::filesystem::path();
}

std::filesystem::path gameFolder()
{
    if (GameExePath.empty() || GameExePath == "NONE") return {};
    return platform::nativePath(GameExePath).parent_path();
}

std::filesystem::path gamePath(std::string_view relative)
{
    return platform::join(gameFolder(), relative);
}

std::filesystem::path gameExeFile()
{
    return platform::nativePath(GameExePath);
}

std::filesystem::path worldEditorFile()
{
    return platform::nativePath(WorldEditorPath);
}

void setProgressSink(ProgressSink* sink)
{
    g_progress = sink;
}

void setLogSink(LogSink* sink)
{
    g_log = sink;
}

void showProgress(const std::string& status)
{
    if (g_progress) g_progress->showStatus(status);
}

void ProgressSink::showStatusText(const QString& text)
{
    showStatus(platform::toCp1252(text));
}

void showProgressText(const QString& status)
{
    if (g_progress) g_progress->showStatusText(status);
}

void closeProgress()
{
    if (g_progress) g_progress->closeProgress();
}

void logEvent(const std::string& event)
{
    if (g_log) g_log->addLogLine(platform::longTimeNow() + event);
}

RunningProgram::RunningProgram(std::string text) : text_(std::move(text))
{
    g_running.push_back(this);
    if (g_progress) g_progress->showRunning(text_);
}

RunningProgram::~RunningProgram()
{
    const bool shown = g_running.back() == this;
    std::erase(g_running, this);
    if (!shown) return;  // the window shows a program started later, still running
    closeProgress();
    if (!g_running.empty() && g_progress) g_progress->showRunning(g_running.back()->text_);
}

const RunningProgram* runningProgram()
{
    return g_running.empty() ? nullptr : g_running.back();
}

void stopRunningProgram()
{
    if (!g_running.empty()) g_running.back()->stop();
}

} // namespace atelier
