// The weapon atelier's prototype image, its numeric fields and its flag boxes.
#include "atelier/objects/core/WeaponImage.h"

#include <cstring>
#include <stdexcept>

#include "platform/Errors.h"

namespace atelier {

void WeaponRecordImage::reset()
{
    kind = WeaponKindBlock{};
    resetScripts();
}

WeaponRecordImage readWeaponImage(const platform::Bytes& file)
{
    WeaponRecordImage image;
    image.readRecord(file);
    image.kind = readWeaponKindBlock(file, image.proto.kindBlockOffset);
    return image;
}

void saveWeaponImage(const std::filesystem::path& file, const WeaponRecordImage& image)
{
    saveWeaponProtoFile(file, image.mergedRecord(), image.kind);
}

// ---- numeric boxes ---------------------------------------------------------------------------

namespace {
constexpr WeaponFieldPlace C = WeaponFieldPlace::Common;
constexpr WeaponFieldPlace I = WeaponFieldPlace::Item;
constexpr WeaponFieldPlace V = WeaponFieldPlace::Ints;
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

const WeaponField& weaponField(const char* label)
{
    for (const WeaponField& f : kWeaponFields)
        if (std::strcmp(f.label, label) == 0) return f;
    throw std::out_of_range(std::string("no weapon field ") + label);
}

std::int64_t fieldValue(const WeaponRecordImage& image, const WeaponField& f)
{
    const ItemProtoRecord& p = image.proto;
    switch (f.place) {
    case WeaponFieldPlace::Ints: return image.kind.intAt(f.offset);
    case WeaponFieldPlace::Common: return f.width == 1 ? p.commonByte(f.offset) : p.commonInt(f.offset);
    case WeaponFieldPlace::Item: return f.width == 1 ? p.itemByte(f.offset) : p.itemInt(f.offset);
    }
    return 0;
}

void setFieldValue(WeaponRecordImage& image, const WeaponField& f, std::int64_t value)
{
    ItemProtoRecord& p = image.proto;
    auto i32 = static_cast<std::int32_t>(value);
    switch (f.place) {
    case WeaponFieldPlace::Ints: image.kind.setIntAt(f.offset, i32); return;
    case WeaponFieldPlace::Common:
        if (f.width == 1) p.setCommonByte(f.offset, std::uint8_t(value));
        else p.setCommonInt(f.offset, i32);
        return;
    case WeaponFieldPlace::Item:
        if (f.width == 1) p.setItemByte(f.offset, std::uint8_t(value));
        else p.setItemInt(f.offset, i32);
        return;
    }
}

// ---- flag boxes ------------------------------------------------------------------------------

const std::vector<ArmorFlag> kWeaponFlags = {
    {"Identified", true, item_r::FlagsA, 0x01, 45, 0},
    {"Is Magical", true, item_r::FlagsA, 0x04, 18, 0},
    {"Hexed", true, item_r::FlagsA, 0x40, 22, 0},
    {"Invulnerable", false, common_at::ObjFlagsC, 0x40, 43, 0},
    {"Persistent", true, item_r::FlagsB, 0x20, 25, 0},
    {"No Decay", true, item_r::FlagsC, 0x02, 28, 0},
    {"No Drop", true, item_r::FlagsA, 0x20, 21, 0},
    {"Uber", true, item_r::FlagsC, 0x04, 29, 0},
    {"Stolen", true, item_r::FlagsB, 0x80, 26, 0},
    {"Won't Sell", true, item_r::FlagsA, 0x02, 17, 0},
    {"No NPC Pickup", true, item_r::FlagsC, 0x08, -1, 0},
    {"Flat", false, common_at::ObjFlagsA, 0x04, 27, 0},
    {"See Through", false, common_at::ObjFlagsA, 0x10, 38, 0},
    {"Shoot Through", false, common_at::ObjFlagsA, 0x20, 39, 0},
    {"No Block", false, common_at::ObjFlagsB, 0x04, 40, 0},
    {"Clic Through", false, common_at::ObjFlagsB, 0x08, 41, 0},
    {"Don't Light", false, common_at::ObjFlagsC, 0x10, 42, 0},
    {"Transfer Light", true, item_r::FlagsA, 0x08, 19, 0},
    {"Illusion", false, common_at::ObjFlagsD, 0x80, 44, 0},
    {"No Display", true, item_r::FlagsA, 0x10, 20, 0},
    {"Stoned", false, common_at::ObjFlagsE, 0x01, 36, 0},
    {"Can Use Box", true, item_r::FlagsA, 0x80, 23, 0},
    {"Need Target", true, item_r::FlagsB, 0x01, 24, 0},
    {"Loud", true, item_r::KindFlags, 0x01, 30, 0},
    {"Silent", true, item_r::KindFlags, 0x02, 31, 0},
    {"Two Handed", true, item_r::KindFlags, 0x04, 32, 0},
    {"Hand Count Fixed", true, item_r::KindFlags, 0x08, 33, 0},
    {"Throwable", true, item_r::KindFlags, 0x10, 34, 0},
    {"Boomerang", true, item_r::KindFlags, 0x40, 35, 0},
    {"Yellow Light", true, item_r::FlagsB, 0x04, 95, 1},
    {"White Light", true, item_r::FlagsB, 0x08, 95, 1},
    {"Blue Light", true, item_r::FlagsB, 0x10, 95, 1},
};

std::vector<bool> readWeaponFlags(const WeaponRecordImage& image)
{
    std::vector<bool> out;
    for (const ArmorFlag& f : kWeaponFlags) {
        std::uint8_t b = f.inItemBlock ? image.proto.itemByte(f.offset) : image.proto.commonByte(f.offset);
        out.push_back((b & f.mask) != 0);
    }
    return out;
}

void applyWeaponFlags(WeaponRecordImage& image, const std::vector<bool>& checked)
{
    if (checked.size() != kWeaponFlags.size()) throw std::invalid_argument("flag box count");
    // First clear every byte that holds a box, then set the ticked bits.
    for (const ArmorFlag& f : kWeaponFlags) {
        if (f.inItemBlock) image.proto.setItemByte(f.offset, 0);
        else image.proto.setCommonByte(f.offset, 0);
    }
    for (std::size_t i = 0; i < kWeaponFlags.size(); ++i) {
        if (!checked[i]) continue;
        const ArmorFlag& f = kWeaponFlags[i];
        if (f.inItemBlock) image.proto.setItemByte(f.offset, std::uint8_t(image.proto.itemByte(f.offset) | f.mask));
        else image.proto.setCommonByte(f.offset, std::uint8_t(image.proto.commonByte(f.offset) | f.mask));
    }
}

} // namespace atelier
