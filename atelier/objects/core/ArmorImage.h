// The armor atelier's packed image of one prototype, the numeric fields and flag boxes it edits
// (offsets, limits and hints), and how the flag bytes are rebuilt from the boxes on saving.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "atelier/objects/core/ProtoRecord.h"

namespace atelier {

// Item block offsets (r) the armor atelier names.
namespace item_r {
constexpr std::size_t Soundset = 0x00;
constexpr std::size_t Kind = 0x04;
constexpr std::size_t FlagsA = 0x0A;
constexpr std::size_t FlagsB = 0x0B;
constexpr std::size_t FlagsC = 0x0C;
constexpr std::size_t Weight = 0x0F;
constexpr std::size_t MagWeight = 0x13;
constexpr std::size_t Worth = 0x17;
constexpr std::size_t ManaStore = 0x1B;
constexpr std::size_t ArtInv1 = 0x1F;
constexpr std::size_t ArtInv2 = 0x21;
constexpr std::size_t ArtWld1 = 0x27;
constexpr std::size_t ArtWld2 = 0x29;
constexpr std::size_t MagTech = 0x2B;
constexpr std::size_t CraftType = 0x2F;
constexpr std::size_t Unidentified = 0x33;
constexpr std::size_t Effect = 0x37;
constexpr std::size_t Spell1 = 0x3B;
constexpr std::size_t SpellMana = 0x4F;
constexpr std::size_t KindFlags = 0x5D;
constexpr std::size_t ArtEq1 = 0x61;
constexpr std::size_t ArtEq2 = 0x63;
constexpr std::size_t BaseAC = 0x65;
constexpr std::size_t MagAC = 0x69;
} // namespace item_r

// Common block fields by file offset.
namespace common_at {
constexpr std::size_t ArtGr1 = 0x48;
constexpr std::size_t ArtGr2 = 0x4A;
constexpr std::size_t ObjFlagsA = 0x133;
constexpr std::size_t ObjFlagsB = 0x134;
constexpr std::size_t ObjFlagsC = 0x135;
constexpr std::size_t ObjFlagsD = 0x138;
constexpr std::size_t ObjFlagsE = 0x139;
constexpr std::size_t InternalName = 0x13F;
constexpr std::size_t Description = 0x143;
constexpr std::size_t ArtFifth1 = 0x147;
constexpr std::size_t ArtFifth2 = 0x149;
constexpr std::size_t HitPoints = 0x153;
constexpr std::size_t Material = 0x15F;
} // namespace common_at

// A kind byte below this is body armor (size flags apply, schemes of kinds 0..7 are offered).
constexpr std::uint8_t kFirstNonBodyKind = 8;

// What the armor and weapon ateliers share: the prototype record, and the 36 script flag words
// and counter quadruples kept beside it and merged into its script entries on saving.
struct ScriptedRecordImage {
    ItemProtoRecord proto;
    // Merged into the script array on saving; the script numbers live in proto.scripts.
    std::array<std::uint32_t, kScriptCount> ScriptFlagWords{};
    std::array<std::array<std::uint8_t, 4>, kScriptCount> ScriptCounters{};

    // The prototype record with the flag words and counters merged into its script entries.
    ItemProtoRecord mergedRecord() const;
    bool operator==(const ScriptedRecordImage&) const = default;

protected:
    // The script array back to 36 empty entries and the arrays beside it to zero.
    void resetScripts();
    // Reads the record of an armor or weapon prototype and takes its flag words and counters.
    // Throws platform::FormatError when the object type is outside 5..14 or the file is
    // truncated or malformed.
    void readRecord(const platform::Bytes& file);
};

struct ArmorRecordImage : ScriptedRecordImage {
    ArmorKindBlock kind;

    // The kind block back to the zeroed dense template and the script array to 36 empty entries.
    void reset();
    std::uint8_t kindByte() const { return proto.itemByte(item_r::Kind); }
    bool isBodyArmor() const { return kindByte() < kFirstNonBodyKind; }
    bool operator==(const ArmorRecordImage&) const = default;

    friend ArmorRecordImage readArmorImage(const platform::Bytes& file);
};

// Reads a whole armor prototype. Throws platform::FormatError when the object type is outside
// 5..14 or the file is truncated or malformed.
ArmorRecordImage readArmorImage(const platform::Bytes& file);
ArmorRecordImage loadArmorImage(const std::filesystem::path& file);
// Writes the image into the existing file (see saveArmorProtoFile).
void saveArmorImage(const std::filesystem::path& file, const ArmorRecordImage& image);

// ---- numeric boxes ---------------------------------------------------------------------------

enum class FieldPlace { Common, Item, SilentMove, MagicSilentMove };

struct ArmorField {
    const char* label;
    FieldPlace place;
    std::size_t offset;   // file offset (common) or r (item)
    int width;            // 1, 2 or 4 bytes
    int digits;           // most digits the box takes
    bool minusKey;        // "-" puts a sign in front
    bool normalised;      // NormalizeSignedNumber on every change; else plain 0..65535 art words
    int hint;             // LanguageTable entry, -1 for none
    bool digitsOnly = true;  // else any text may be typed (normalised all the same)
};

// The editable numeric boxes in their order on the form.
extern const std::vector<ArmorField> kArmorFields;
const ArmorField& armorField(const char* label);
std::int64_t fieldValue(const ArmorRecordImage& image, const ArmorField& f);
void setFieldValue(ArmorRecordImage& image, const ArmorField& f, std::int64_t value);

// ---- flag boxes ------------------------------------------------------------------------------

struct ArmorFlag {
    const char* caption;
    bool inItemBlock;   // else common block
    std::size_t offset; // file offset (common) or r (item)
    std::uint8_t mask;
    int hint;
    int group;          // 0 none, 1 the three lights, 2 the three sizes
};
// Every flag box, the sizes last ("Small Size", "Medium Size", "Large Size").
extern const std::vector<ArmorFlag> kArmorFlags;

// The field of a table by its label ("Weight :"); throws std::out_of_range for an unknown one.
template <class Field>
const Field& fieldByLabel(const std::vector<Field>& fields, const char* label)
{
    for (const Field& f : fields)
        if (std::string_view(f.label) == label) return f;
    throw std::out_of_range(std::string("no field ") + label);
}

// A 1-, 2- or 4-byte value of the common block or the item block (4 bytes: a signed int).
std::int64_t blockValue(const ItemProtoRecord& p, bool inItem, std::size_t offset, int width);
void setBlockValue(ItemProtoRecord& p, bool inItem, std::size_t offset, int width, std::int64_t value);

// The boxes every armor and weapon has (the two forms differ in one hint) and the three light
// boxes, which exclude each other.
std::vector<ArmorFlag> objectFlagBoxes(int noNpcPickupHint);
std::vector<ArmorFlag> lightFlagBoxes();

// The boxes of a flag table as the prototype holds them; and every byte that holds a box rebuilt
// from the boxes alone (bits without a box become 0; the size byte is left to the armor).
std::vector<bool> readFlagBoxes(const ItemProtoRecord& p, const std::vector<ArmorFlag>& boxes);
void applyFlagBoxes(ItemProtoRecord& p, const std::vector<ArmorFlag>& boxes, const std::vector<bool>& checked);

std::vector<bool> readArmorFlags(const ArmorRecordImage& image);
// Rebuilds each flag byte from the boxes alone (bits without a box become 0). The size byte is
// rebuilt only for body armor: the first ticked size gives 1, 2 or 4; none ticked keeps it.
void applyArmorFlags(ArmorRecordImage& image, const std::vector<bool>& checked);

} // namespace atelier
