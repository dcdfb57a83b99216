// Running the packer and moving its module file into place.
#include "atelier/shell/core/Packer.h"

#include <atomic>
#include <system_error>

#include "atelier/shell/core/State.h"
#include "platform/Files.h"
#include "platform/Process.h"

namespace atelier {

namespace fs = std::filesystem;

namespace {

std::atomic<bool> g_packerBusy{false};

// The last lines of the packer's output, to say why it failed.
std::string tail(const std::string& output)
{
    constexpr std::size_t keep = 400;
    if (output.size() <= keep) return output;
    return "..." + output.substr(output.size() - keep);
}

} // namespace

fs::path packingFolder()
{
    return projectPath("Pack\\Current");
}

std::vector<std::string> packerArguments()
{
    return {"-r", kModuleFile, "*.mes", "*.scr", "*.art", "*.dlg"};
}

std::string RunPacker(const fs::path& destinationRoot, bool pumpEvents)
{
    const fs::path folder = packingFolder();
    const fs::path program = platform::join(folder, kPackerProgram);
    const fs::path module = folder / kModuleFile;
    std::error_code ec;
    // A module file left behind by an earlier run must not pass for this run's result.
    fs::remove(platform::resolveCase(module), ec);
    if (fs::exists(platform::resolveCase(module), ec))
        return "an old \"" + std::string(kModuleFile) + "\" in the packing folder cannot be deleted";

    std::string output;
    platform::RunResult run = platform::runner().run(
        program, packerArguments(), folder, [&output](const std::string& chunk) { output += chunk; },
        pumpEvents);
    if (!run.started) return "the packer \"" + program.string() + "\" could not be started: " + run.error;

    const fs::path built = platform::resolveCase(module);
    std::string problem;
    if (run.exitCode != 0)
        problem = "the packer failed (exit code " + std::to_string(run.exitCode) + ")";
    else if (!fs::is_regular_file(built, ec))
        problem = "the packer did not write \"" + std::string(kModuleFile) + "\"";
    if (!problem.empty()) {
        fs::remove(built, ec);
        if (!output.empty()) problem += ": " + tail(output);
        return problem;
    }

    const fs::path modules = platform::join(destinationRoot, "modules");
    platform::ensureFolder(modules);
    const fs::path target = platform::join(modules, kModuleFile);
    if (!platform::copyFile(built, target, true))
        problem = "\"" + std::string(kModuleFile) + "\" could not be copied to \"" + modules.string() + "\"";
    fs::remove(built, ec);
    if (problem.empty() && fs::exists(built, ec))
        problem = "\"" + std::string(kModuleFile) + "\" could not be deleted from the packing folder";
    return problem;
}

PackerSession::PackerSession() : acquired_(!g_packerBusy.exchange(true)) {}

PackerSession::~PackerSession()
{
    if (acquired_) g_packerBusy = false;
}

bool PackerSession::busy()
{
    return g_packerBusy;
}

} // namespace atelier
