// Prepares the demo game world, so every program of the suite has something real to open on a
// machine without the game. Usage:
//   vorlane-demo-game <game folder>                      makes the world, prints the game executable
//   vorlane-demo-game --settings <game folder> <dist>    points the programs' settings that are
//                                                        not set yet at it
//   vorlane-demo-game --previews <Conf\Pics folder>      writes the preview pictures of the demo
//                                                        game's arts that are missing there (the
//                                                        project folder ships them)
#include <iostream>
#include <string>

#include "platform/Files.h"
#include "tests/support/builders/DemoWorld.h"

int main(int argc, char** argv)
{
    bool settings = argc == 4 && std::string(argv[1]) == "--settings";
    bool previews = argc == 3 && std::string(argv[1]) == "--previews";
    if (argc != 2 && !settings && !previews) {
        std::cerr << "usage: vorlane-demo-game <game folder> | --settings <game folder> <dist folder> | "
                     "--previews <Conf/Pics folder>\n";
        return 2;
    }
    try {
        if (previews) {
            for (const auto& [name, bytes] : testsupport::demoArtPreviews()) {
                std::filesystem::path file = platform::join(argv[2], name);
                std::error_code ec;
                if (std::filesystem::exists(file, ec)) continue;
                testsupport::writeFile(file, bytes);
                std::cout << file.string() << "\n";
            }
            return 0;
        }
        if (settings) {
            for (const std::string& line : testsupport::pointSettingsAtDemoWorld(argv[2], argv[3]))
                std::cout << line << "\n";
            return 0;
        }
        testsupport::DemoWorld w = testsupport::makeDemoWorld(argv[1]);
        std::cout << w.game.exe.string() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "vorlane-demo-game: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
