// Synthetic game folders and files, written by our own code: a game executable of the right
// size with the build word at its offset, a world editor, the data and modules folders,
// message files and prototypes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/Bytes.h"

namespace testsupport {

namespace fs = std::filesystem;

// Where the game-build check reads its word, and the word of the supported build.
constexpr std::size_t kBuildWordOffset = 0x1B3818;
constexpr std::uint32_t kSupportedBuild = 8042;
// Large enough for every patch point of the game executable and the world editor.
constexpr std::size_t kGameExeSize = 0x1B3900;
constexpr std::size_t kWorldEditorSize = 0x178200;

struct GameFolderOptions {
    std::uint32_t buildWord = kSupportedBuild;
    std::size_t exeSize = kGameExeSize;
    bool worldEditor = true;
    std::size_t worldEditorSize = kWorldEditorSize;
};

struct GameFolder {
    fs::path root;         // the game folder
    fs::path exe;          // root / "Vorlane.exe"
    fs::path worldEditor;  // root / "WorldEd.exe" (empty when not made)
};

// Makes the game folder with "Vorlane.exe", "WorldEd.exe", "data\" (mes, oemes, rules, proto,
// art\item, art\interface, scr, dlg, portrait) and "modules\".
GameFolder makeGameFolder(const fs::path& root, const GameFolderOptions& options = {});

// A game executable image: zeros of the given size with the build word at its offset (when it fits).
platform::Bytes makeGameExecutable(std::size_t size = kGameExeSize, std::uint32_t buildWord = kSupportedBuild);

using MesEntries = std::vector<std::pair<int, std::string>>;

// Lines "{n}{text}" ended by CR LF.
std::string mesText(const MesEntries& entries);
void writeMesFile(const fs::path& path, const MesEntries& entries);
// Writes bytes as they are (creating the folder).
void writeFile(const fs::path& path, std::string_view bytes);
void writeFile(const fs::path& path, const platform::Bytes& bytes);

// Archive members: the stored name below the game's "data\" (backslashes) and the file's bytes.
using ArchiveMembers = std::vector<std::pair<std::string, std::string>>;

// The demo world's message files (DemoWorld.cpp), by their path below "data\": every file the
// project gathers from a game, in the layouts the ateliers read.
ArchiveMembers demoMessageFiles();
// Writes them as loose files below gameRoot's "data\".
void writeDemoMessageFiles(const fs::path& gameRoot);

// Writes a data archive holding the members, in order, through the archive library.
void writeArchive(const fs::path& path, const ArchiveMembers& members);
// Writes the ".inf" directory cache of an archive: its count word and entries as read back.
void writeArchiveCache(const fs::path& archive, const fs::path& cacheFile);

// A prototype-shaped file: `size` zero bytes with the description number at offset 0x143.
platform::Bytes makePrototype(std::uint32_t descriptionNumber, std::size_t size = 0x200);
void writePrototype(const fs::path& path, std::uint32_t descriptionNumber, std::size_t size = 0x200);

} // namespace testsupport
