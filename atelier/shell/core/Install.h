// Installing the project into the game ("Apply Directly to Vorlane !") and restoring the game
// ("Restore Vorlane Content"), and the copy steps the package builder shares with install.
// Every check that can refuse runs before anything is written; failures met while working are
// collected, so success is reported only when every step succeeded.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "atelier/shell/core/InstallTables.h"

namespace atelier {

enum class OperationStatus {
    Done,     // the work ran; `problems` lists the steps that failed
    Refused,  // a check failed before anything was written; `refusal` says which
    Busy,     // another install, restore or package build is running
};

struct OperationResult {
    OperationStatus status = OperationStatus::Done;
    std::string refusal;
    std::vector<std::string> problems;
    // Work outside the result that was left undone (the result itself is whole).
    std::vector<std::string> notes;
    bool succeeded() const { return status == OperationStatus::Done && problems.empty(); }
};

using Problems = std::vector<std::string>;

// Log events of the two commands.
inline constexpr const char* kInstalledEvent = " - Vorlane Content Updated...";
inline constexpr const char* kRestoredEvent = " - Vorlane Content Restored...";

// Install: the description files into the packing folder and the game, the packer run, the
// prototypes, "backgrnd2.mes", the other message files, art, scripts, dialogs, replacement
// prototypes and portraits, then the number limits of the game executable and the world editor.
// Refuses without writing anything when the game executable is missing, of another build or too
// small, or when the packing folder, the packer or the background lists are missing.
OperationResult InstallProject(bool pumpEvents = false);

// Restore: the default limits and byte into the game executable and the world editor, the
// installed files deleted from the game's data folders and the clean prototypes copied back.
OperationResult RestoreGame();

// The checks that refuse an install, restore or package build (an empty text when they pass).
std::string checkGameExecutable(const std::vector<ExePatch>& patches);
std::string checkPackingPrerequisites();
extern const char* const kBusyText;

// Copy steps shared with the package builder; `root` stands for the game folder.
void ensureDataFolders(const std::filesystem::path& root, Problems& problems);
// The three description files from "Conf\" into the packing folder, then below `root`.
void copyDescriptionFiles(const std::filesystem::path& root, Problems& problems);
void copyPrototypes(const std::filesystem::path& root, Problems& problems);
// The message files from InvenSource.mes to effect.mes; "backgrnd2.mes" only when it was built.
void copyWorkingMesFiles(const std::filesystem::path& root, bool withBackgrounds, Problems& problems);
void copyMaskRow(const MaskInstallRow& row, const std::filesystem::path& root, Problems& problems);
// Rebuilds "Conf\backgrnd2.mes"; false (with the reason added to problems) when it failed.
bool rebuildBackgroundList(Problems& problems);

// One file copied, replacing the destination; a failure is added to problems.
bool copyOneFile(const std::filesystem::path& from, const std::filesystem::path& to, Problems& problems);
// Every file of the folder matching the mask copied into the destination folder.
void copyFilesCounted(const std::filesystem::path& folder, const std::string& mask,
                      const std::filesystem::path& destination, Problems& problems);

} // namespace atelier
