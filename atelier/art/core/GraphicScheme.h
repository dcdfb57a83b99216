// Graphic schemes (".gart"): a 12-line text file naming an art set's art ids (set name, kind and
// five art-id word pairs), the current skin of the armor and weapon art-set editors, the second
// art word of a new set, and the scheme list the armor atelier offers.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace art {

// Pair order of the ten words: inventory, world, worn (paper doll), ground, fifth pair.
struct GraphicScheme {
    std::string name;
    std::uint16_t kind = 0;
    std::array<std::uint16_t, 10> words{};
    bool operator==(const GraphicScheme&) const = default;
};

// Parses the twelve lines; lines 2 to 12 must be decimal numbers (kept as 16-bit words).
// Throws platform::FormatError naming the line that is missing or not a number.
GraphicScheme parseGraphicScheme(std::string_view text);
// Throws platform::IoError when the file cannot be read, platform::FormatError when malformed.
GraphicScheme readGraphicScheme(const std::filesystem::path& file);
std::string graphicSchemeText(const GraphicScheme& scheme);
// Written whole, every line ended by CR LF.
void writeGraphicScheme(const std::filesystem::path& file, const GraphicScheme& scheme);

// The skin selected last in an art-set editor: its kind and ten words.
struct ArtSkin {
    std::uint16_t kind = 0;
    std::array<std::uint16_t, 10> words{};
};
// Fill the current skin from a skin scheme; a missing or malformed file leaves it unchanged
// (false).
bool ReadArmorArtScheme(const std::filesystem::path& file, ArtSkin& skin);
bool ReadWeaponArtScheme(const std::filesystem::path& file, ArtSkin& skin);
// The base art number of a skin: DecodeArtId of its inventory pair.
std::uint16_t skinBaseNumber(const ArtSkin& skin);

// The second art-id word of a set in `slot` counted from the skin's base number:
// ((slot - base) * 2 + (1 for kinds 9..11)) modulo 65536, plus 0x6000.
std::uint16_t EncodeSetArtWord(std::int32_t slot, std::uint16_t base, std::int32_t kind);
// Whether the word can name the slot: base <= slot and the offset fits the word's 11 bits.
bool slotFitsSkin(std::int32_t slot, std::uint16_t base);

// The armor atelier's art list: for D from 8000 to lastDescription, then 2180 to 2900, the last
// file (case-insensitive order) of the folder matching D "*.gart", kept when its kind suits the
// current kind (the same kind above 7; any kind below 8 for body armor). The folder is listed
// once; files that cannot be read or parsed are left out.
std::vector<std::string> armorSchemeList(const std::filesystem::path& schemesFolder,
                                         std::int32_t lastDescription, std::uint8_t currentKind);

} // namespace art
