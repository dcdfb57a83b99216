// Mod packages: a folder below "Pack\Compiled\" named after the mod, holding the description
// text, an optional preview picture and a "content\" tree that mirrors the game folder (the
// project's prototypes, message files, art, scripts, dialogs, portraits and the packer's module).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "atelier/shell/core/Install.h"

namespace atelier {

inline constexpr std::size_t kPackageNameMaxLength = 64;
inline constexpr const char* kPackageCreatedEvent = " - Vorlane Package Created...";
inline constexpr const char* kPackageRefusedEvent = " - Vorlane Package Refused";

// A mod name that is one plain folder name on every system and game text: not empty, not "." or
// "..", at most 64 characters (not bytes), no separators, control characters or characters a
// Windows file name cannot hold, no trailing dot or blank, no reserved device name, and only
// letters the game's code page (Windows-1252) holds.
bool IsValidPackageName(std::string_view name);
// Why the name is no mod name (PackageNameRule(), or the letter the game's code page lacks), or
// empty when it is one.
std::string PackageNameProblem(std::string_view name);

// "Pack\Compiled\" + name below the project folder (the name must be valid).
std::filesystem::path packageFolder(const std::string& name);

// What a mod name may be (the names IsValidPackageName accepts), for the user.
std::string PackageNameRule();

enum class PackageNameCheck { Ok, Invalid, Exists };
PackageNameCheck checkPackageName(const std::string& name);

struct PackageRequest {
    std::string name;                           // as typed (UTF-8), also the folder's name
    std::vector<std::string> descriptionLines;  // as typed (UTF-8); written in the game's code page with CR LF
    std::string previewPath;                    // a picture to copy as the mod name + ".png"; may be empty
    bool pumpEvents = false;
};

// What the package build checks before it changes anything (an empty text when every check
// passes): the name is valid and free, the description holds only letters of the game's code
// page (else the letter is named), the packing folder, the packer and the background lists are
// there, every file to copy is there with a name the game reads and every place it goes can be
// written, and every disk has room.
std::string CheckPackage(const PackageRequest& request);

// Builds the package. Refuses, logged, without writing anything when CheckPackage does, another
// install or package build runs, or the packer fails. Also copies the three description files
// into the game. A build that fails after the package folder was made removes that folder again.
OperationResult CreatePackage(const PackageRequest& request);

} // namespace atelier
