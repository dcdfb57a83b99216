// Start-up files of VorlaneAtelier: the language table "Conf\LanguageUS.lang" and the main
// configuration "Conf\Config.conf" (line 1 the game executable, line 2 the world editor).
#pragma once

#include <filesystem>
#include <string>

namespace atelier {

// The project folder of a program folder: "<program folder>/Atelier".
std::filesystem::path atelierFolderFor(const std::filesystem::path& programFolder);

// Reads the file line by line into LanguageTable from entry 0, at most 501 lines; entries past
// the last line read are cleared. False (table untouched) when the file cannot be read.
bool LoadLanguageTable(const std::filesystem::path& file);

// Reads "Conf\Config.conf" of the project folder: its first line (when there is one) into
// GameExePath, its second into WorldEditorPath; both "NONE" when the file is missing. Every line
// is taken by one rule: without a byte-order mark and trailing blanks. A line holding a control
// character names no file: the message for the modder is returned (else empty), the game path
// becomes "NONE" (the settings form opens) and the world editor path is kept as read (install
// and restore refuse it, naming it).
std::string ReadMainConfig();

// Writes "Conf\Config.conf" anew: GameExePath, then WorldEditorPath only when that file exists.
void WriteMainConfig();

// The number ranges of new objects and the effect count, as set on the first activation.
void ResetNumberRanges();

// The game-build check: true only when the 32-bit word at offset 0x1B3818 of the file is
// 8042 (game version 1074 with the community patch QXT 1.4); false for a short or missing file.
bool IsSupportedGameBuild(const std::filesystem::path& exe);

// Whether a configured path names an existing file ("NONE" and empty never do).
bool configuredFileExists(const std::string& path);

} // namespace atelier
