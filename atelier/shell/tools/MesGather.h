// Gathering the game's message files that the project works on, as the game itself would find
// them: from the data archives in the order the game loads them (a later archive wins over an
// earlier one) and from loose files below "data\" (which win over every archive).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace mesgather {

namespace fs = std::filesystem;

// One file to gather: written into the output folder as `output`, taken from the first of
// `sources` (paths below the game's "data\", with backslashes) that the game has.
struct Wanted {
    std::string output;
    std::vector<std::string> sources;
};

// The message files VorlaneAtelier keeps in its "Conf\" folder.
const std::vector<Wanted>& ProjectMesFiles();

// The game's data archives in load order: the numbered archives "vorlane<N>.dat" of the game
// folder by number, then the main module's archive "modules\Vorlane.dat" and its patch
// archives "modules\Vorlane.patch<c>" by their last character. Names are found ignoring case.
std::vector<fs::path> ArchivesInLoadOrder(const fs::path& gameFolder);

// Gathers every wanted file into outFolder (created when missing), reporting one line per file
// ("Extracted <name> from <where>", "Not found: data\<path>") and per archive that cannot be
// read. Returns the number of wanted files that were not gathered.
int Gather(const fs::path& gameFolder, const fs::path& outFolder, const std::vector<Wanted>& wanted,
           const std::function<void(const std::string&)>& onLine);

} // namespace mesgather
