// gather_mes: gathers the game's message files that VorlaneAtelier works on into one folder,
// from the game's data archives and loose files, as the game loads them. The extraction
// scripts run it from the game folder: gather_mes <game folder> <output folder>
// Exit code 0 when every file was gathered, 1 when some were not found, 2 on a usage error.
#include <exception>
#include <iostream>

#include "atelier/shell/tools/MesGather.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: gather_mes <game folder> <output folder>\n";
        return 2;
    }
    try {
        int missing = mesgather::Gather(argv[1], argv[2], mesgather::ProjectMesFiles(),
                                        [](const std::string& line) { std::cout << line << std::endl; });
        std::cout << (missing ? "Done, " + std::to_string(missing) + " not found." : std::string("Done.")) << std::endl;
        return missing ? 1 : 0;
    } catch (const std::exception& e) {
        std::cout << "gather_mes: " << e.what() << std::endl;
        return 2;
    }
}
