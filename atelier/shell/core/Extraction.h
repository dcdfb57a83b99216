// Gathering the game's message files into the project: the shipped extraction script is copied
// into the game folder and run there; it leaves the files in "EXTRACTED_MES\", which are
// copied into "Conf\" before the folder and the script are removed.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Process.h"

namespace atelier {

// The script as the game folder receives it; a shell script of the same name stands beside it
// for systems without cmd.exe.
inline constexpr const char* kExtractScript = "extract_mes_files.bat";
inline constexpr const char* kExtractShellScript = "extract_mes_files.sh";
// The helper program both scripts run, shipped beside them and copied along.
#ifdef _WIN32
inline constexpr const char* kExtractTool = "gather_mes.exe";
#else
inline constexpr const char* kExtractTool = "gather_mes";
#endif

// Copies the project's "Conf\extract_mes_files.bat" (and its shell script) into the game
// folder, replacing older copies. False when the project's script is missing or cannot be copied.
bool PrepareExtraction(const std::filesystem::path& gameFolder);

// Runs the script in the game folder (argument list, no command string), handing each line of
// its output to onLine as it arrives; then copies "EXTRACTED_MES\*.mes" into confFolder (the
// project's "Conf\", replacing), deletes "EXTRACTED_MES\" and the scripts. Once `stop` is set
// the script is ended and nothing it gathered is copied (the result says `stopped`). Reads no
// global state, so it is safe on a worker thread.
platform::RunResult ExtractMesFiles(const std::filesystem::path& gameFolder, const std::filesystem::path& confFolder,
                                    const std::function<void(const std::string&)>& onLine,
                                    const std::atomic<bool>* stop = nullptr);

// The message files the extraction gathers into the project's "Conf\" that `confFolder` does
// not hold, in the order they are gathered.
std::vector<std::string> MissingMesFiles(const std::filesystem::path& confFolder);
// How many message files the extraction gathers.
std::size_t GatheredMesFileCount();

// Splits output chunks into whole lines: a line cut between two chunks is handed on once it
// is complete (or at the end).
class LineSplitter {
public:
    explicit LineSplitter(std::function<void(const std::string&)> onLine) : onLine_(std::move(onLine)) {}
    void feed(const std::string& chunk);
    void finish();

private:
    std::function<void(const std::string&)> onLine_;
    std::string pending_;
};

} // namespace atelier
