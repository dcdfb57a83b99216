// The folder a file dialog opens in. The windows were written for Windows: some dialogs name a
// start folder of a Windows machine, some name none and so opened in the current folder, which
// for a program started from VorlaneAtelier is the program's own folder. Here every dialog opens
// in a folder that exists and is of use: its own when it has one, else the matching folder of
// the configured game, else the user's home folder.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string_view>

#include <QString>

namespace platform {

// The game folder the suite is set up for, as the programs below VorlaneAtelier's project folder
// ("<project>/Utilities/<tool>/") find it: the folder of the game executable named on line 1 of
// the project's "Conf\Config.conf" (a byte-order mark and trailing blanks not part of it). Empty
// when there is no such file or line, or the line is "NONE" or holds a control character.
std::filesystem::path configuredGameFolder();

// The folder a file dialog opens in:
//  1. `own`, the folder the window names or remembers, when it is an absolute path of a folder
//     that exists here and is not the program's own folder (a Windows path such as "C:\Games"
//     is none here);
//  2. else the first of `inGame` (folders below `game` written with "\" or "/", found ignoring
//     letter case) that exists, or else `game` itself when it is a folder;
//  3. else the user's home folder.
// Given in the platform's file-name encoding, ready for FileDialogOptions::initialDir.
QString dialogStartFolder(const std::filesystem::path& own, const std::filesystem::path& game,
                          std::initializer_list<std::string_view> inGame = {});

} // namespace platform
