// Runeslate's settings file "Runeslate.ini" in the start-up folder, the game folder proposed
// from the registry, the macro rows that Preferences writes back, and the prototype names of
// "protoenum.ini" that the Prototype finder shows.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runeslate/core/IniFile.h"
#include "runeslate/core/Macros.h"

namespace runeslate {

inline constexpr const char* kSettingsFileName = "Runeslate.ini";
inline constexpr const char* kMacroFileName = "opcode_macros.ini";
inline constexpr const char* kOverrideFileName = "override_consts.cfg";
inline constexpr const char* kProtoEnumFileName = "protoenum.ini";
inline constexpr const char* kOverrideModule = "Vorlane";
inline constexpr const char* kDefaultEditor = "notepad.exe";

struct RuneslateSettings {
    std::string dataPath;                // "DATPath"
    std::string dlgEditor;               // "DLG_Editor" as written (empty when missing)
    std::string mesEditor;               // "MES_Editor"
    int opcodeBoxMaxItems = 24;
    int actionCount = 138;
    bool useCompressedData = true;
    bool readFileList = false;
    bool debugMode = false;
    bool generateDialogueLines = false;
    std::string openDir;                 // "Open_DLG_LastDir", default the data path
    std::string saveDir;                 // "Save_DLG_LastDir", default the data path
    std::string lastModule = kOverrideModule;   // "LastModuleDir"
};

// Reads every key with its default. A "LastModuleDir" that is not a plain folder name (it
// would lead out of the modules folder) reads as override mode.
RuneslateSettings ReadSettings(const IniFile& ini);
RuneslateSettings LoadSettings(const std::filesystem::path& iniPath);

// What Preferences OK writes ("General": DATPath, DLG_Editor, MES_Editor, Read File List,
// Debug Mode, Use Compressed Data, OpcodeBoxMaxItems, Generate Dialogue Lines). With
// `onlyChanged`, only the keys whose value differs from what the ini gives (with its defaults).
void WritePreferences(IniFile& ini, const RuneslateSettings& s, bool onlyChanged = false);
// The message refusing a Preferences value that the settings file cannot give back as it is
// (IniFile::readsBack: a line break), naming its box; empty when every value reads back.
std::string UnstorablePreference(const RuneslateSettings& s);
// What Quit writes ("Files": Open_DLG_LastDir, Save_DLG_LastDir, LastModuleDir). A folder
// that the file cannot give back as it is (a line break in its name) keeps its old line.
void WriteLastFolders(IniFile& ini, const RuneslateSettings& s);

// The editor program named by a setting, "notepad.exe" when it is empty.
std::string EditorProgram(const std::string& setting);

// The registry's "installed_to" value without its last character (a trailing backslash).
std::string DataPathFromInstalledTo(const std::string& installedTo);

// Whether neither DATA\semes nor DATA\data\semes is a folder; then Preferences turns archive
// mode on.
bool WordingFoldersMissing(const std::filesystem::path& dataPath);
std::string WordingFoldersMissingMessage(const std::string& dataPath);

// One row of the Preferences macro list.
struct MacroRow {
    std::string shortcut;
    std::string replacement;
};

// Row k becomes macro slot k (shortcut and replacement; the description, section and put-back
// marks stay with the slot number); slots past the rows are dropped. Rewrites in the macro
// file's ini "macro" k + 1 for each row that differs from slot k, and "count" when the number
// changed; `changed` says whether anything was. A "|" in a row (it would split the stored
// value), or a row without shortcut or replacement, refuses the whole change: the message is
// returned and nothing is prepared.
std::string PrepareMacroRows(const OpcodeMacros& macros, const std::vector<MacroRow>& rows, IniFile& ini,
                             OpcodeMacros& updated, bool& changed);
// The same, written to the macro file (when anything changed) and taken into `macros`. Throws
// IoError when the file cannot be written.
std::string StoreMacroRows(OpcodeMacros& macros, const std::vector<MacroRow>& rows, const std::filesystem::path& iniPath);

// "protoenum.ini": categories (sections) in file order, each with its names and numbers.
struct ProtoCategory {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;   // name, number as written
};
std::vector<ProtoCategory> ParseProtoEnum(std::string_view text);
// Throws IoError when the file cannot be read.
std::vector<ProtoCategory> LoadProtoEnum(const std::filesystem::path& path);

} // namespace runeslate
