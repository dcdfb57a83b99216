// The recording stand-in for the program runner.
#include "tests/support/StubRunner.h"

#include "platform/Files.h"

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
    if (behaviour_) behaviour_(calls_.back());
    r.started = true;
    return r;
}

platform::RunResult StubRunner::shellOpen(const std::filesystem::path& target,
                                          const std::vector<std::string>& args)
{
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
    if (!std::filesystem::exists(platform::resolveCase(program), ec))
        return "the file " + program.string() + " does not exist";
    return {};
}

} // namespace testsupport
