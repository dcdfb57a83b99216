// The thirteen armor template prototypes the armor atelier offers, built by our own code in the
// canonical layout (a generator program writes them into the project's "Template\" folder).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Bytes.h"

namespace atelier {

struct ArmorTemplate {
    const char* menuCaption;  // "Plate"
    const char* fileName;     // "Generic BronzePlate.pro"
    bool bodyArmor;           // listed in the "Armor" group of the menu
    std::uint8_t kind;        // the graphic-scheme kind
};

// In menu order: the seven body armors, then shield, helmet, gauntlets, amulet, boots, ring.
extern const std::vector<ArmorTemplate> kArmorTemplates;

// The prototype bytes of template `index` of kArmorTemplates.
platform::Bytes makeArmorTemplate(std::size_t index);
// Writes every template into the folder (created when missing); returns the files written.
std::vector<std::filesystem::path> writeArmorTemplates(const std::filesystem::path& folder);

} // namespace atelier
