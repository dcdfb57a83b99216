// The recording stand-in for the program runner.
#include "tests/support/StubRunner.h"

namespace testsupport {

StubRunner::StubRunner()
{
    platform::setRunner(this);
}

StubRunner::~StubRunner()
{
    platform::setRunner(nullptr);
}

platform::RunResult StubRunner::run(const std::filesystem::path& program, const std::vector<std::string>& args,
                                    const std::filesystem::path& workDir,
                                    const platform::OutputHandler& onOutput, bool)
{
    calls_.push_back({"run", program, args, workDir});
    platform::RunResult r;
    if (failStart_) {
        r.error = "stub: could not start";
        return r;
    }
    r.started = true;
    Outcome o = behaviour_ ? behaviour_(calls_.back()) : Outcome{};
    if (!o.output.empty() && onOutput) onOutput(o.output);
    r.exitCode = o.exitCode;
    return r;
}

bool StubRunner::start(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& workDir)
{
    calls_.push_back({"start", program, args, workDir});
    if (failStart_) return false;
    if (behaviour_) behaviour_(calls_.back());
    return true;
}

bool StubRunner::shellOpen(const std::filesystem::path& target, const std::vector<std::string>& args)
{
    calls_.push_back({"open", target, args, target.parent_path()});
    return !failStart_;
}

} // namespace testsupport
