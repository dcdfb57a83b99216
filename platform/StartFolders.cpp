// The start folders of file dialogs: the window's own, the configured game's, the home folder.
#include "platform/StartFolders.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include <QDir>

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace platform {

namespace {

// A folder a dialog may open in: one that exists here, named in full (a relative name would
// depend on the current folder, and a Windows path is one here), and not the program's own.
bool usable(const fs::path& folder)
{
    std::error_code ec;
    if (folder.empty() || !folder.is_absolute() || !fs::is_directory(folder, ec)) return false;
    return !fs::equivalent(folder, programFolder(), ec);
}

} // namespace

fs::path configuredGameFolder()
{
    const fs::path project = (programFolder() / ".." / "..").lexically_normal();
    const fs::path conf = join(project, "Conf\\Config.conf");
    std::error_code ec;
    if (!fs::is_regular_file(conf, ec)) return {};
    std::vector<std::string> lines;
    try {
        lines = readLines(conf);
    } catch (const IoError&) {
        return {};
    }
    if (lines.empty()) return {};
    std::string game = lines[0];
    if (game.rfind("\xEF\xBB\xBF", 0) == 0) game.erase(0, 3);
    while (!game.empty() && (game.back() == ' ' || game.back() == '\t')) game.pop_back();
    const bool control = std::any_of(game.begin(), game.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == '\x7F';
    });
    if (game.empty() || game == "NONE" || control) return {};
    return nativePath(game).parent_path();
}

QString dialogStartFolder(const fs::path& own, const fs::path& game, std::initializer_list<std::string_view> inGame)
{
    if (usable(own)) return fromFileName(own.string());
    if (!game.empty()) {
        for (std::string_view relative : inGame) {
            const fs::path folder = join(game, relative);
            if (usable(folder)) return fromFileName(folder.string());
        }
        if (usable(game)) return fromFileName(game.string());
    }
    return QDir::homePath();
}

} // namespace platform
