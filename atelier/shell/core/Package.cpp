// Building a mod package below "Pack\Compiled\".
#include "atelier/shell/core/Package.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>

#include "atelier/shell/core/Packer.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/InstallBackup.h"
#include "atelier/shell/core/State.h"
#include "platform/Files.h"
#include "platform/GameText.h"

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
    return PackageNameProblem(name).empty();
}

namespace {

bool isPlainFolderName(std::string_view name)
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

// The description as the game's code page holds it; throws UnrepresentableText naming the letter.
std::vector<std::string> descriptionBytes(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    for (const std::string& line : lines) out.push_back(platform::toGameText(QString::fromStdString(line)));
    return out;
}

// The game is where the description files also go, when it can be reached.
fs::path reachableGame()
{
    const bool reachable = !GameExePath.empty() && GameExePath != "NONE" && IsFileIgnoringCase(gameExeFile());
    return reachable ? gameFolder() : fs::path();
}

std::uintmax_t sizeOfFile(const fs::path& p)
{
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(p, ec);
    return ec ? 0 : size;
}

} // namespace

std::string PackageNameProblem(std::string_view name)
{
    if (!isPlainFolderName(name)) return PackageNameRule();
    try {
        platform::toGameText(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    } catch (const platform::UnrepresentableText& e) {
        return std::string("The mod name cannot be used: ") + e.what();
    }
    return {};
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

static std::string checkPackageNow(const PackageRequest& request)
{
    switch (checkPackageName(request.name)) {
    case PackageNameCheck::Invalid:
        return PackageNameProblem(request.name);
    case PackageNameCheck::Exists:
        return "The name you have chosen already exists, please delete this package's folder or choose another name.";
    case PackageNameCheck::Ok:
        break;
    }
    try {
        descriptionBytes(request.descriptionLines);
    } catch (const platform::UnrepresentableText& e) {
        return std::string("The mod description cannot be written: ") + e.what();
    }
    const fs::path game = reachableGame();
    const fs::path package = packageFolder(request.name);
    if (std::string refusal = checkPackingPrerequisites(); !refusal.empty()) return refusal;
    if (std::string refusal = checkCopyPlan(descriptionFilesPlan(packingFolder(), true)); !refusal.empty())
        return refusal;
    if (!game.empty())
        if (std::string refusal = checkCopyPlan(descriptionFilesPlan(game, false)); !refusal.empty()) return refusal;
    const CopyPlan files = installCopyPlan(package / "content");
    if (std::string refusal = checkCopyPlan(files); !refusal.empty()) return refusal;

    // Room for everything written, on every disk, before anything is.
    std::vector<PlannedWrite> writes = moduleWrites(game);
    for (PlannedWrite& w : copyWrites(files, package.parent_path())) writes.push_back(std::move(w));
    if (!game.empty())
        for (PlannedWrite& w : copyWrites(descriptionFilesPlan(game, false), game)) writes.push_back(std::move(w));
    writes.push_back({package / "content" / "modules", builtModuleLimit(), 0, package.parent_path()});
    std::uintmax_t text = 0;
    for (const std::string& line : request.descriptionLines) text += line.size() + 2;
    writes.push_back({package, text, 0, package.parent_path()});
    if (!request.previewPath.empty())
        writes.push_back({package, sizeOfFile(fs::path(request.previewPath)), 0, package.parent_path()});
    return checkRoom(writes);
}

std::string CheckPackage(const PackageRequest& request)
{
    return RefusalOnError([&] { return checkPackageNow(request); });
}

OperationResult CreatePackage(const PackageRequest& request)
{
    OperationResult result;
    // A name that is taken or no name is the form's own question, not a refusal to log.
    if (checkPackageName(request.name) != PackageNameCheck::Ok) {
        result.status = OperationStatus::Refused;
        result.refusal = CheckPackage(request);
        return result;
    }
    PackerSession session;
    if (!session.acquired()) return busyResult();
    if (std::string refusal = CheckPackage(request); !refusal.empty()) return refusedResult(kPackageRefusedEvent, refusal);

    const fs::path package = packageFolder(request.name);
    const fs::path content = package / "content";
    // The description files also go into the game, as install puts them there. The package does
    // not need them there: a game that cannot be reached leaves the package whole.
    const fs::path game = reachableGame();
    const bool gameReachable = !game.empty();
    // The files checked are the files copied, whatever happens to the folders meanwhile.
    const CopyPlan files = installCopyPlan(content);
    const std::vector<std::string> description = descriptionBytes(request.descriptionLines);

    // The project's side first: a packer that fails leaves no package behind.
    if (std::string module = PrepareModule(request.pumpEvents); !module.empty())
        return refusedResult(kPackageRefusedEvent,
                             "The module could not be built:\n" + module + "\n\nNo package was made.");

    // The description files change the game: its own files are kept for Restore first.
    if (gameReachable) {
        if (std::string kept = keepGameFiles(game); !kept.empty()) {
            DiscardModule();
            return refusedResult(kPackageRefusedEvent, kept + "\n\nNo package was made.");
        }
    }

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
        platform::writeLines(package / (request.name + ".txt"), description);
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
