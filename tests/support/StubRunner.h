// Stands in for the program runner: records every start and lets a test act as the program.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Process.h"

namespace testsupport {

struct RunCall {
    std::string kind;  // "run", "start" or "open"
    std::filesystem::path program;
    std::vector<std::string> args;
    std::filesystem::path workDir;
    // The stop flag run() was given (nullptr when none): a behaviour that stands for a program
    // that never ends waits for it.
    const std::atomic<bool>* stop = nullptr;
};

class StubRunner : public platform::ProgramRunner {
public:
    // What the stub does when a program is run: may write files and return output and exit code.
    struct Outcome {
        int exitCode = 0;
        std::string output;
    };
    using Behaviour = std::function<Outcome(const RunCall&)>;

    StubRunner();   // installs itself
    ~StubRunner() override;

    void onRun(Behaviour b) { behaviour_ = std::move(b); }
    void failToStart(bool fail) { failStart_ = fail; }
    const std::vector<RunCall>& calls() const { return calls_; }

    platform::RunResult run(const std::filesystem::path& program, const std::vector<std::string>& args,
                            const std::filesystem::path& workDir, const platform::OutputHandler& onOutput,
                            bool pumpEvents, const std::atomic<bool>* stop) override;
    platform::RunResult start(const std::filesystem::path& program, const std::vector<std::string>& args,
                              const std::filesystem::path& workDir) override;
    platform::RunResult shellOpen(const std::filesystem::path& target, const std::vector<std::string>& args) override;
    // A missing file, or any program while failToStart is on.
    std::string cannotStart(const std::filesystem::path& program) override;

private:
    Behaviour behaviour_;
    bool failStart_ = false;
    std::vector<RunCall> calls_;
};

// Stands for a program that never ends (a wine that hangs in its first-run set-up): waits until
// the run's stop flag is set, serving the window's events meanwhile when called on the
// user-interface thread. A watchdog ends the wait after a minute so a test that never stops it
// fails instead of hanging.
StubRunner::Outcome runUntilStopped(const RunCall& call);

} // namespace testsupport
