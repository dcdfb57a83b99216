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

// A mod name that is one plain folder name on every system: not empty, not "." or "..", at most
// 64 characters (not bytes), no separators, control characters or characters a Windows file name
// cannot hold, no trailing dot or blank and no reserved device name.
bool IsValidPackageName(std::string_view name);

// "Pack\Compiled\" + name below the project folder (the name must be valid).
std::filesystem::path packageFolder(const std::string& name);

// What a mod name may be (the names IsValidPackageName accepts), for the user.
std::string PackageNameRule();

enum class PackageNameCheck { Ok, Invalid, Exists };
PackageNameCheck checkPackageName(const std::string& name);

struct PackageRequest {
    std::string name;
    std::vector<std::string> descriptionLines;  // single-byte text, written with CR LF
    std::string previewPath;                    // a picture to copy as the mod name + ".png"; may be empty
    bool pumpEvents = false;
};

// Builds the package. Refuses, logged, without writing anything when the name is not valid, the
// package folder exists, another install or package build runs, the packing folder, the packer
// or the background lists are missing, a file to copy is missing or a place it goes cannot be
// written, or the packer fails. Also copies the three description files into the game. A build
// that fails after the package folder was made removes that folder again.
OperationResult CreatePackage(const PackageRequest& request);

} // namespace atelier
