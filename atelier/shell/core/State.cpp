// VorlaneAtelier's process-wide state and the hooks through which long work reports.
#include "atelier/shell/core/State.h"

#include "platform/Files.h"
#include "platform/GameText.h"
#include "platform/Text.h"

namespace atelier {

namespace {
ProgressSink* g_progress = nullptr;
LogSink* g_log = nullptr;
RunningProgram* g_running = nullptr;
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

RunningProgram::RunningProgram(std::string text) : text_(std::move(text)), outer_(g_running)
{
    g_running = this;
    if (g_progress) g_progress->showRunning(text_);
}

RunningProgram::~RunningProgram()
{
    g_running = outer_;
    closeProgress();
    if (outer_ && g_progress) g_progress->showRunning(outer_->text_);
}

const RunningProgram* runningProgram()
{
    return g_running;
}

void stopRunningProgram()
{
    if (g_running) g_running->stop_ = true;
}

} // namespace atelier
