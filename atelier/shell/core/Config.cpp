// The language table and the main configuration file.
#include "atelier/shell/core/Config.h"

#include <fstream>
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

bool IsSupportedGameBuild(const std::filesystem::path& exe)
{
    std::ifstream in(platform::resolveCase(exe), std::ios::binary);
    if (!in) return false;
    unsigned char b[4];
    in.seekg(0x1B3818);
    if (!in.read(reinterpret_cast<char*>(b), 4)) return false;
    std::uint32_t word = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                         std::uint32_t(b[3]) << 24;
    return word == 8042;
}

bool configuredFileExists(const std::string& path)
{
    if (path.empty() || path == "NONE") return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(platform::nativePath(path), ec);
}

} // namespace atelier
