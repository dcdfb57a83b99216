// Building a mod package below "Pack\Compiled\".
#include "atelier/shell/core/Package.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>

#include "atelier/shell/core/Packer.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/State.h"
#include "platform/Files.h"

namespace atelier {

namespace fs = std::filesystem;

namespace {

bool isReservedDeviceName(std::string_view name)
{
    // Windows reserves these names with any extension.
    std::string stem(name.substr(0, name.find('.')));
    for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const std::array<const char*, 4> plain{"CON", "PRN", "AUX", "NUL"};
    if (std::find_if(plain.begin(), plain.end(), [&](const char* r) { return stem == r; }) != plain.end())
        return true;
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
           stem[3] >= '1' && stem[3] <= '9';
}

// The package's folders, parents first.
constexpr std::array<const char*, 12> kPackageFolders{{
    "content", "content\\data", "content\\data\\art", "content\\data\\art\\item",
    "content\\data\\art\\interface", "content\\data\\rules", "content\\data\\mes", "content\\data\\proto",
    "content\\data\\scr", "content\\data\\dlg", "content\\modules", "content\\data\\portrait",
}};

} // namespace

bool IsValidPackageName(std::string_view name)
{
    if (!platform::isPlainName(name)) return false;  // empty, ".", "..", separators
    // Characters, not bytes, count against the box's 64.
    std::size_t characters = 0;
    for (char c : name) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (characters > kPackageNameMaxLength) return false;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) return false;
        // What a Windows file name cannot hold (the package is installed there).
        if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) return false;
    }
    if (name.back() == '.' || name.back() == ' ') return false;
    return !isReservedDeviceName(name);
}

fs::path packageFolder(const std::string& name)
{
    return platform::join(projectPath("Pack\\Compiled"), name);
}

PackageNameCheck checkPackageName(const std::string& name)
{
    if (!IsValidPackageName(name)) return PackageNameCheck::Invalid;
    std::error_code ec;
    if (fs::exists(packageFolder(name), ec)) return PackageNameCheck::Exists;
    return PackageNameCheck::Ok;
}

std::string PackageNameRule()
{
    return "Please choose a mod name that can be a folder name: at most 64 characters, none of "
           "\\ / : * ? \" < > | or control characters, not \".\" or \"..\" or a device name such as "
           "CON, NUL or COM1, and no blank or dot at its end.";
}

OperationResult CreatePackage(const PackageRequest& request)
{
    OperationResult result;
    switch (checkPackageName(request.name)) {
    case PackageNameCheck::Invalid:
        result.status = OperationStatus::Refused;
        result.refusal = PackageNameRule();
        return result;
    case PackageNameCheck::Exists:
        result.status = OperationStatus::Refused;
        result.refusal = "The name you have chosen already exists, please delete this package's folder "
                         "or choose another name.";
        return result;
    case PackageNameCheck::Ok:
        break;
    }
    PackerSession session;
    if (!session.acquired()) return busyResult();

    const fs::path package = packageFolder(request.name);
    const fs::path content = package / "content";
    // The description files also go into the game, as install puts them there. The package does
    // not need them there: a game that cannot be reached leaves the package whole.
    const bool gameReachable = !GameExePath.empty() && GameExePath != "NONE" && IsFileIgnoringCase(gameExeFile());
    const fs::path game = gameReachable ? gameFolder() : fs::path();
    std::string refusal = checkPackingPrerequisites();
    if (refusal.empty()) refusal = checkCopyPlan(descriptionFilesPlan(packingFolder(), true));
    if (refusal.empty() && gameReachable) refusal = checkCopyPlan(descriptionFilesPlan(game, false));
    // The files checked are the files copied, whatever happens to the folders meanwhile.
    const CopyPlan files = installCopyPlan(content);
    if (refusal.empty()) refusal = checkCopyPlan(files);
    if (!refusal.empty()) return refusedResult(kPackageRefusedEvent, refusal);

    // The project's side first: a packer that fails leaves no package behind.
    if (std::string module = PrepareModule(request.pumpEvents); !module.empty())
        return refusedResult(kPackageRefusedEvent,
                             "The module could not be built:\n" + module + "\n\nNo package was made.");

    platform::ensureFolder(package.parent_path());
    std::error_code ec;
    if (!fs::create_directory(package, ec)) {
        DiscardModule();
        return refusedResult(kPackageRefusedEvent, "The package folder cannot be created:\n" + package.string());
    }
    Problems& problems = result.problems;
    for (const char* folder : kPackageFolders) {
        fs::path p = platform::join(package, folder);
        if (!platform::ensureFolder(p)) problems.push_back("cannot create the folder \"" + p.string() + "\"");
    }
    try {
        platform::writeLines(package / (request.name + ".txt"), request.descriptionLines);
    } catch (const std::exception& e) {
        problems.push_back(std::string("the description was not written: ") + e.what());
    }
    if (gameReachable) {
        runCopyPlan(descriptionFilesPlan(game, false), problems);
    } else {
        result.notes.push_back("The game executable \"" + GameExePath +
                               "\" was not found, so the game's description files (gamedesc.mes, "
                               "gameitemeffect.mes, gameoname.mes) were not updated.");
    }
    if (std::string module = DeliverModule(content); !module.empty()) problems.push_back(module);
    runCopyPlan(files, problems);
    if (!request.previewPath.empty()) {
        fs::path preview(request.previewPath);
        if (IsFileIgnoringCase(preview)) runCopyPlan({{preview, package / (request.name + ".png")}}, problems);
    }

    if (problems.empty()) {
        logEvent(kPackageCreatedEvent);
        return result;
    }
    // A package that is not whole is not left behind: the next try can use the same name.
    if (!platform::deleteTree(package) || fs::exists(package, ec))
        problems.push_back("the unfinished package folder \"" + package.string() + "\" could not be removed");
    result.notes.clear();
    logEvent(" - Vorlane Package Not Created (" + std::to_string(problems.size()) + " problems)...");
    return result;
}

} // namespace atelier
