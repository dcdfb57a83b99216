// Runeslate's settings file, the registry's game folder, Preferences' macro rows and
// "protoenum.ini".
#include "runeslate/core/Settings.h"

#include <system_error>

#include "platform/Files.h"
#include "runeslate/core/Words.h"

namespace runeslate {

namespace fs = std::filesystem;

namespace {
constexpr const char* kGeneral = "General";
constexpr const char* kFiles = "Files";
} // namespace

RuneslateSettings ReadSettings(const IniFile& ini)
{
    RuneslateSettings s;
    s.dataPath = ini.readString(kGeneral, "DATPath");
    s.dlgEditor = ini.readString(kGeneral, "DLG_Editor");
    s.mesEditor = ini.readString(kGeneral, "MES_Editor");
    s.opcodeBoxMaxItems = ini.readInteger(kGeneral, "OpcodeBoxMaxItems", 24);
    s.actionCount = ini.readInteger(kGeneral, "ActionCount", 138);
    s.useCompressedData = ini.readBool(kGeneral, "Use Compressed Data", true);
    s.readFileList = ini.readBool(kGeneral, "Read File List", false);
    s.debugMode = ini.readBool(kGeneral, "Debug Mode", false);
    s.generateDialogueLines = ini.readBool(kGeneral, "Generate Dialogue Lines", false);
    s.openDir = ini.readString(kFiles, "Open_DLG_LastDir", s.dataPath);
    s.saveDir = ini.readString(kFiles, "Save_DLG_LastDir", s.dataPath);
    s.lastModule = ini.readString(kFiles, "LastModuleDir", kOverrideModule);
    if (!platform::isPlainName(s.lastModule)) s.lastModule = kOverrideModule;
    return s;
}

RuneslateSettings LoadSettings(const fs::path& iniPath)
{
    return ReadSettings(IniFile::load(iniPath));
}

void WritePreferences(IniFile& ini, const RuneslateSettings& s)
{
    ini.writeString(kGeneral, "DATPath", s.dataPath);
    ini.writeString(kGeneral, "DLG_Editor", s.dlgEditor);
    ini.writeString(kGeneral, "MES_Editor", s.mesEditor);
    ini.writeBool(kGeneral, "Read File List", s.readFileList);
    ini.writeBool(kGeneral, "Debug Mode", s.debugMode);
    ini.writeBool(kGeneral, "Use Compressed Data", s.useCompressedData);
    ini.writeInteger(kGeneral, "OpcodeBoxMaxItems", s.opcodeBoxMaxItems);
    ini.writeBool(kGeneral, "Generate Dialogue Lines", s.generateDialogueLines);
}

void WriteLastFolders(IniFile& ini, const RuneslateSettings& s)
{
    ini.writeString(kFiles, "Open_DLG_LastDir", s.openDir);
    ini.writeString(kFiles, "Save_DLG_LastDir", s.saveDir);
    ini.writeString(kFiles, "LastModuleDir", s.lastModule);
}

std::string EditorProgram(const std::string& setting)
{
    return setting.empty() ? std::string(kDefaultEditor) : setting;
}

std::string DataPathFromInstalledTo(const std::string& installedTo)
{
    return installedTo.empty() ? std::string() : installedTo.substr(0, installedTo.size() - 1);
}

bool WordingFoldersMissing(const fs::path& dataPath)
{
    std::error_code ec;
    return !fs::is_directory(platform::join(dataPath, "semes"), ec) &&
           !fs::is_directory(platform::join(dataPath, "data\\semes"), ec);
}

std::string WordingFoldersMissingMessage(const std::string& dataPath)
{
    return dataPath + "\\semes\\ or " + dataPath + "\\data\\semes not found. Attempting to open from the DAT files.";
}

std::string StoreMacroRows(OpcodeMacros& macros, const std::vector<MacroRow>& rows, const fs::path& iniPath)
{
    if (rows.size() > static_cast<std::size_t>(kMaxMacros))
        return "There can be at most " + std::to_string(kMaxMacros) + " macros; the macros were not changed.";
    for (const MacroRow& r : rows)
        if (r.shortcut.find('|') != std::string::npos || r.replacement.find('|') != std::string::npos)
            return "The macro \"" + r.shortcut + "\" holds the character \"|\"; the macros were not changed.";
    OpcodeMacros updated = macros;
    updated.resize(rows.size());
    IniFile ini = IniFile::load(iniPath);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        updated[k].shortcut = rows[k].shortcut;
        updated[k].replacement = rows[k].replacement;
        ini.writeString(kMacroSection, "macro" + std::to_string(k + 1),
                        rows[k].shortcut + "|" + rows[k].replacement + "|" + updated[k].description);
    }
    ini.writeInteger(kMacroSection, "count", static_cast<int>(rows.size()));
    ini.save(iniPath);
    macros = std::move(updated);
    return {};
}

std::vector<ProtoCategory> ParseProtoEnum(std::string_view text)
{
    std::vector<ProtoCategory> categories;
    for (const std::string& line : platform::splitLines(text)) {
        std::size_t open = line.find('[');
        if (open != std::string::npos) {
            std::size_t close = line.find(']', open + 1);
            categories.push_back({line.substr(open + 1, close == std::string::npos ? std::string::npos
                                                                                    : close - open - 1), {}});
            continue;
        }
        std::size_t eq = line.find('=');
        if (eq == std::string::npos || categories.empty() || line.rfind(";", 0) == 0) continue;
        auto trim = [](std::string s) {
            while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
            std::size_t a = s.find_first_not_of(" \t");
            return a == std::string::npos ? std::string() : s.substr(a);
        };
        std::string key = trim(line.substr(0, eq));
        if (key.empty()) continue;
        categories.back().entries.emplace_back(key, trim(line.substr(eq + 1)));
    }
    return categories;
}

std::vector<ProtoCategory> LoadProtoEnum(const fs::path& path)
{
    return ParseProtoEnum(platform::readFileText(platform::resolveCase(path)));
}

} // namespace runeslate
