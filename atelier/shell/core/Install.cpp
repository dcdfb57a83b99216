// Install and restore of the project's content in the game.
#include "atelier/shell/core/Install.h"

#include <system_error>

#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/InstallBackgrounds.h"
#include "atelier/shell/core/InstallPatch.h"
#include "atelier/shell/core/Packer.h"
#include "atelier/shell/core/State.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace atelier {

namespace fs = std::filesystem;

const char* const kBusyText =
    "The packer is still running for another install or package.\nPlease wait until it has finished.";

namespace {

bool isFile(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(platform::resolveCase(p), ec);
}

bool isFolder(const fs::path& p)
{
    std::error_code ec;
    return fs::is_directory(platform::resolveCase(p), ec);
}

std::string quoted(const fs::path& p)
{
    return "\"" + p.string() + "\"";
}

// The world editor named in the settings, or an empty path when none is configured or found.
// Install and restore take it once, at their start.
fs::path configuredWorldEditor()
{
    if (WorldEditorPath.empty() || WorldEditorPath == "NONE") return {};
    fs::path editor = worldEditorFile();
    return isFile(editor) ? editor : fs::path();
}

void patchInto(const fs::path& file, const std::vector<ExePatch>& patches, Problems& problems)
{
    try {
        applyPatches(file, patches);
    } catch (const std::exception& e) {
        problems.push_back(std::string("not patched: ") + e.what());
    }
}

// The world editor is patched only when its file holds every patch point.
void patchWorldEditor(const fs::path& editor, const std::vector<ExePatch>& patches, Problems& problems)
{
    if (editor.empty()) return;
    if (!fitsPatches(editor, patches)) {
        problems.push_back("the world editor " + quoted(editor) +
                           " is too small for its patch points and was not patched");
        return;
    }
    patchInto(editor, patches, problems);
}

void logResult(const char* successEvent, const char* failureEvent, const Problems& problems)
{
    if (problems.empty())
        logEvent(successEvent);
    else
        logEvent(std::string(failureEvent) + " (" + std::to_string(problems.size()) + " problems)...");
}

} // namespace

std::string checkGameExecutable(const std::vector<ExePatch>& patches)
{
    fs::path exe = gameExeFile();
    if (GameExePath.empty() || GameExePath == "NONE" || !isFile(exe))
        return "The game executable was not found:\n" + GameExePath +
               "\n\nPlease set the path to Vorlane.exe in the General Settings. Nothing was changed.";
    bool supported = false;
    try {
        supported = ReadExeOffsets();
    } catch (const std::exception&) {
        supported = false;
    }
    if (!supported)
        return "The game executable is not Vorlane 1074 + QXT 1.4:\n" + exe.string() +
               "\n\nNothing was changed.";
    if (!fitsPatches(exe, patches))
        return "The game executable is too small for its patch points:\n" + exe.string() +
               "\n\nNothing was changed.";
    return {};
}

std::string checkPackingPrerequisites()
{
    fs::path folder = packingFolder();
    if (!isFolder(folder))
        return "The packing folder was not found:\n" + folder.string() + "\n\nNothing was changed.";
    fs::path packer = platform::join(folder, kPackerProgram);
    if (!isFile(packer))
        return "The packer Kegmaker.exe was not found:\n" + packer.string() + "\n\nNothing was changed.";
    for (const char* list : {"Conf\\backgrnd.mes", "Conf\\backgrnd_tmp.mes"}) {
        fs::path p = projectPath(list);
        if (!isFile(p))
            return "The background list was not found:\n" + p.string() + "\n\nNothing was changed.";
    }
    return {};
}

bool copyOneFile(const fs::path& from, const fs::path& to, Problems& problems)
{
    if (!isFile(from)) {
        problems.push_back(quoted(from) + " is missing");
        return false;
    }
    if (!platform::copyFile(from, to, true)) {
        problems.push_back("cannot copy " + quoted(from) + " to " + quoted(to));
        return false;
    }
    return true;
}

void copyFilesCounted(const fs::path& folder, const std::string& mask, const fs::path& destination,
                      Problems& problems)
{
    for (const fs::path& file : platform::listFolder(folder, mask, platform::ListKind::Files))
        copyOneFile(file, platform::join(destination, file.filename().string()), problems);
}

void ensureDataFolders(const fs::path& root, Problems& problems)
{
    for (const char* folder : kDataFolders) {
        fs::path p = platform::join(root, folder);
        if (!platform::ensureFolder(p)) problems.push_back("cannot create the folder " + quoted(p));
    }
}

void copyDescriptionFiles(const fs::path& root, Problems& problems)
{
    const fs::path packing = packingFolder();
    for (std::size_t i = 0; i < kDescriptionMesRows; ++i) {
        const MesInstallRow& row = kInstalledMesFiles[i];
        fs::path from = projectPath(std::string("Conf\\") + row.working);
        fs::path packed = platform::join(packing, row.packing);
        platform::ensureFolder(packed.parent_path());
        copyOneFile(from, packed, problems);
        if (root.empty()) continue;
        fs::path to = platform::join(root, row.destination);
        platform::ensureFolder(to.parent_path());
        copyOneFile(from, to, problems);
    }
}

void copyPrototypes(const fs::path& root, Problems& problems)
{
    for (const MaskInstallRow& row : kInstalledPrototypes) copyMaskRow(row, root, problems);
}

void copyWorkingMesFiles(const fs::path& root, bool withBackgrounds, Problems& problems)
{
    for (std::size_t i = kDescriptionMesRows; i < kInstalledMesFiles.size(); ++i) {
        const MesInstallRow& row = kInstalledMesFiles[i];
        if (!withBackgrounds && std::string_view(row.working) == "backgrnd2.mes") continue;
        copyOneFile(projectPath(std::string("Conf\\") + row.working), platform::join(root, row.destination),
                    problems);
    }
}

void copyMaskRow(const MaskInstallRow& row, const fs::path& root, Problems& problems)
{
    copyFilesCounted(projectPath(row.sourceFolder), row.mask, platform::join(root, row.destination), problems);
}

bool rebuildBackgroundList(Problems& problems)
{
    try {
        BuildBackgroundList();
        return true;
    } catch (const std::exception& e) {
        problems.push_back(std::string("\"Conf\\backgrnd2.mes\" was not built: ") + e.what());
        return false;
    }
}

OperationResult InstallProject(bool pumpEvents)
{
    OperationResult result;
    PackerSession session;
    if (!session.acquired()) {
        result.status = OperationStatus::Busy;
        result.refusal = kBusyText;
        return result;
    }
    result.refusal = checkGameExecutable(gameInstallPatches());
    if (result.refusal.empty()) result.refusal = checkPackingPrerequisites();
    if (!result.refusal.empty()) {
        result.status = OperationStatus::Refused;
        return result;
    }

    // Every path is taken now: settings changed while the packer runs do not reach this install.
    const fs::path game = gameFolder();
    const fs::path exe = gameExeFile();
    const fs::path editor = configuredWorldEditor();
    Problems& problems = result.problems;
    ensureDataFolders(game, problems);
    copyDescriptionFiles(game, problems);
    if (std::string packer = RunPacker(game, pumpEvents); !packer.empty()) problems.push_back(packer);
    copyPrototypes(game, problems);
    bool backgrounds = rebuildBackgroundList(problems);
    copyWorkingMesFiles(game, backgrounds, problems);
    for (const MaskInstallRow& row : kInstalledOtherFiles) copyMaskRow(row, game, problems);

    patchInto(exe, gameInstallPatches(), problems);
    patchWorldEditor(editor, editorInstallPatches(), problems);

    logResult(kInstalledEvent, " - Vorlane Content Update Failed", problems);
    return result;
}

OperationResult RestoreGame()
{
    OperationResult result;
    // Restore deletes what install copies: never while an install or package build runs.
    PackerSession session;
    if (!session.acquired()) {
        result.status = OperationStatus::Busy;
        result.refusal = kBusyText;
        return result;
    }
    result.refusal = checkGameExecutable(gameRestorePatches());
    if (!result.refusal.empty()) {
        result.status = OperationStatus::Refused;
        return result;
    }

    const fs::path game = gameFolder();
    Problems& problems = result.problems;
    patchInto(gameExeFile(), gameRestorePatches(), problems);
    patchWorldEditor(configuredWorldEditor(), editorRestorePatches(), problems);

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
    copyFilesCounted(projectPath("Conf\\CleanBackup"), "*.pro", proto, problems);

    logResult(kRestoredEvent, " - Vorlane Content Restore Failed", problems);
    return result;
}

} // namespace atelier
