// Room on the disks for what install and the package builder write, checked before they change
// anything: the files they copy, the module they build, the copy of the game's own files, the
// executables patched through the save routine. A disk too full is refused, naming its folders.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace atelier {

// The disk a folder lies on and the bytes this user may still write there.
struct DiskRoom {
    std::string disk;  // the same text for two folders of one disk
    std::uintmax_t available = 0;
    // The unit a file takes room in: a file of 100 bytes takes a whole block of the disk.
    std::uintmax_t blockSize = 4096;
};
// Asked for an existing folder; nothing when the system does not say (then nothing is refused).
using FreeSpaceQuery = std::function<std::optional<DiskRoom>(const std::filesystem::path& folder)>;
// Puts a query in the system's place (tests); an empty one restores the system's.
void setFreeSpaceQuery(FreeSpaceQuery query);

// One file a command will write: `bytes` into `folder` (made when missing), replacing a file of
// `replaced` bytes, which is freed only once the new one is whole. `named` is the folder a
// refusal names for it (the game folder, the project folder, ...).
struct PlannedWrite {
    std::filesystem::path folder;
    std::uintmax_t bytes = 0;
    std::uintmax_t replaced = 0;
    std::filesystem::path named;
};

// An empty text when every disk has room for the writes planned on it (each write needs its
// whole size, in whole blocks of the disk, while the file it replaces is still there), else a
// refusal naming the folders of the first disk that has too little, and how much is needed and
// free.
std::string checkRoom(const std::vector<PlannedWrite>& writes);

// A size for the user ("12.4 MB").
std::string sizeText(std::uintmax_t bytes);

} // namespace atelier
