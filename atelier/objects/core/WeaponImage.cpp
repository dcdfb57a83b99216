// The weapon atelier's prototype image, its numeric fields and its flag boxes.
#include "atelier/objects/core/WeaponImage.h"

#include <cstring>
#include <stdexcept>

#include "platform/Errors.h"

namespace atelier {

// Loads, saves and edits the in-memory image of one weapon prototype. Reading fills the record
// first and the weapon kind block second; saving writes the merged record together with that kind
// block. The numeric boxes and the flag boxes are each described by a table, kWeaponFields and
// kWeaponFlags, whose entries tell the get and set functions where a value lives. Resetting renews
// the kind block and the scripts without assigning the common or item fields here.
void WeaponRecordImage::reset()
{
    kind = WeaponKindBlock{};
    resetScripts();
}

WeaponRecordImage readWeaponImage(const platform::Bytes& file)
{
    WeaponRecordImage image;
    image.readRecord(file);
    // This has to follow readRecord, which supplies the offset where the kind block starts.
    image.kind = readWeaponKindBlock(file, image.proto.kindBlockOffset);
    return image;
}

void saveWeaponImage(const std::filesystem::path& file, const WeaponRecordImage& image)
{
    // What reaches the file is the result of mergedRecord, not image.proto as it stands, so script
    // data kept beside the record is not lost.
    saveWeaponProtoFile(file, image.mergedRecord(), image.kind);
}

// ---- numeric boxes ---------------------------------------------------------------------------

namespace {
constexpr WeaponFieldPlace C = WeaponFieldPlace::Common;
constexpr WeaponFieldPlace I = WeaponFieldPlace::Item;
constexpr WeaponFieldPlace V = WeaponFieldPlace::Ints;
// Turns a file offset into an index of 4-byte ints: 0x429 lies 8 bytes behind 0x421, so its index
// is two higher. The offset must not be below kWeaponIntsOffset, as the unsigned subtraction would
// wrap to a huge index.
std::size_t intIndex(std::size_t fileOffset) { return (fileOffset - kWeaponIntsOffset) / 4; }
} // namespace

const char* const kMagToHitHint =
    " [ MagToHit ] The magic % value that will be added to base accuracy bonus - Depends on MagTech requirement.";

// Boxes without a digit limit still stop at nine digits, so the number always fits its field.
const std::vector<WeaponField> kWeaponFields = {
    {"Hit Points :", C, common_at::HitPoints, 4, 4, false, true, 15},
    {"Soundset :", I, item_r::Soundset, 4, 4, false, true, 16},
    {"Weight :", I, item_r::Weight, 4, 4, false, true, 46},
    {"Mag Weight :", I, item_r::MagWeight, 4, 4, true, true, 47},
    {"Worth :", I, item_r::Worth, 4, 5, false, true, 48},
    {"Mana Store :", I, item_r::ManaStore, 4, 4, true, true, 49},
    {"Mag/Tech :", I, item_r::MagTech, 4, 4, true, true, 50},
    {"Bonus ToHit :", I, item_r::BaseAC, 4, 4, true, true, 51},
    {"Mag ToHit :", I, item_r::MagAC, 4, 4, true, true, -1},
    {"Spell Mana :", I, item_r::SpellMana, 4, 9, true, false, 14},
    {"Material :", C, common_at::Material, 4, 9, false, false, 91},
    {"Craft Type :", I, item_r::CraftType, 1, 9, false, false, 90},
    {"Speed :", V, intIndex(0x421), 4, 4, false, true, 52},
    {"Mag Speed :", V, intIndex(0x425), 4, 4, true, true, 2},
    {"Range :", V, intIndex(0x429), 4, 4, false, true, 3},
    {"Mag Range :", V, intIndex(0x42D), 4, 4, true, true, 4},
    {"MSR :", V, intIndex(0x431), 4, 4, false, true, 5},
    {"Mag MSR :", V, intIndex(0x435), 4, 4, true, true, 6},
    {"Ammo Type :", V, intIndex(0x439), 4, 5, false, true, 7},
    {"Ammo Usage :", V, intIndex(0x43D), 4, 2, false, true, 8},
    {"CH Chart :", V, intIndex(0x449), 4, 3, false, true, 9},
    {"Mag CH% :", V, intIndex(0x44D), 4, 4, true, true, 10},
    {"CM Chart :", V, intIndex(0x455), 4, 3, false, true, 11},
    {"Mag CM% :", V, intIndex(0x459), 4, 4, true, true, 13},
};

// The label doubles as the lookup key, so changing its text in the table, even the space before
// the colon, also means changing the callers that pass it.
const WeaponField& weaponField(const char* label)
{
    return fieldByLabel(kWeaponFields, label);
}

// The meaning of f.offset depends on f.place: for Ints it is an index and the width plays no part,
// while for Common and Item it is an offset read with the field's width of 1 or 4 bytes.
std::int64_t fieldValue(const WeaponRecordImage& image, const WeaponField& f)
{
    const ItemProtoRecord& p = image.proto;
    switch (f.place) {
    case WeaponFieldPlace::Ints: return image.kind.intAt(f.offset);
    case WeaponFieldPlace::Common: return blockValue(p, false, f.offset, f.width);
    case WeaponFieldPlace::Item: return blockValue(p, true, f.offset, f.width);
    }
    return 0;
}

void setFieldValue(WeaponRecordImage& image, const WeaponField& f, std::int64_t value)
{
    ItemProtoRecord& p = image.proto;
    // Nine digits give at most 999,999,999, which fits 32 bits, so this narrowing keeps every
    // value that respects the digit limits of the table.
    auto i32 = static_cast<std::int32_t>(value);
    switch (f.place) {
    case WeaponFieldPlace::Ints: image.kind.setIntAt(f.offset, i32); return;
    case WeaponFieldPlace::Common: setBlockValue(p, false, f.offset, f.width, value); return;
    case WeaponFieldPlace::Item: setBlockValue(p, true, f.offset, f.width, value); return;
    }
}

// ---- flag boxes ------------------------------------------------------------------------------

namespace {

// Builds the table in three runs: the object flags, the six weapon flags and the lights. The
// weapon masks share one byte, so 0x12 stands for "Silent" (0x02) plus "Throwable" (0x10). None of
// the six covers 0x20 or 0x80.
std::vector<ArmorFlag> weaponFlagBoxes()
{
    std::vector<ArmorFlag> all = objectFlagBoxes(-1);
    for (const ArmorFlag& f : std::initializer_list<ArmorFlag>{
             {"Loud", true, item_r::KindFlags, 0x01, 30, 0},
             {"Silent", true, item_r::KindFlags, 0x02, 31, 0},
             {"Two Handed", true, item_r::KindFlags, 0x04, 32, 0},
             {"Hand Count Fixed", true, item_r::KindFlags, 0x08, 33, 0},
             {"Throwable", true, item_r::KindFlags, 0x10, 34, 0},
             {"Boomerang", true, item_r::KindFlags, 0x40, 35, 0},
         })
        all.push_back(f);
    for (const ArmorFlag& f : lightFlagBoxes()) all.push_back(f);
    return all;
}

} // namespace

// Filled during static initialisation, so the initialiser of a global in another source file must
// not count on it being ready.
const std::vector<ArmorFlag> kWeaponFlags = weaponFlagBoxes();

std::vector<bool> readWeaponFlags(const WeaponRecordImage& image)
{
    return readFlagBoxes(image.proto, kWeaponFlags);
}

// The entries of checked belong to kWeaponFlags by position, the order readWeaponFlags uses, so
// reordering the table changes what an older vector of ticks means.
void applyWeaponFlags(WeaponRecordImage& image, const std::vector<bool>& checked)
{
    applyFlagBoxes(image.proto, kWeaponFlags, checked);
}

} // namespace atelier
