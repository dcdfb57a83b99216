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

void WritePreferences(IniFile& ini, const RuneslateSettings& s, bool onlyChanged)
{
    // A key is written when its value differs from what the file gives (its default when it
    // has none), so that keys the user did not change keep their lines as they are: their
    // spelling, and values the form cannot show (a number out of its box's range).
    const RuneslateSettings was = ReadSettings(ini);
    auto text = [&](const char* key, const std::string& value, const std::string& old) {
        if (!onlyChanged || value != old) ini.writeString(kGeneral, key, value);
    };
    auto number = [&](const char* key, int value, int old) {
        if (!onlyChanged || value != old) ini.writeInteger(kGeneral, key, value);
    };
    auto flag = [&](const char* key, bool value, bool old) {
        if (!onlyChanged || value != old) ini.writeBool(kGeneral, key, value);
    };
    text("DATPath", s.dataPath, was.dataPath);
    text("DLG_Editor", s.dlgEditor, was.dlgEditor);
    text("MES_Editor", s.mesEditor, was.mesEditor);
    flag("Read File List", s.readFileList, was.readFileList);
    flag("Debug Mode", s.debugMode, was.debugMode);
    flag("Use Compressed Data", s.useCompressedData, was.useCompressedData);
    number("OpcodeBoxMaxItems", s.opcodeBoxMaxItems, was.opcodeBoxMaxItems);
    flag("Generate Dialogue Lines", s.generateDialogueLines, was.generateDialogueLines);
}

std::string UnstorablePreference(const RuneslateSettings& s)
{
    const std::pair<const char*, const std::string*> boxes[] = {
        {"Path to the data files", &s.dataPath},
        {"Program to use for editing dialogue", &s.dlgEditor},
        {"Program to use for editing the MES files", &s.mesEditor},
    };
    for (const auto& [box, value] : boxes) {
        if (!IniFile::readsBack(*value))
            return std::string("\"") + box +
                   "\" holds a line break, which the settings file cannot keep; nothing was changed.";
    }
    return {};
}

void WriteLastFolders(IniFile& ini, const RuneslateSettings& s)
{
    auto folder = [&ini](const char* key, const std::string& value) {
        // Remembered without the user's word: one that cannot be kept is not written at all.
        if (IniFile::readsBack(value)) ini.writeString(kFiles, key, value);
    };
    folder("Open_DLG_LastDir", s.openDir);
    folder("Save_DLG_LastDir", s.saveDir);
    folder("LastModuleDir", s.lastModule);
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

std::string PrepareMacroRows(const OpcodeMacros& macros, const std::vector<MacroRow>& rows, IniFile& ini,
                             OpcodeMacros& updated, bool& changed)
{
    changed = false;
    if (rows.size() > static_cast<std::size_t>(kMaxMacros))
        return "There can be at most " + std::to_string(kMaxMacros) + " macros; the macros were not changed.";
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const MacroRow& r = rows[k];
        if (r.shortcut.find('|') != std::string::npos || r.replacement.find('|') != std::string::npos)
            return "The macro \"" + r.shortcut + "\" holds the character \"|\"; the macros were not changed.";
        // The file keeps the fields between bars and an empty one does not count: a macro without
        // a shortcut or a replacement would read back as another macro (its replacement taken as
        // the shortcut, or its description as the replacement) and delete or change statements.
        if (r.shortcut.empty())
            return "The macro in row " + std::to_string(k + 1) + " (replaced with \"" + r.replacement +
                   "\") has no shortcut; the macros were not changed.";
        if (r.replacement.empty())
            return "The macro \"" + r.shortcut + "\" in row " + std::to_string(k + 1) +
                   " has nothing to be replaced with; the macros were not changed.";
        // A row that is written must read back as typed (a shortcut with a blank at an end, or a
        // line break pasted into a field, would give another macro).
        const bool written = k >= macros.size() || macros[k].shortcut != r.shortcut || macros[k].replacement != r.replacement;
        if (written && !MacroReadsBack(r.shortcut, r.replacement, k < macros.size() ? macros[k].description : std::string()))
            return "The macro \"" + r.shortcut + "\" in row " + std::to_string(k + 1) + " (replaced with \"" +
                   r.replacement +
                   "\") would read back from the macro file as another macro (a shortcut with a blank at an end, or a "
                   "line break); the macros were not changed.";
    }
    updated = macros;
    updated.resize(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // Only a row that differs from its slot rewrites the slot's line.
        if (k < macros.size() && macros[k].shortcut == rows[k].shortcut && macros[k].replacement == rows[k].replacement)
            continue;
        updated[k].shortcut = rows[k].shortcut;
        updated[k].replacement = rows[k].replacement;
        ini.writeString(kMacroSection, "macro" + std::to_string(k + 1),
                        rows[k].shortcut + "|" + rows[k].replacement + "|" + updated[k].description);
        changed = true;
    }
    if (rows.size() != macros.size()) {
        ini.writeInteger(kMacroSection, "count", static_cast<int>(rows.size()));
        changed = true;
    }
    return {};
}

std::string StoreMacroRows(OpcodeMacros& macros, const std::vector<MacroRow>& rows, const fs::path& iniPath)
{
    IniFile ini = IniFile::load(iniPath);
    OpcodeMacros updated;
    bool changed = false;
    std::string refused = PrepareMacroRows(macros, rows, ini, updated, changed);
    if (!refused.empty()) return refused;
    if (changed) ini.save(iniPath);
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
