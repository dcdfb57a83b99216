// Starting programs: Windows programs (the game, its world editor, the packer, batch files)
// run directly on Windows and through wine elsewhere, always with an argument list and never
// through a command string. Tests install a runner of their own in place of the real one.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct RunResult {
    bool started = false;
    int exitCode = -1;
    std::string error;  // why it could not start, in words for the user
    bool stopped = false;  // ended by the stop flag of run(), not by itself
};

using OutputHandler = std::function<void(const std::string& chunk)>;

class ProgramRunner {
public:
    virtual ~ProgramRunner() = default;
    // Runs the program and waits until it ends. Standard output and error are merged and handed
    // to onOutput chunk by chunk as they arrive; with pumpEvents the window keeps responding.
    // Once `stop` is set (from this thread's events or another thread) the program is ended,
    // with the programs it started, and the result says `stopped`: a program that never ends
    // (a hanging wine) can always be stopped.
    virtual RunResult run(const std::filesystem::path& program, const std::vector<std::string>& args,
                          const std::filesystem::path& workDir, const OutputHandler& onOutput = {},
                          bool pumpEvents = false, const std::atomic<bool>* stop = nullptr);
    // Starts the program and returns at once; `started` is false, with the reason in `error`,
    // when it could not be started (no wine, no such program).
    virtual RunResult start(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& workDir);
    // The shell's "open" verb: a program is started, any other file opens in the desktop's
    // program for it. `started` is false, with the reason, when nothing could be started.
    virtual RunResult shellOpen(const std::filesystem::path& target, const std::vector<std::string>& args = {});
    // Why `program` could not be started by run() or start(), or empty when nothing is known
    // against it (whyCannotStart below); commands ask before they change anything.
    virtual std::string cannotStart(const std::filesystem::path& program);
};

ProgramRunner& runner();
// Installs a runner (not owned); nullptr restores the real one.
void setRunner(ProgramRunner* r);

// The program and arguments that really start `program` on this system: on Windows the program
// itself; elsewhere ".exe" goes through wine, and a ".bat"/".cmd" with a ".sh" beside it runs
// that shell script instead (else through wine's cmd).
std::pair<std::string, std::vector<std::string>> nativeCommand(const std::filesystem::path& program,
                                                               const std::vector<std::string>& args);

// Why `program` cannot be started here, in words for the user, or empty when nothing is known
// against it: the file is missing, or the program that runs it on this system (wine) is not
// installed.
std::string whyCannotStart(const std::filesystem::path& program);

} // namespace platform
