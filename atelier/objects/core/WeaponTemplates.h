// The thirteen weapon template prototypes the weapon atelier offers and its art list, built by
// our own code in the canonical layout.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Bytes.h"

namespace atelier {

struct WeaponTemplate {
    const char* menuCaption;  // "Sword"
    const char* fileName;     // "Generic Sword.pro"
};
// In menu order.
extern const std::vector<WeaponTemplate> kWeaponTemplates;

platform::Bytes makeWeaponTemplate(std::size_t index);
// Writes every weapon template into the folder (created when missing); returns the files written.
std::vector<std::filesystem::path> writeWeaponTemplates(const std::filesystem::path& folder);

// The weapon atelier's art list: for i from 6000 to 6500, then 300 to 500, the last file (in the
// folder's case-insensitive order) whose name starts with i and ends with ".gart", whatever its
// kind. The folder is listed once.
std::vector<std::string> weaponSchemeList(const std::filesystem::path& schemesFolder);

} // namespace atelier
