// The language table and the main configuration file.
#include "atelier/shell/core/Config.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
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

namespace {

// One line of "Conf\Config.conf" as a path, by one rule for every line: a byte-order mark before
// it and blanks or tabs after it (as a text editor may leave them) are not part of the path. A
// line holding a control character (a NUL, say) names no file, and would cut the path short
// where the file system reads it: `problem` says so, and false is returned.
bool configuredPath(std::string& line, int number, const char* names, std::string& problem)
{
    if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    const auto control = std::find_if(line.begin(), line.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == '\x7F';
    });
    if (control == line.end()) return true;
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(*control)));
    if (!problem.empty()) problem += "\n";
    problem += "Line " + std::to_string(number) + " of \"Conf\\Config.conf\" holds the control character " +
               std::string(code) + " at position " + std::to_string(control - line.begin() + 1) + ", so it names no " +
               names + ". Choose it again in the settings.";
    return false;
}

} // namespace

std::string ReadMainConfig()
{
    std::filesystem::path conf = projectPath("Conf\\Config.conf");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(conf, ec)) {
        GameExePath = "NONE";
        WorldEditorPath = "NONE";
        return {};
    }
    std::vector<std::string> lines;
    try {
        lines = platform::readLines(conf);
    } catch (const platform::IoError&) {
        // An unreadable configuration counts as a missing one: the settings form opens.
        GameExePath = "NONE";
        WorldEditorPath = "NONE";
        return {};
    }
    std::string problem;
    // A game line that names no file counts as no game: the settings form opens and says why.
    if (lines.size() >= 1) GameExePath = configuredPath(lines[0], 1, "game executable", problem) ? lines[0] : "NONE";
    // A world editor line that names no file stays configured: install and restore then refuse,
    // naming it, rather than leave the world editor unpatched.
    if (lines.size() >= 2) {
        configuredPath(lines[1], 2, "world editor", problem);
        WorldEditorPath = lines[1];
    }
    return problem;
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
