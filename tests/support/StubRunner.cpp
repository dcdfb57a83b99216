// The recording stand-in for the program runner.
#include "tests/support/StubRunner.h"

#include <chrono>
#include <thread>

#include <QCoreApplication>
#include <QThread>

#include "platform/Files.h"

namespace testsupport {

StubRunner::StubRunner()
{
    platform::setRunner(this);
}

StubRunner::~StubRunner()
{
    // Without this the platform layer would keep a pointer to a destroyed runner.
    platform::setRunner(nullptr);
}

platform::RunResult StubRunner::run(const std::filesystem::path& program, const std::vector<std::string>& args,
                                    const std::filesystem::path& workDir,
                                    const platform::OutputHandler& onOutput, bool,
                                    const std::atomic<bool>* stop)
{
    // The call is recorded before the failure check, so calls() also holds attempts that could not
    // start.
    calls_.push_back({"run", program, args, workDir, stop});
    platform::RunResult r;
    if (failStart_) {
        r.error = "stub: could not start";
        return r;
    }
    r.started = true;
    // With no behaviour set, the program ends at once with exit code 0 and no output.
    Outcome o = behaviour_ ? behaviour_(calls_.back()) : Outcome{};
    // The output arrives as one piece after the behaviour has finished, not while it runs.
    if (!o.output.empty() && onOutput) onOutput(o.output);
    r.exitCode = o.exitCode;
    // The flag is read after the behaviour returns, and a set flag replaces whatever exit code it
    // gave with -1.
    if (stop && *stop) {
        r.stopped = true;
        r.exitCode = -1;
    }
    return r;
}

platform::RunResult StubRunner::start(const std::filesystem::path& program,
                                      const std::vector<std::string>& args,
                                      const std::filesystem::path& workDir)
{
    calls_.push_back({"start", program, args, workDir});
    platform::RunResult r;
    if (failStart_) {
        r.error = "stub: could not start";
        return r;
    }
    // The behaviour runs to its end before start() returns, and its outcome is dropped. Its call
    // carries no stop flag, so runUntilStopped used here would wait out its full limit.
    if (behaviour_) behaviour_(calls_.back());
    r.started = true;
    return r;
}

platform::RunResult StubRunner::shellOpen(const std::filesystem::path& target,
                                          const std::vector<std::string>& args)
{
    // The behaviour is not called for an opened target; the folder recorded is the one that holds
    // it.
    calls_.push_back({"open", target, args, target.parent_path()});
    platform::RunResult r;
    r.started = !failStart_;
    if (!r.started) r.error = "stub: could not start";
    return r;
}

std::string StubRunner::cannotStart(const std::filesystem::path& program)
{
    if (failStart_) return "stub: could not start";
    std::error_code ec;
    // The error_code form does not throw, so a path that cannot be examined is also reported as
    // not existing.
    if (!std::filesystem::exists(platform::resolveCase(program), ec))
        return "the file " + program.string() + " does not exist";
    return {};
}

StubRunner::Outcome runUntilStopped(const RunCall& call)
{
    // Events may be served only on the application's own thread, and there may be no application
    // object at all.
    const bool userInterface = QCoreApplication::instance() &&
                               QThread::currentThread() == QCoreApplication::instance()->thread();
    // 60000 rounds of at least 1 ms each make the one-minute limit.
    for (int i = 0; i < 60000 && !(call.stop && *call.stop); ++i) {
        if (userInterface) QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {-1, call.stop && *call.stop ? "" : "the test never stopped it"};
}

} // namespace testsupport
