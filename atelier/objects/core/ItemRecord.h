// The item atelier's record of the fields it edits in an item prototype, with the 36 script
// entries, read from a prototype and written into a copy of the prototype it was read from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "atelier/objects/core/ProtoRecord.h"
#include "platform/Bytes.h"

namespace atelier {

// An art id as the prototype stores it: two words.
struct ItemArtId {
    std::uint16_t a = 0;
    std::uint16_t b = 0;
    bool operator==(const ItemArtId&) const = default;
};

// Object types the item atelier stores: "Consumable" and "Generic"; scrolls read as consumables.
constexpr std::uint32_t kConsumableType = 9;
constexpr std::uint32_t kScrollType = 10;
constexpr std::uint32_t kGenericType = 14;
// A spell field holding this has no spell.
constexpr std::int32_t kItemNoSpell = 10000;

// Masks of the flag bytes the item atelier edits.
namespace item_flag {
constexpr std::uint8_t Identified = 0x01, WontSell = 0x02, Magic = 0x04, NoDrop = 0x20, Hexed = 0x40,
                       CanUse = 0x80;                                                  // item flags A
constexpr std::uint8_t NeedTarget = 0x01, YellowLight = 0x04, WhiteLight = 0x08, BlueLight = 0x10,
                       Stolen = 0x80;                                                  // item flags B
constexpr std::uint8_t NoNpcPickup = 0x08;                                             // item flags C
constexpr std::uint8_t LampTorch = 0x01;                                               // light flags
} // namespace item_flag

struct ItemEditRecord {
    std::uint32_t protoNumber = 0;
    std::uint32_t objectType = 0;
    std::int32_t internalName = 0;        // entry of "Conf\oname.mes"
    std::int32_t itemEffect = 0;          // entry of "Conf\item_effect.mes"
    std::int32_t description = 0;         // entry of "Conf\description.mes", the item's name
    std::int32_t unknownDescription = 0;  // entry of "Conf\description.mes"
    std::int32_t weight = 0;
    std::int32_t worth = 0;
    std::int32_t magTech = 0;
    std::int32_t craftType = 0;
    std::int32_t spellMana = 0;
    std::int32_t manaStore = 0;
    std::int32_t hitPoints = 0;
    std::array<std::int32_t, 5> spells{};  // 10000 = no spell
    std::int32_t material = 0;
    std::array<std::uint8_t, 5> objectFlags{};  // A to E
    std::uint8_t itemFlagsA = 0;
    std::uint8_t itemFlagsB = 0;
    std::uint8_t itemFlagsC = 0;
    std::uint8_t lightFlags = 0;
    std::int32_t soundSet = 0;
    std::int32_t magicWeight = 0;
    ItemArtId inventoryArt;
    ItemArtId fifthArt;
    ItemArtId groundArt;
    ItemArtId worldArt;
    ItemArtId wornArt;
    bool operator==(const ItemEditRecord&) const = default;
};

using ItemScripts = std::array<ScriptEntry, kScriptCount>;

// A prototype read for the item atelier: its fields, its script entries by attach point and the
// size in bytes of its own scripts array (12 x entries + 24 when present, 0 when absent).
struct ItemProtoRead {
    ItemEditRecord record;
    ItemScripts scripts{};
    std::size_t loadedScriptsSize = 0;
};

// Reads an item prototype from its bytes. Every count and offset is checked against the data;
// a truncated or malformed file, or a prototype that is no item (object type outside 5..14),
// throws platform::FormatError.
ItemProtoRead readItemProtoBytes(const platform::Bytes& file);
// Reads the file; throws platform::IoError when it cannot be read, FormatError as above.
ItemProtoRead ReadItemProto(const std::filesystem::path& path);

// The source with its scripts array replaced by the canonical 456-byte array of `scripts`
// (presence byte 1); every other byte of the source is kept, in order. The size of the
// source's own array is taken from the source itself. Throws platform::FormatError.
platform::Bytes CopyProtoWithScripts(const platform::Bytes& source, const ItemScripts& scripts);

// Puts every field of the record at its offset into an image laid out with the canonical
// scripts array (presence byte 1 and the array written too). Nothing else changes.
void putItemFields(platform::Bytes& image, const ItemEditRecord& record, const ItemScripts& scripts);

// Writes the record and the script entries into `target` as a copy of `source`: the source is
// read, given the edited scripts array and the fields, and the target is replaced whole (never
// half-written). Throws platform::IoError or FormatError; the target then stays as it was.
void WriteItemProto(const ItemEditRecord& record, const ItemScripts& scripts,
                    const std::filesystem::path& source, const std::filesystem::path& target);

// The object type stored for the "Item Type :" choice: "Consumable" (index 0) gives 9, anything
// else (also no choice) 14.
std::uint32_t objectTypeForChoice(int index);
// The "Item Type :" row an object type shows: 0 "Consumable" for 9 and 10, 1 "Generic" for 14,
// -1 (unchanged) otherwise.
int choiceForObjectType(std::uint32_t type);

// The light boxes into item flags B (masks 0x04, 0x08, 0x10) and the light flags (mask 0x01).
void applyLightBoxes(ItemEditRecord& record, bool yellow, bool white, bool blue, bool lamp);

// The three art ids set by choosing art key k: 5000 the scroll, 4000..4199 and 9000..9200 the
// two inventory ranges. False (nothing changed) for any other key.
bool setItemArtForKey(ItemEditRecord& record, int key);

// The item template prototypes of the "Template" menu, made by our own code.
struct ItemTemplate {
    const char* menuCaption;  // "Miracle Cure"
    const char* fileName;     // "Generic Miracle Cure.pro"
};
extern const std::vector<ItemTemplate> kItemTemplates;
platform::Bytes makeItemTemplate(std::size_t index);
std::vector<std::filesystem::path> writeItemTemplates(const std::filesystem::path& folder);

} // namespace atelier
