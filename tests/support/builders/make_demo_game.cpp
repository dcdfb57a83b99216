// Prepares the demo game world, so every program of the suite has something real to open on a
// machine without the game. Usage: vorlane-demo-game <game folder>; prints the game executable.
#include <iostream>

#include "tests/support/builders/DemoWorld.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: vorlane-demo-game <game folder>\n";
        return 2;
    }
    try {
        testsupport::DemoWorld w = testsupport::makeDemoWorld(argv[1]);
        std::cout << w.game.exe.string() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "vorlane-demo-game: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
