// Running the packer and moving its module file into place.
#include "atelier/shell/core/Packer.h"

#include <atomic>
#include <system_error>

#include "atelier/shell/core/Helpers.h"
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

fs::path builtModule()
{
    return platform::resolveCase(packingFolder() / kModuleFile);
}

} // namespace

fs::path packingFolder()
{
    return projectPath("Pack\\Current");
}

fs::path packerProgram()
{
    fs::path theirs = platform::join(packingFolder(), kPackerProgram);
    if (IsFileIgnoringCase(theirs)) return theirs;
    return projectPath(std::string("Conf\\") + kOwnPackerProgram);
}

std::vector<std::string> packerArguments()
{
    return {"-r", kModuleFile, "*.mes", "*.scr", "*.art", "*.dlg"};
}

std::string checkPacker()
{
    const fs::path program = packerProgram();
    std::string why = platform::runner().cannotStart(program);
    if (why.empty()) return {};
    return "The packer cannot be started:\n" + program.string() + "\n(" + why + ")";
}

std::string BuildModule(bool pumpEvents)
{
    const fs::path folder = packingFolder();
    const fs::path program = packerProgram();
    std::error_code ec;
    // A module file left behind by an earlier run must not pass for this run's result.
    fs::remove(builtModule(), ec);
    if (fs::exists(builtModule(), ec))
        return "an old \"" + std::string(kModuleFile) + "\" in the packing folder cannot be deleted";

    const bool theirs = platform::equalsIgnoringCase(program.filename().string(), kPackerProgram);
    logEvent(" - Packing " + std::string(kModuleFile) + " with " +
             (theirs ? std::string(kPackerProgram) + " of the packing folder"
                     : "the Atelier's own packer (Conf\\" + std::string(kOwnPackerProgram) + ")") +
             "...");
    if (!theirs) {
        // A copy of the project may have lost the packer's execute permission on the way.
        fs::permissions(program, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                        fs::perm_options::add, ec);
    }
    std::string output;
    platform::RunResult run = platform::runner().run(
        program, packerArguments(), folder, [&output](const std::string& chunk) { output += chunk; },
        pumpEvents);
    if (!run.started) return "the packer \"" + program.string() + "\" could not be started: " + run.error;

    std::string problem;
    if (run.exitCode != 0)
        problem = "the packer failed (exit code " + std::to_string(run.exitCode) + ")";
    else if (!IsFileIgnoringCase(builtModule()))
        problem = "the packer did not write \"" + std::string(kModuleFile) + "\"";
    if (!problem.empty()) {
        DiscardModule();
        if (!output.empty()) problem += ": " + tail(output);
    }
    return problem;
}

std::string DeliverModule(const fs::path& destinationRoot)
{
    const fs::path built = builtModule();
    const fs::path modules = platform::join(destinationRoot, "modules");
    platform::ensureFolder(modules);
    std::string problem;
    if (!platform::copyFile(built, platform::join(modules, kModuleFile), true))
        problem = "\"" + std::string(kModuleFile) + "\" could not be copied to \"" + modules.string() + "\"";
    DiscardModule();
    std::error_code ec;
    if (problem.empty() && fs::exists(built, ec))
        problem = "\"" + std::string(kModuleFile) + "\" could not be deleted from the packing folder";
    return problem;
}

void DiscardModule()
{
    std::error_code ec;
    fs::remove(builtModule(), ec);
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
