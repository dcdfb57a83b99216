// The language table and the main configuration file.
#include "atelier/shell/core/Config.h"

#include <system_error>

#include "atelier/shell/core/State.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace atelier {

std::filesystem::path atelierFolderFor(const std::filesystem::path& programFolder)
{
    return platform::join(programFolder, "Atelier");
}

bool LoadLanguageTable(const std::filesystem::path& file)
{
    std::error_code ec;
    std::filesystem::path p = platform::resolveCase(file);
    if (!std::filesystem::is_regular_file(p, ec)) return false;
    std::vector<std::string> lines;
    try {
        lines = platform::readLines(p);
    } catch (const platform::IoError&) {
        return false;
    }
    for (std::size_t i = 0; i < kLanguageEntries; ++i)
        LanguageTable[i] = i < lines.size() ? lines[i] : std::string();
    return true;
}

void ReadMainConfig()
{
    std::filesystem::path conf = projectPath("Conf\\Config.conf");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(conf, ec)) {
        GameExePath = "NONE";
        WorldEditorPath = "NONE";
        return;
    }
    std::vector<std::string> lines;
    try {
        lines = platform::readLines(conf);
    } catch (const platform::IoError&) {
        // An unreadable configuration counts as a missing one: the settings form opens.
        GameExePath = "NONE";
        WorldEditorPath = "NONE";
        return;
    }
    if (lines.size() >= 1) GameExePath = lines[0];
    if (lines.size() >= 2) WorldEditorPath = lines[1];
}

void WriteMainConfig()
{
    std::vector<std::string> lines{GameExePath};
    if (configuredFileExists(WorldEditorPath)) lines.push_back(WorldEditorPath);
    std::filesystem::path conf = projectPath("Conf\\Config.conf");
    platform::ensureFolder(conf.parent_path());
    platform::writeLines(conf, lines);
}

void ResetNumberRanges()
{
    ProtoRanges = ProtoRangeTable{};
    EffectCount = 2000;
}

bool configuredFileExists(const std::string& path)
{
    if (path.empty() || path == "NONE") return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(platform::nativePath(path), ec);
}

} // namespace atelier
