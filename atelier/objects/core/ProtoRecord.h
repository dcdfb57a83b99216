// The game's object prototype (".pro") as the object ateliers read and write it: the fixed
// header fields, the common block, the sparse script array of 36 attach points, the item block
// and the armor and weapon kind blocks, with readers for shifted layouts and a writer that puts
// the canonical layout at fixed offsets into an existing file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/Bytes.h"

namespace atelier {

// Canonical layout (a script array of 36 entries).
constexpr std::size_t kProtoNumberOffset = 0x24;
constexpr std::size_t kObjectTypeOffset = 0x34;
constexpr std::size_t kProtoHeaderSize = 0x38;
constexpr std::size_t kCommonOffset = 0x48;
constexpr std::size_t kCommonSize = 285;  // 0x48..0x164, its last byte is the script array's presence
constexpr std::size_t kScriptPresenceOffset = 0x164;
constexpr std::size_t kScriptArrayOffset = 0x165;
constexpr std::size_t kScriptCount = 36;
constexpr std::size_t kScriptEntrySize = 12;
constexpr std::uint32_t kScriptArrayTag = 108;
constexpr std::size_t kScriptArraySize = 456;
constexpr std::size_t kItemOffset = 0x32D;
constexpr std::size_t kItemSize = 109;
constexpr std::size_t kKindOffset = 0x39A;
constexpr std::size_t kKindZeroBytes = 14;

// Armor kind block.
constexpr std::size_t kResistanceArraySize = 45;  // presence, header, five dwords, two bitset words
constexpr std::size_t kArmorArraysSize = 2 * kResistanceArraySize;
constexpr std::size_t kSilentMoveOffset = 0x3F4;
constexpr std::size_t kArmorZerosOffset = 0x3FC;
constexpr std::size_t kArmorProtoEnd = 0x40A;

// Weapon kind block.
constexpr std::size_t kDamageArraysSize = 3 * kResistanceArraySize;
constexpr std::size_t kWeaponIntsOffset = 0x421;
constexpr std::size_t kWeaponIntsSize = 60;
constexpr std::size_t kWeaponZerosOffset = 0x45D;
constexpr std::size_t kWeaponProtoEnd = 0x46B;

// The object types the armor and weapon ateliers accept.
constexpr std::uint32_t kFirstItemObjectType = 5;
constexpr std::uint32_t kLastItemObjectType = 14;
inline bool isItemObjectType(std::uint32_t type)
{
    return type >= kFirstItemObjectType && type <= kLastItemObjectType;
}

// The 36 events an object's scripts attach to, in array order.
enum class ScriptAttachPoint : int {
    Examine, Use, Destroy, Unlock, Get, Drop, Throw, Hit, Miss, Dialog, FirstHeartBeat, ThiefPC,
    Dying, CombatEnter, CombatExit, CombatStart, CombatEnd, BuyObject, Resurrect, HeartBeat,
    LeaderKilling, InsertItem, WillKOS, TakingDmg, WieldOn, WieldOff, CritterHits, NewSector,
    RemoveItem, LeaderSleeping, Bust, DialogOverride, Transfer, CaughtThief, CriticalHit, CriticalMiss
};
extern const std::array<const char*, kScriptCount> kScriptAttachPointNames;
// The language-table entry that describes attach point i.
constexpr int scriptAttachPointHint(std::size_t i) { return 54 + static_cast<int>(i); }

struct ScriptEntry {
    std::uint32_t flags = 0;                  // 32 flag bits passed to the script
    std::array<std::uint8_t, 4> counters{};   // "C0".."C3"
    std::uint32_t script = 0;                 // 0 = no script
    bool operator==(const ScriptEntry&) const = default;
};

// One array field of a prototype: a presence byte, element size, count, tag, the stored
// elements, then bitset words naming the index of each stored element (sparse).
struct SizedArray {
    bool present = false;
    std::uint32_t elementSize = 0;
    std::uint32_t count = 0;
    std::uint32_t tag = 0;
    platform::Bytes elements;            // count * elementSize bytes
    std::vector<std::uint32_t> bitset;   // the bitset words

    // Reads the array at `offset` of `data`; `hasPresenceByte` false when the presence byte
    // lies elsewhere (the script array). Every count and size is checked against the data;
    // a failure throws platform::FormatError naming `what`. Returns the offset behind the array.
    static SizedArray read(const platform::Bytes& data, std::size_t offset, bool hasPresenceByte,
                           const char* what, std::size_t& end);
    // A present array of `values.size()` dword elements, all indices present.
    static SizedArray denseDwords(std::uint32_t tag, const std::vector<std::uint32_t>& values);

    // The index of each stored element: the i-th set bit (from bit 0 of the first word) gives the
    // index of element i. The walk stops after min(count, set bits) and ignores bits >= limit.
    std::vector<std::pair<std::size_t, unsigned>> storedIndices(unsigned limit) const;
    // Element i as a little-endian dword (elements shorter than four bytes are zero-extended).
    std::uint32_t dword(std::size_t i) const;
    std::size_t byteSize(bool withPresenceByte) const;
    void write(platform::ByteWriter& out, bool withPresenceByte) const;
};

struct ProtoHeader {
    std::uint32_t protoNumber = 0;
    std::uint32_t objectType = 0;
};
// Throws platform::FormatError when the data is shorter than the 56-byte header.
ProtoHeader readProtoHeader(const platform::Bytes& file);

// The parts shared by every item prototype: header fields, the common block, the 36 script
// entries (dense, by attach point) and the item block.
struct ItemProtoRecord {
    std::uint32_t protoNumber = 0;
    std::uint32_t objectType = 0;
    std::array<std::uint8_t, kCommonSize> common{};
    std::array<ScriptEntry, kScriptCount> scripts{};
    std::array<std::uint8_t, kItemSize> item{};
    // Where the file's kind block starts (0x39A in the canonical layout).
    std::size_t kindBlockOffset = kKindOffset;

    // Fields of the common block by their file offset (0x48..0x164).
    std::uint8_t commonByte(std::size_t fileOffset) const;
    std::uint16_t commonWord(std::size_t fileOffset) const;
    std::int32_t commonInt(std::size_t fileOffset) const;
    void setCommonByte(std::size_t fileOffset, std::uint8_t v);
    void setCommonWord(std::size_t fileOffset, std::uint16_t v);
    void setCommonInt(std::size_t fileOffset, std::int32_t v);
    // Fields of the item block by their offset r inside the block.
    std::uint8_t itemByte(std::size_t r) const;
    std::uint16_t itemWord(std::size_t r) const;
    std::int32_t itemInt(std::size_t r) const;
    void setItemByte(std::size_t r, std::uint8_t v);
    void setItemWord(std::size_t r, std::uint16_t v);
    void setItemInt(std::size_t r, std::int32_t v);

    bool scriptArrayPresent() const { return common[kCommonSize - 1] == 1; }
    bool operator==(const ItemProtoRecord&) const = default;
    // The canonical empty script array: 36 entries of zeros, presence byte 1.
    void resetScripts();
};

// Reads the header, the common block, the script array (any stored count, sparse by set bits,
// or absent) and the item block. Throws platform::FormatError on a truncated or malformed file,
// on a presence byte other than 0 or 1, and on a script array holding an entry that its bitset
// gives no attach point (0 to 35).
ItemProtoRecord readItemProto(const platform::Bytes& file);

// The canonical 456-byte script array of the 36 entries.
platform::Bytes canonicalScriptArray(const std::array<ScriptEntry, kScriptCount>& scripts);

// Resistances of armor: element 0 "Damage", 1 "Fire", 2 "Electric", 3 "Poison", 4 "Magic".
struct ArmorKindBlock {
    std::array<std::uint32_t, 5> resistance{};
    std::array<std::uint32_t, 5> magicResistance{};
    std::int32_t silentMove = 0;
    std::int32_t magicSilentMove = 0;
    bool operator==(const ArmorKindBlock&) const = default;
};
// Damage of weapons: element 0 "Normal", 1 "Poison", 2 "Electric", 3 "Fire", 4 "Fatigue",
// then the fifteen ints (speed ... magic critical-miss percentage) kept as their 60 bytes.
struct WeaponKindBlock {
    std::array<std::uint32_t, 5> minDamage{};
    std::array<std::uint32_t, 5> maxDamage{};
    std::array<std::uint32_t, 5> magicDamage{};
    std::array<std::uint8_t, kWeaponIntsSize> ints{};
    std::int32_t intAt(std::size_t index) const;  // 0..14
    void setIntAt(std::size_t index, std::int32_t v);
    bool operator==(const WeaponKindBlock&) const = default;
};

// Read the kind block at `offset` (ItemProtoRecord::kindBlockOffset): each array by its own
// stored count and bitset; an absent array leaves its row zero. Throws platform::FormatError, also
// for an array holding a value that its bitset gives no column (0 to 4).
ArmorKindBlock readArmorKindBlock(const platform::Bytes& file, std::size_t offset);
WeaponKindBlock readWeaponKindBlock(const platform::Bytes& file, std::size_t offset);

// Put the canonical layout into the file image: proto number, common block (presence byte 1),
// the 36-entry script array, the item block, the whole kind block and its 14 zero bytes. The
// header's other bytes stay as they were, and whatever followed the file's own layout (shifted or
// not) follows the canonical one; an image that cannot be read as a prototype is patched in place.
void writeArmorProto(platform::Bytes& file, const ItemProtoRecord& record, const ArmorKindBlock& kind);
void writeWeaponProto(platform::Bytes& file, const ItemProtoRecord& record, const WeaponKindBlock& kind);

// Writes into the existing prototype file through a copy that replaces it. Refuses (throws
// platform::FormatError) a file that is not an item prototype of type 5..14, and throws
// platform::IoError when the file is missing or cannot be written; the file is then unchanged.
void saveArmorProtoFile(const std::filesystem::path& file, const ItemProtoRecord& record,
                        const ArmorKindBlock& kind);
void saveWeaponProtoFile(const std::filesystem::path& file, const ItemProtoRecord& record,
                         const WeaponKindBlock& kind);

// "008313 - Leather Armor.pro", and the mask "008313 - *.pro" that finds a slot's file.
std::string protoFileName(std::int32_t number, const std::string& name);
std::string protoFileMask(std::int32_t number);

} // namespace atelier
