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

// The demo module (below "modules\"), its dialog files and scripts.
inline constexpr const char* kDemoModule = "Ashfen";

struct DemoWorld {
    GameFolder game;
    fs::path module;                         // modules\Ashfen
    std::vector<fs::path> dialogs;           // modules\Ashfen\dlg\*.dlg
    std::vector<std::string> gameScripts;    // members "scr\*.scr" of vorlane2.dat
    fs::path scriptCache;                    // vorlane2.inf beside the game (Runeslate keeps its copy)
    fs::path save;                           // modules\Vorlane\Save\*.tfaf: the main character and two companions
    std::string mainCharacter;               // the name the save holds
    std::vector<std::string> companions;     // the companions' names as Vorlane Edit lists them
    std::vector<fs::path> archives;          // in load order
    std::vector<DemoPrototype> prototypes;
    std::vector<fs::path> portraits;         // Samples\portrait\*_s.bmp (64 x 64) and *_b.bmp (128 x 128)
    std::vector<fs::path> arts;              // Samples\art\item\*.art (*.ART), Samples\art\interface\*.art
    fs::path campaign;                       // modules\Vorlane.dat: the main campaign's maps
    ArchiveMembers campaignMembers;          // its members, which "Extract Vorlane to PATCH5" unpacks
};

// The prototypes the demo game holds (one per template kind, with game numbers).
const std::vector<DemoPrototype>& demoPrototypes();

// The demo world's folder of pictures to open and import (the game holds them in its archive).
inline constexpr const char* kDemoSamples = "Samples";

// The file that marks a folder as a demo world.
inline constexpr const char* kDemoWorldMarker = "demo-world.txt";

// Prepares the demo world in `root` (made anew: the message files live only inside the data
// archives, as in an installed game). A folder that has files but no demo-world marker is
// refused with platform::IoError and left as it is.
DemoWorld makeDemoWorld(const fs::path& root);

// A save image holding the main character, a woman with two learned schematics, and the first
// two companions Vorlane Edit knows, each with its statistics; `level` is the main character's.
platform::Bytes demoSaveImage(const std::string& mainCharacter, int level);

// A one-frame sprite art of our own: a shaded figure of `size` x `size` pixels.
platform::Bytes demoArt(int shape, std::uint32_t size);

// The preview pictures of the demo game's item arts as the Atelier shows them (64 x 64, 8-bit
// BMP), by their names below the project's "Conf\Pics\" ("Inventory\<art>_0_0_0.bmp",
// "Ground\<art>_0_0_0.bmp"): the same figures as the arts on the ground colours of the views.
std::vector<std::pair<std::string, platform::Bytes>> demoArtPreviews();

// A portrait picture of our own, `size` x `size` pixels, as an 8-bit BMP file.
platform::Bytes demoPortrait(int size, int hue);

// The script wording files of the demo game ("semes\action.mes", "condition.mes", "focus.mes",
// "value.mes"), by their member names.
ArchiveMembers demoWordingFiles();

// Points the settings of the suite's programs in the runnable tree `dist` at the demo world,
// each only when it is not set yet: Runeslate's data path and module (and its copy of the
// game's script cache), and, when VorlaneAtelier's settings name the demo world's game, the
// clean prototypes that Restore copies back. Returns what was set, one line each.
std::vector<std::string> pointSettingsAtDemoWorld(const fs::path& demoRoot, const fs::path& dist);

} // namespace testsupport
