// Installing the project into the game ("Apply Directly to Vorlane !") and restoring the game
// ("Restore Vorlane Content"), and the copy steps the package builder shares with install.
// Everything that can be checked is checked before anything is written to the game: a failed
// check refuses the whole command, logged, with nothing changed. Failures met while working are
// collected, so success is reported only when every step succeeded.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "atelier/shell/core/InstallSpace.h"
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

// Install: checks, then in the project the description files into the packing folder,
// "backgrnd2.mes" and the packer's module; then in the game the data folders, the message
// files, the module, the prototypes, art, scripts, dialogs, replacement prototypes and
// portraits, then the number limits of the game executable and the world editor.
OperationResult InstallProject(bool pumpEvents = false);

// Restore: checks, then the default limits and byte into the game executable and the world
// editor, the installed files deleted from the game's data folders and the clean prototypes
// copied back.
OperationResult RestoreGame();

// What install and restore check before they change anything (an empty text when every check
// passes): the game executable (found, of the supported build, large enough, writable), a
// configured world editor (found, large enough, writable); for install the packing folder, the
// packer, the background lists, every file to copy and every place it goes (names the game's code
// page holds) and the room on every disk; for restore that every game file it deletes has a copy
// to put back (InstallBackup.h).
std::string CheckInstall();
std::string CheckRestore();

// The checks the package builder shares (an empty text when they pass).
std::string checkPackingPrerequisites();
// Runs a check; a folder or file it cannot read is its refusal ("Nothing was changed."), never an
// error that escapes to the form.
std::string RefusalOnError(const std::function<std::string()>& check);
extern const char* const kBusyText;

// One file to copy, replacing its destination.
struct CopyStep {
    std::filesystem::path from;
    std::filesystem::path to;
};
using CopyPlan = std::vector<CopyStep>;

// The copies of install with `root` standing for the game folder (the package builder passes
// its "content\" folder): the message files from InvenSource.mes to effect.mes ("backgrnd2.mes"
// as "backgrnd.mes"), the project's prototypes, the replacement prototypes, art, scripts,
// dialogs and portraits, in install's order.
CopyPlan installCopyPlan(const std::filesystem::path& root);
// The three description files from "Conf\" to their places below `root` (the packing folder or
// the game).
CopyPlan descriptionFilesPlan(const std::filesystem::path& root, bool packingPlaces);
// An empty text when every source of the plan is there (the generated "Conf\backgrnd2.mes"
// aside), every destination has a name the game's code page holds and can be written, else
// what is wrong.
std::string checkCopyPlan(const CopyPlan& plan);
// Copies every step; a failure is added to problems and the others go on.
void runCopyPlan(const CopyPlan& plan, Problems& problems);

// The room the copies need (InstallSpace.h); `named` is the folder a refusal names.
std::vector<PlannedWrite> copyWrites(const CopyPlan& plan, const std::filesystem::path& named);
// The room the project's side needs (PrepareModule), and the copy of the game's own files when a
// game is given (keepGameFiles).
std::vector<PlannedWrite> moduleWrites(const std::filesystem::path& game);
// At most the size of the module PrepareModule builds now.
std::uintmax_t builtModuleLimit();

// The project's side of install and package build: the description files into the packing
// folder, "Conf\backgrnd2.mes" rebuilt and the packer run, leaving the module in the packing
// folder (BuildModule). An empty text on success, else the first thing that went wrong.
std::string PrepareModule(bool pumpEvents);

inline constexpr const char* kInstallRefusedEvent = " - Vorlane Content Update Refused";
inline constexpr const char* kRestoreRefusedEvent = " - Vorlane Content Restore Refused";

// A refusal added to the log as one line.
void logRefusal(const std::string& event, const std::string& refusal);
// The result of a command refused after a check: the refusal, logged under `event` (logRefusal).
OperationResult refusedResult(const char* event, std::string refusal);
// The result of a command refused because another install, restore or package build holds the
// packer (kBusyText).
OperationResult busyResult();

} // namespace atelier
