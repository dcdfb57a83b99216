// Install and restore of the project's content in the game.
#include "atelier/shell/core/Install.h"

#include <functional>
#include <system_error>

#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/InstallBackgrounds.h"
#include "atelier/shell/core/InstallBackup.h"
#include "atelier/shell/core/InstallPatch.h"
#include "atelier/shell/core/InstallSpace.h"
#include "atelier/shell/core/Packer.h"
#include "atelier/shell/core/State.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/GameText.h"

namespace atelier {

namespace fs = std::filesystem;

const char* const kBusyText =
    "The packer is still running for another install or package.\nPlease wait until it has finished.";

namespace {

constexpr const char* kNothingChanged = "\n\nNothing was changed.";
constexpr const char* kGeneratedBackgrounds = "Conf\\backgrnd2.mes";

bool isFolder(const fs::path& p)
{
    std::error_code ec;
    return fs::is_directory(platform::resolveCase(p), ec);
}

std::string quoted(const fs::path& p)
{
    return "\"" + p.string() + "\"";
}

// The size of a file, 0 when there is none.
std::uintmax_t sizeOf(const fs::path& p)
{
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(platform::resolveCase(p), ec);
    return ec ? 0 : size;
}

// At most the size of "Conf\backgrnd2.mes": the base list, then each filled slot of the
// background list renumbered (a number may grow by a digit) after a blank line.
std::uintmax_t generatedBackgroundsLimit()
{
    return sizeOf(projectPath("Conf\\backgrnd_tmp.mes")) + 2 * sizeOf(projectPath("Conf\\backgrnd.mes")) + 1024;
}

bool worldEditorConfigured()
{
    return !WorldEditorPath.empty() && WorldEditorPath != "NONE";
}

// The world editor named in the settings, or an empty path when none is configured (or it is
// not found, which the checks refuse). Install and restore take it once, at their start.
fs::path configuredWorldEditor()
{
    if (!worldEditorConfigured()) return {};
    fs::path editor = worldEditorFile();
    return IsFileIgnoringCase(editor) ? editor : fs::path();
}

// The world editor, when one is configured, must be there, hold every patch point and be
// writable: a world editor left unpatched would refuse the project's numbers.
std::string checkWorldEditor(const std::vector<ExePatch>& patches)
{
    if (!worldEditorConfigured()) return {};
    fs::path editor = configuredWorldEditor();
    if (editor.empty())
        return "The world editor named in the settings was not found:\n" + WorldEditorPath +
               "\n\nPlease choose it again in the General Settings (Apply there forgets a world editor that is "
               "not found)." + kNothingChanged;
    if (!fitsPatches(editor, patches))
        return "The world editor is too small for its patch points:\n" + editor.string() + kNothingChanged;
    if (std::string why = platform::whyFileNotWritable(editor); !why.empty())
        return "The world editor cannot be written:\n" + why + kNothingChanged;
    return {};
}

std::string checkGameExecutable(const std::vector<ExePatch>& patches)
{
    fs::path exe = gameExeFile();
    if (GameExePath.empty() || GameExePath == "NONE" || !IsFileIgnoringCase(exe))
        return "The game executable was not found:\n" + GameExePath +
               "\n\nPlease set the path to Vorlane.exe in the General Settings. Nothing was changed.";
    bool supported = false;
    try {
        supported = ReadExeOffsets();
    } catch (const std::exception&) {
        supported = false;
    }
    if (!supported)
        return "The game executable is not Vorlane 1074 + QXT 1.4:\n" + exe.string() + kNothingChanged;
    if (!fitsPatches(exe, patches))
        return "The game executable is too small for its patch points:\n" + exe.string() + kNothingChanged;
    if (std::string why = platform::whyFileNotWritable(exe); !why.empty())
        return "The game executable cannot be written:\n" + why + kNothingChanged;
    return {};
}

std::string checkDataFolders(const fs::path& root)
{
    for (const char* folder : kDataFolders)
        if (std::string why = platform::whyFolderNotWritable(platform::join(root, folder)); !why.empty())
            return "The game's folders cannot be written:\n" + why + kNothingChanged;
    return {};
}

void patchInto(const fs::path& file, const std::vector<ExePatch>& patches, Problems& problems)
{
    if (file.empty()) return;
    try {
        applyPatches(file, patches);
    } catch (const std::exception& e) {
        problems.push_back(std::string("not patched: ") + e.what());
    }
}

void logResult(const char* successEvent, const char* failureEvent, const Problems& problems)
{
    if (problems.empty())
        logEvent(successEvent);
    else
        logEvent(std::string(failureEvent) + " (" + std::to_string(problems.size()) + " problems)...");
}

void addMaskRow(const MaskInstallRow& row, const fs::path& root, CopyPlan& plan)
{
    const fs::path destination = platform::join(root, row.destination);
    for (const fs::path& file : platform::listFolder(projectPath(row.sourceFolder), row.mask, platform::ListKind::Files))
        plan.push_back({file, platform::join(destination, file.filename().string())});
}


// Restore's copies of the clean prototypes.
CopyPlan cleanPrototypesPlan(const fs::path& game)
{
    CopyPlan plan;
    addMaskRow({"Conf\\CleanBackup", "*.pro", "data\\proto"}, game, plan);
    return plan;
}

// Restore's copies of the game's own files, kept by the first install (InstallBackup.h).
CopyPlan keptGameFilesPlan(const fs::path& game)
{
    CopyPlan plan;
    const GameBackup backup = readGameBackup(game);
    if (!backup.kept) return plan;
    for (const std::string& rel : backup.files)
        plan.push_back({platform::join(backup.folder, rel), platform::join(game, rel)});
    return plan;
}

// Restore deletes the files of its masks before it copies: a copy needs its source and a folder
// it may write, whatever the file it replaces is (read-only or not, it is deleted first).
std::string checkRestoreCopies(const CopyPlan& plan)
{
    for (const CopyStep& step : plan) {
        if (!IsFileIgnoringCase(step.from))
            return "A file to copy is missing:\n" + step.from.string() + kNothingChanged;
        if (std::string why = platform::whyFolderNotWritable(step.to.parent_path()); !why.empty())
            return "A file cannot be written:\n" + why + kNothingChanged;
    }
    return {};
}

// The game files Restore would delete without a copy to put back, named.
std::string checkNothingLost(const fs::path& game)
{
    const std::vector<std::string> lost = filesRestoreCannotPutBack(game);
    if (lost.empty()) return {};
    constexpr std::size_t kNamed = 10;
    std::string list;
    for (std::size_t i = 0; i < lost.size() && i < kNamed; ++i) list += "  " + lost[i] + "\n";
    if (lost.size() > kNamed) list += "  ... and " + std::to_string(lost.size() - kNamed) + " more\n";
    return "Restore would delete " + std::to_string(lost.size()) +
           " file(s) of the game that it has no copy of to put back:\n" + list +
           "\nInstall keeps a copy of the game's own files the first time it changes the game. Copy game "
           "prototypes into the Atelier's \"Conf\\CleanBackup\" folder, or move these files out of the game "
           "yourself." + kNothingChanged;
}

// The game's data folders made below `root`; a failure is added to problems.
void ensureDataFolders(const fs::path& root, Problems& problems)
{
    for (const char* folder : kDataFolders) {
        fs::path p = platform::join(root, folder);
        if (!platform::ensureFolder(p)) problems.push_back("cannot create the folder " + quoted(p));
    }
}

} // namespace

void logRefusal(const std::string& event, const std::string& refusal)
{
    // The refusal's lines joined into one log line.
    std::string text;
    for (const std::string& line : platform::splitLines(refusal)) {
        if (line.empty()) continue;
        if (!text.empty()) text += ' ';
        text += line;
    }
    logEvent(event + ": " + text);
}

OperationResult busyResult()
{
    OperationResult result;
    result.status = OperationStatus::Busy;
    result.refusal = kBusyText;
    return result;
}

OperationResult refusedResult(const char* event, std::string refusal)
{
    OperationResult result;
    result.status = OperationStatus::Refused;
    result.refusal = std::move(refusal);
    logRefusal(event, result.refusal);
    return result;
}

std::string checkPackingPrerequisites()
{
    fs::path folder = packingFolder();
    if (!isFolder(folder))
        return "The packing folder was not found:\n" + folder.string() + kNothingChanged;
    if (std::string why = platform::whyFolderNotWritable(folder); !why.empty())
        return "The packing folder cannot be written:\n" + why + kNothingChanged;
    if (std::string packer = checkPacker(); !packer.empty()) return packer + kNothingChanged;
    for (const char* list : {"Conf\\backgrnd.mes", "Conf\\backgrnd_tmp.mes"}) {
        fs::path p = projectPath(list);
        if (!IsFileIgnoringCase(p))
            return "The background list was not found:\n" + p.string() + kNothingChanged;
    }
    if (std::string names = checkPackedNames(filesToPack()); !names.empty()) return names + kNothingChanged;
    return {};
}

CopyPlan descriptionFilesPlan(const fs::path& root, bool packingPlaces)
{
    CopyPlan plan;
    for (std::size_t i = 0; i < kDescriptionMesRows; ++i) {
        const MesInstallRow& row = kInstalledMesFiles[i];
        plan.push_back({projectPath(std::string("Conf\\") + row.working),
                        platform::join(root, packingPlaces ? row.packing : row.destination)});
    }
    return plan;
}

CopyPlan installCopyPlan(const fs::path& root)
{
    CopyPlan plan;
    for (const MaskInstallRow& row : kInstalledPrototypes) addMaskRow(row, root, plan);
    for (std::size_t i = kDescriptionMesRows; i < kInstalledMesFiles.size(); ++i) {
        const MesInstallRow& row = kInstalledMesFiles[i];
        plan.push_back({projectPath(std::string("Conf\\") + row.working), platform::join(root, row.destination)});
    }
    for (const MaskInstallRow& row : kInstalledOtherFiles) addMaskRow(row, root, plan);
    return plan;
}

std::string checkCopyPlan(const CopyPlan& plan)
{
    const fs::path generated = projectPath(kGeneratedBackgrounds);
    for (const CopyStep& step : plan) {
        if (step.from != generated && !IsFileIgnoringCase(step.from))
            return "A file to copy is missing:\n" + step.from.string() + kNothingChanged;
        // The game finds its files by names written in its code page: a name it cannot hold
        // names a file the game can never read.
        try {
            platform::fileNameToGameText(step.to.filename().string());
        } catch (const platform::UnrepresentableText& e) {
            return "A file of the project has a name the game cannot read:\n" + step.from.string() + "\n" + e.what() +
                   "\n\nPlease rename it." + kNothingChanged;
        }
        if (std::string why = platform::whyFileNotWritable(step.to); !why.empty())
            return "A file cannot be written:\n" + why + kNothingChanged;
    }
    return {};
}

std::vector<PlannedWrite> copyWrites(const CopyPlan& plan, const fs::path& named)
{
    const fs::path generated = projectPath(kGeneratedBackgrounds);
    std::vector<PlannedWrite> out;
    for (const CopyStep& step : plan) {
        const std::uintmax_t bytes = step.from == generated ? generatedBackgroundsLimit() : sizeOf(step.from);
        out.push_back({step.to.parent_path(), bytes, sizeOf(step.to), named});
    }
    return out;
}

std::vector<PlannedWrite> moduleWrites(const fs::path& game)
{
    const fs::path project = AtelierFolder;
    const fs::path packing = packingFolder();
    std::vector<PlannedWrite> out = copyWrites(descriptionFilesPlan(packing, true), project);
    const fs::path generated = projectPath(kGeneratedBackgrounds);
    out.push_back({generated.parent_path(), generatedBackgroundsLimit(), sizeOf(generated), project});
    out.push_back({packing, builtModuleLimit(), 0, project});
    // The older copy of the game's files stays until the new one is whole.
    if (!game.empty())
        for (std::uintmax_t bytes : gameBackupFileSizes(game)) out.push_back({projectPath("Conf"), bytes, 0, project});
    return out;
}

std::uintmax_t builtModuleLimit()
{
    // The description files are packed as the project holds them now.
    std::uintmax_t descriptions = 0;
    for (const CopyStep& step : descriptionFilesPlan(packingFolder(), true)) descriptions += sizeOf(step.from);
    return moduleSizeLimit(filesToPack(), descriptions);
}

void runCopyPlan(const CopyPlan& plan, Problems& problems)
{
    for (const CopyStep& step : plan) {
        platform::ensureFolder(step.to.parent_path());
        if (!IsFileIgnoringCase(step.from))
            problems.push_back(quoted(step.from) + " is missing");
        else if (!platform::copyFile(step.from, step.to, true))
            problems.push_back("cannot copy " + quoted(step.from) + " to " + quoted(step.to));
    }
}

std::string PrepareModule(bool pumpEvents)
{
    Problems problems;
    runCopyPlan(descriptionFilesPlan(packingFolder(), true), problems);
    try {
        BuildBackgroundList();
    } catch (const std::exception& e) {
        problems.push_back(std::string("\"Conf\\backgrnd2.mes\" was not built: ") + e.what());
    }
    if (!problems.empty()) return problems.front();
    return BuildModule(pumpEvents);
}

static std::string checkInstallNow()
{
    if (std::string exe = checkGameExecutable(gameInstallPatches()); !exe.empty()) return exe;
    if (std::string editor = checkWorldEditor(editorInstallPatches()); !editor.empty()) return editor;
    if (std::string packing = checkPackingPrerequisites(); !packing.empty()) return packing;
    const fs::path game = gameFolder();
    if (std::string folders = checkDataFolders(game); !folders.empty()) return folders;
    if (std::string plan = checkCopyPlan(descriptionFilesPlan(packingFolder(), true)); !plan.empty()) return plan;
    if (std::string plan = checkCopyPlan(descriptionFilesPlan(game, false)); !plan.empty()) return plan;
    if (std::string plan = checkCopyPlan(installCopyPlan(game)); !plan.empty()) return plan;
    const fs::path module = platform::join(game, std::string("modules\\") + kModuleFile);
    if (std::string why = platform::whyFileNotWritable(module); !why.empty())
        return "The module file cannot be written:\n" + why + kNothingChanged;

    // Room for everything written, on every disk, before anything is.
    std::vector<PlannedWrite> writes = moduleWrites(game);
    for (const CopyPlan& plan : {descriptionFilesPlan(game, false), installCopyPlan(game)})
        for (PlannedWrite& w : copyWrites(plan, game)) writes.push_back(std::move(w));
    writes.push_back({module.parent_path(), builtModuleLimit(), sizeOf(module), game});
    // The executables are patched through the save routine: a whole new copy beside each.
    for (const fs::path& exe : {gameExeFile(), configuredWorldEditor()})
        if (!exe.empty()) writes.push_back({exe.parent_path(), sizeOf(exe), sizeOf(exe), game});
    return checkRoom(writes);
}

static std::string checkRestoreNow()
{
    if (std::string exe = checkGameExecutable(gameRestorePatches()); !exe.empty()) return exe;
    if (std::string editor = checkWorldEditor(editorRestorePatches()); !editor.empty()) return editor;
    const fs::path game = gameFolder();
    for (const char* mask : kRestoreDeleteMasks) {
        fs::path folder = platform::join(game, mask).parent_path();
        if (!isFolder(folder)) continue;
        if (std::string why = platform::whyFolderNotWritable(folder); !why.empty())
            return "The game's folders cannot be written:\n" + why + kNothingChanged;
    }
    if (std::string lost = checkNothingLost(game); !lost.empty()) return lost;
    if (std::string clean = checkRestoreCopies(cleanPrototypesPlan(game)); !clean.empty()) return clean;
    return checkRestoreCopies(keptGameFilesPlan(game));
}

std::string RefusalOnError(const std::function<std::string()>& check)
{
    // A check reads the project's and the game's folders; one it cannot read refuses the command
    // as any other finding does, before anything is changed.
    try {
        return check();
    } catch (const std::exception& e) {
        return std::string("The project and the game could not be checked:\n") + e.what() + kNothingChanged;
    }
}

std::string CheckInstall()
{
    return RefusalOnError(checkInstallNow);
}

std::string CheckRestore()
{
    return RefusalOnError(checkRestoreNow);
}

OperationResult InstallProject(bool pumpEvents)
{
    PackerSession session;
    if (!session.acquired()) return busyResult();
    if (std::string refusal = CheckInstall(); !refusal.empty()) return refusedResult(kInstallRefusedEvent, refusal);

    // Every path is taken now: settings changed while the packer runs do not reach this install.
    const fs::path game = gameFolder();
    const fs::path exe = gameExeFile();
    const fs::path editor = configuredWorldEditor();
    // The files checked are the files copied, whatever happens to the folders meanwhile.
    const CopyPlan files = installCopyPlan(game);

    // The project's side first: a packer that fails leaves the game as it was.
    if (std::string module = PrepareModule(pumpEvents); !module.empty())
        return refusedResult(kInstallRefusedEvent, "The module could not be built:\n" + module + kNothingChanged);
    // Then the copy of the game's own files that Restore puts back.
    if (std::string kept = keepGameFiles(game); !kept.empty()) {
        DiscardModule();
        return refusedResult(kInstallRefusedEvent, kept + kNothingChanged);
    }

    OperationResult result;
    Problems& problems = result.problems;
    ensureDataFolders(game, problems);
    runCopyPlan(descriptionFilesPlan(game, false), problems);
    if (std::string module = DeliverModule(game); !module.empty()) problems.push_back(module);
    runCopyPlan(files, problems);
    patchInto(exe, gameInstallPatches(), problems);
    patchInto(editor, editorInstallPatches(), problems);

    logResult(kInstalledEvent, " - Vorlane Content Update Failed", problems);
    return result;
}

OperationResult RestoreGame()
{
    // Restore deletes what install copies: never while an install or package build runs.
    PackerSession session;
    if (!session.acquired()) return busyResult();
    if (std::string refusal = CheckRestore(); !refusal.empty()) return refusedResult(kRestoreRefusedEvent, refusal);

    OperationResult result;
    const fs::path game = gameFolder();
    Problems& problems = result.problems;
    patchInto(gameExeFile(), gameRestorePatches(), problems);
    patchInto(configuredWorldEditor(), editorRestorePatches(), problems);

    for (const char* mask : kRestoreDeleteMasks) {
        fs::path maskPath = platform::join(game, mask);
        DeleteFilesByMask(maskPath);
        auto left = platform::listFolder(maskPath.parent_path(), maskPath.filename().string(),
                                         platform::ListKind::Files);
        if (!left.empty())
            problems.push_back(std::to_string(left.size()) + " file(s) of " + quoted(maskPath) +
                               " could not be deleted");
    }
    fs::path proto = platform::join(game, "data\\proto");
    if (!platform::ensureFolder(proto)) problems.push_back("cannot create the folder " + quoted(proto));
    runCopyPlan(cleanPrototypesPlan(game), problems);
    // The game's own files last: where a clean prototype has the name of one, the game's wins.
    runCopyPlan(keptGameFilesPlan(game), problems);
    if (problems.empty()) markGameRestored(game);

    logResult(kRestoredEvent, " - Vorlane Content Restore Failed", problems);
    return result;
}

} // namespace atelier
