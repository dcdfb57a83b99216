// Module work of the script editor: the module list, a module's scripts, a packed module's
// archive extracted into its folder, the message files of the Module Specific menu, the
// script's dialog file found in the game's archives, and the dialogue and override templates.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runeslate/core/Macros.h"

namespace runeslate {

// DATA\modules\MODULE.
std::filesystem::path ModuleFolder(const std::filesystem::path& dataPath, const std::string& module);
// The dialog folder: MODULE\dlg in module mode, DATA\data\dlg in override mode.
std::filesystem::path DialogFolder(const std::filesystem::path& dataPath, const std::string& module);
// The script's dialog file: the dialog folder and the script's file name with ".dlg".
std::filesystem::path ScriptDialogPath(const std::filesystem::path& dataPath, const std::string& module,
                                       const std::string& scriptFile);

struct ModuleEntry {
    std::string name;
    int scriptCount = 0;
};
// The folders of DATA\modules but "semes", "mes", "Rules" and "Sound", each with its number
// of "scr\*.scr" files.
std::vector<ModuleEntry> ListModules(const std::filesystem::path& dataPath);

struct ModuleScriptRow {
    std::string id;
    std::string fileName;     // without the ID prefix
    std::string description;
    std::string file;         // the file name as it is on disk
};
// The scripts "scr\*.scr" of the module folder.
std::vector<ModuleScriptRow> ListModuleScripts(const std::filesystem::path& moduleFolder);

// The module's archive DATA\modules\MODULE.dat, when there is one.
std::optional<std::filesystem::path> ModuleArchive(const std::filesystem::path& dataPath, const std::string& module);
std::string CompressedModuleQuestion(const std::string& module);

struct ExtractProgress {
    std::function<void(int count)> start;
    std::function<void(int index, const std::string& name)> entry;   // before each entry
    std::function<void()> pump;
};
// Extracts every member of the archive with its path into the module folder, creating the
// folders first (folder entries only make their folder). An archive holding a name that would
// leave the folder is refused before anything is written. Throws IoError/FormatError; after a
// failure part way, the members written before stay.
void ExtractModuleArchive(const std::filesystem::path& archive, const std::filesystem::path& moduleFolder,
                          const ExtractProgress& progress = {});

// One message file of the Module Specific menu.
struct ModuleMesItem {
    const char* action;     // the menu item's name
    const char* caption;
    const char* file;       // below the module folder
    const char* submenu;    // "Internal Data", "Rumors", "Reputations", "Written", "Miscellaneous"
};
const std::vector<ModuleMesItem>& ModuleMesItems();

// Override mode: finds the script's dialog file in the game's archives (vorlane4.dat first,
// then vorlane3.dat) and extracts it with its path below DATA\data, whose "dlg" folder must
// exist. True when extracted; false (after `message`) when the game has no such dialog.
bool ExtractGameDialog(const std::filesystem::path& dataPath, const std::string& dialogName,
                       const std::function<void(const std::string&)>& message);

inline constexpr const char* kNoDialogueQuestion =
    "This script has no associated dialogue.\r\nDo you want to create new file?";

struct DialogueTemplateHooks {
    std::function<void(const std::string&)> message;
    // Asked for the description of a random group; nothing when cancelled.
    std::function<std::optional<std::string>()> askDescription;
};

// The dialogue template for the script view (lines 3 on). Throws NumberError when a word
// that must be a number is not, before anything is written.
std::vector<std::string> DialogueTemplate(const std::vector<std::string>& viewLines, const std::string& scriptName,
                                          const std::string& module, const DialogueTemplateHooks& hooks);

// The override template: a header naming the script and one empty node per constant.
std::vector<std::string> OverrideTemplate(const std::string& scriptFile, const std::vector<gdconst>& consts);

} // namespace runeslate
