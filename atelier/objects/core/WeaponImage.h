// The weapon atelier's packed image of one prototype: the common, item and weapon kind blocks
// and the script array, with the script flag words and counters kept beside it; the numeric
// fields and flag boxes the weapon atelier edits, and how the flag bytes are rebuilt on saving.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "atelier/objects/core/ArmorImage.h"
#include "atelier/objects/core/ProtoRecord.h"

namespace atelier {

struct WeaponRecordImage : ScriptedRecordImage {
    WeaponKindBlock kind;

    // The kind block back to the zeroed dense template and the script array to 36 empty entries.
    void reset();
    bool operator==(const WeaponRecordImage&) const = default;

    friend WeaponRecordImage readWeaponImage(const platform::Bytes& file);
};

// Reads a whole weapon prototype. Throws platform::FormatError when the object type is outside
// 5..14 or the file is truncated or malformed.
WeaponRecordImage readWeaponImage(const platform::Bytes& file);
// Writes the image into the existing file (see saveWeaponProtoFile).
void saveWeaponImage(const std::filesystem::path& file, const WeaponRecordImage& image);

// ---- numeric boxes ---------------------------------------------------------------------------

enum class WeaponFieldPlace { Common, Item, Ints };

struct WeaponField {
    const char* label;
    WeaponFieldPlace place;
    std::size_t offset;   // file offset (common), r (item) or the index of the int behind the arrays
    int width;            // 1 or 4 bytes
    int digits;           // most digits the box takes
    bool minusKey;        // "-" puts a sign in front
    bool digitsOnly;      // else any text may be typed (normalised all the same)
    int hint;             // LanguageTable entry; -1 for the fixed text of "Mag ToHit :"
};
extern const std::vector<WeaponField> kWeaponFields;
extern const char* const kMagToHitHint;
const WeaponField& weaponField(const char* label);
std::int64_t fieldValue(const WeaponRecordImage& image, const WeaponField& f);
void setFieldValue(WeaponRecordImage& image, const WeaponField& f, std::int64_t value);

// ---- flag boxes ------------------------------------------------------------------------------

// Every flag box (groups as for armor: 1 the three lights); the weapon flags live in the kind-flag
// byte of the item block.
extern const std::vector<ArmorFlag> kWeaponFlags;
std::vector<bool> readWeaponFlags(const WeaponRecordImage& image);
// Rebuilds each flag byte from the boxes alone: bits without a box become 0.
void applyWeaponFlags(WeaponRecordImage& image, const std::vector<bool>& checked);

} // namespace atelier
