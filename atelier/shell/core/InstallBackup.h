// The copy of the game's own files that Restore puts back. Restore deletes every file of the
// game's data folders that install may have written (not only those it wrote), so the first
// install (or package build) that changes a game keeps a copy of each such file first: below
// the project's "Conf\GameBackup\", one folder for each game folder, holding the files at their
// paths below the game folder and the list "backup.lst" of them. Restore never deletes a file it
// cannot put back from there or from "Conf\CleanBackup\".
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace atelier {

inline constexpr const char* kGameBackupList = "backup.lst";

struct GameBackup {
    std::filesystem::path folder;    // where the copy of this game is kept
    bool kept = false;               // the copy was taken, whole
    bool installed = false;          // the game has been changed since the copy was taken
    std::vector<std::string> files;  // the kept files, by their paths below the game folder ("data\proto\x.pro")
};

// The copy kept for the game folder (kept is false when there is none).
GameBackup readGameBackup(const std::filesystem::path& game);

// The files of the game that Restore would delete now (their paths below the game folder, with
// "\"), in Restore's order.
std::vector<std::string> filesRestoreDeletes(const std::filesystem::path& game);

// The sizes of the files the copy of the game's files writes into the project before an install
// or package build changes the game, one for each file: none when one is kept for the changes
// already made.
std::vector<std::uintmax_t> gameBackupFileSizes(const std::filesystem::path& game);

// Before an install or package build changes the game: unless the game has been changed since
// its copy was taken, a copy of every file Restore would delete is taken (replacing an older
// copy only once the new one is whole), and the game counts as changed from now on. An empty
// text on success, else what went wrong (the game is not touched).
std::string keepGameFiles(const std::filesystem::path& game);

// After a whole restore: the game holds its own files again (the next install takes a new copy).
void markGameRestored(const std::filesystem::path& game);

// The files Restore would delete and could not put back (neither kept for this game nor a clean
// prototype of "Conf\CleanBackup\"), unless they were written after the copy was taken.
std::vector<std::string> filesRestoreCannotPutBack(const std::filesystem::path& game);

} // namespace atelier
