// The demo game world: a small game of our own invention, written with the suite's own writers,
// in which every program of the suite opens something real. The start command prepares it on
// a machine with no game; the tests check it with the suite's readers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/builders/GameBuilder.h"

namespace testsupport {

// A game prototype of the demo world: its file below "data\proto\", numbers and name.
struct DemoPrototype {
    std::string file;               // "proto\008020 - Quilted Coat.pro"
    std::uint32_t protoNumber = 0;
    std::uint32_t description = 0;  // protoNumber - 20
    std::string name;
};

struct DemoWorld {
    GameFolder game;
    std::vector<fs::path> archives;          // in load order
    std::vector<DemoPrototype> prototypes;
};

// The prototypes the demo game holds (one per template kind, with game numbers).
const std::vector<DemoPrototype>& demoPrototypes();

// Prepares the demo world in `root` (made anew: the message files live only inside the data
// archives, as in an installed game).
DemoWorld makeDemoWorld(const fs::path& root);

} // namespace testsupport
