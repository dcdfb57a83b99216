// A program of the suite placed as the build lays it out, below "<dist>/Atelier/Utilities/<tool>/",
// and VorlaneAtelier's configuration beside it that names the game the programs work on.
#pragma once

#include <filesystem>
#include <string>

#include <QDir>
#include <QString>

#include "platform/Files.h"
#include "platform/Text.h"
#include "tests/support/builders/GameBuilder.h"

namespace demotest {

class ToolInSuite {
public:
    ToolInSuite(const std::filesystem::path& dist, const char* tool)
        : dist_(dist), folder_(dist / "Atelier" / "Utilities" / tool), previous_(platform::programFolder())
    {
        std::filesystem::create_directories(folder_);
        platform::setProgramFolder(folder_);
    }
    ~ToolInSuite() { platform::setProgramFolder(previous_); }
    ToolInSuite(const ToolInSuite&) = delete;
    ToolInSuite& operator=(const ToolInSuite&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    // Line 1 of "Conf\Config.conf" as the settings form writes it (CR LF); nothing: no file.
    void configure(const std::string& gameLine) const
    {
        const std::filesystem::path conf = dist_ / "Atelier" / "Conf" / "Config.conf";
        if (gameLine.empty())
            std::filesystem::remove(conf);
        else
            testsupport::writeFile(conf, gameLine + "\r\n");
    }

private:
    std::filesystem::path dist_, folder_, previous_;
};

// A folder as a dialog's start folder is given.
inline QString folderText(const std::filesystem::path& folder)
{
    return platform::fromFileName(folder.string());
}

inline QString homeFolder()
{
    return QDir::homePath();
}

} // namespace demotest
