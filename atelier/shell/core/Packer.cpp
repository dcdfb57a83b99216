// Running the packer and moving its module file into place.
#include "atelier/shell/core/Packer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/State.h"
#include "platform/Files.h"
#include "platform/GameText.h"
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

// Why the file is no program that can be run here, or empty: a ".exe" must be a Windows program;
// any other packer a program of this system (a binary or a script) that this user may run, or
// whose execute permission BuildModule can add (it is the user's own file).
std::string whyNotAProgram(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    char head[4] = {};
    in.read(head, sizeof head);
    const std::streamsize got = in.gcount();
    if (!in && got == 0) return "it cannot be read";
    if (platform::equalsIgnoringCase(file.extension().string(), ".exe")) {
        if (got < 2 || head[0] != 'M' || head[1] != 'Z') return "it is not a Windows program";
        return {};
    }
#ifndef _WIN32
    const bool binary = got == 4 && std::memcmp(head, "\x7F" "ELF", 4) == 0;
    const bool script = got >= 2 && head[0] == '#' && head[1] == '!';
    if (!binary && !script) return "it is not a program of this system";
    struct stat st {};
    if (::access(file.c_str(), X_OK) != 0 && (::stat(file.c_str(), &st) != 0 || st.st_uid != ::geteuid()))
        return "it may not be run (it has no execute permission, and it is another user's file)";
#endif
    return {};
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
    // A file that is there but is no program would fail only once the packer runs, after the
    // question was answered.
    if (why.empty()) why = whyNotAProgram(platform::resolveCase(program));
    if (why.empty()) return {};
    return "The packer cannot be started:\n" + program.string() + "\n(" + why + ")";
}

std::vector<fs::path> filesToPack()
{
    const std::vector<std::string> args = packerArguments();
    std::vector<fs::path> out;
    for (const fs::path& file : platform::listRecursive(packingFolder(), "*")) {
        const std::string name = file.filename().string();
        if (std::any_of(args.begin() + 2, args.end(), [&](const std::string& mask) {
                return platform::wildcardMatch(mask, name);
            }))
            out.push_back(file);
    }
    return out;
}

std::uintmax_t moduleSizeLimit(const std::vector<fs::path>& packed, std::uintmax_t extraBytes)
{
    // zlib's bound for one deflate stream, the directory entry with its name, the archive's own
    // header and directory.
    auto bound = [](std::uintmax_t n) { return n + (n >> 12) + (n >> 14) + (n >> 25) + 13; };
    std::uintmax_t total = 4096 + bound(extraBytes);
    for (const fs::path& file : packed) {
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(file, ec);
        total += bound(ec ? 0 : size) + file.string().size() + 64;
    }
    return total;
}

std::string checkPackedNames(const std::vector<fs::path>& packed)
{
    const fs::path folder = platform::resolveCase(packingFolder());
    for (const fs::path& file : packed) {
        const fs::path relative = file.lexically_relative(folder);
        for (const fs::path& part : relative.empty() ? file.filename() : relative) {
            try {
                platform::fileNameToGameText(part.string());
            } catch (const platform::UnrepresentableText& e) {
                return "A file the packer would pack has a name the game cannot read:\n" + file.string() + "\n" +
                       e.what() + "\n\nPlease rename it.";
            }
        }
    }
    return {};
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
    // Shown while it runs, with a way to stop it: a packer that never ends (a wine that hangs
    // in its first-run set-up) must not hold the command, nor the Atelier, for ever.
    RunningProgram running("Packing " + std::string(kModuleFile) + " with\n" + program.string());
    platform::RunResult run = platform::runner().run(
        program, packerArguments(), folder, [&output](const std::string& chunk) { output += chunk; },
        pumpEvents, running.stopFlag());
    if (!run.started) return "the packer \"" + program.string() + "\" could not be started: " + run.error;

    std::string problem;
    if (run.stopped) {
        DiscardModule();
        logEvent(" - The packer was stopped.");
        return "the packer \"" + program.string() + "\" was stopped before it had finished";
    }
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
