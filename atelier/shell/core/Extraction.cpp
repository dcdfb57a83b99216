// The extraction of the game's message files into the project.
#include "atelier/shell/core/Extraction.h"

#include <system_error>

#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/tools/MesGather.h"
#include "platform/Files.h"

namespace atelier {

namespace fs = std::filesystem;

// Copies the extraction script into the game folder, runs it there and brings the gathered message
// files back into the project. PrepareExtraction has to come before ExtractMesFiles, which runs
// the copied script and removes it at the end, so each run needs a new preparation. Script output
// passes through a LineSplitter to the caller's callback, and MissingMesFiles can then tell which
// files did not arrive.
void LineSplitter::feed(const std::string& chunk)
{
    pending_ += chunk;
    std::size_t start = 0;
    // With "ab\r\ncd" pending, nl is 3 and end steps back to 2: "ab" is handed on and "cd" waits
    // for more.
    for (std::size_t nl; (nl = pending_.find('\n', start)) != std::string::npos; start = nl + 1) {
        std::size_t end = nl;
        if (end > start && pending_[end - 1] == '\r') --end;
        if (onLine_) onLine_(pending_.substr(start, end - start));
    }
    pending_.erase(0, start);
}

void LineSplitter::finish()
{
    if (!pending_.empty()) {
        std::string last;
        // The swap empties pending_, so a second finish() hands on nothing.
        last.swap(pending_);
        if (!last.empty() && last.back() == '\r') last.pop_back();
        if (onLine_) onLine_(last);
    }
}

bool PrepareExtraction(const fs::path& gameFolder)
{
    bool ok = platform::copyFile(projectPath(std::string("Conf\\") + kExtractScript),
                                 platform::join(gameFolder, kExtractScript), true);
    fs::path shell = projectPath(std::string("Conf\\") + kExtractShellScript);
    std::error_code ec;
    // The copy stands before "&& ok", so it is tried even after an earlier failure; an absent
    // shell script is no failure.
    if (fs::exists(shell, ec)) ok = platform::copyFile(shell, platform::join(gameFolder, kExtractShellScript), true) && ok;
    fs::path tool = projectPath(std::string("Conf\\") + kExtractTool);
    if (fs::exists(tool, ec)) ok = platform::copyFile(tool, platform::join(gameFolder, kExtractTool), true) && ok;
    return ok;
}

platform::RunResult ExtractMesFiles(const fs::path& gameFolder, const fs::path& confFolder,
                                    const std::function<void(const std::string&)>& onLine,
                                    const std::atomic<bool>* stop)
{
    LineSplitter lines(onLine);
    platform::RunResult r = platform::runner().run(platform::join(gameFolder, kExtractScript), {}, gameFolder,
                                                   [&](const std::string& chunk) { lines.feed(chunk); }, false,
                                                   stop);
    lines.finish();
    fs::path extracted = platform::join(gameFolder, "EXTRACTED_MES");
    // A stopped script may have gathered only some files: none of them is taken.
    if (!r.stopped) CopyFilesByMask(extracted / "*.mes", confFolder, true);
    // Runs after a stop too, so a partial gathering is not left for the next run.
    platform::deleteTree(extracted);
    std::error_code ec;
    // With an error code, a file that is absent or cannot be removed raises no exception.
    fs::remove(platform::join(gameFolder, kExtractScript), ec);
    fs::remove(platform::join(gameFolder, kExtractShellScript), ec);
    fs::remove(platform::join(gameFolder, kExtractTool), ec);
    return r;
}

std::vector<std::string> MissingMesFiles(const fs::path& confFolder)
{
    std::vector<std::string> missing;
    for (const mesgather::Wanted& w : mesgather::ProjectMesFiles()) {
        std::error_code ec;
        if (!fs::is_regular_file(platform::join(confFolder, w.output), ec)) missing.push_back(w.output);
    }
    return missing;
}

std::size_t GatheredMesFileCount()
{
    return mesgather::ProjectMesFiles().size();
}

} // namespace atelier
