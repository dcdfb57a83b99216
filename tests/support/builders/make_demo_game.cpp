// Prepares a small synthetic game folder, so VorlaneAtelier has something real to open on a
// machine without the game. Usage: vorlane-demo-game <game folder>
#include <iostream>

#include "tests/support/builders/GameBuilder.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: vorlane-demo-game <game folder>\n";
        return 2;
    }
    try {
        testsupport::GameFolder g = testsupport::makeGameFolder(argv[1]);
        testsupport::writeDemoMessageFiles(g.root);
        std::cout << g.exe.string() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "vorlane-demo-game: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
