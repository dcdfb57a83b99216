// The armor atelier's prototype image, its numeric fields and its flag boxes.
#include "atelier/objects/core/ArmorImage.h"

#include <cstring>
#include <stdexcept>

#include "platform/Errors.h"
#include "platform/Files.h"

namespace atelier {

// Moves armor prototypes between files and an editable image, and maps the form's numeric and flag
// boxes onto bytes of that image. Reading copies the script flag words and counters out of the
// record into arrays beside it; mergedRecord() puts them back for saving. Two tables, kArmorFields
// and kArmorFlags, say where each box lives, and the value and flag functions work from their
// rows. Flag lists are matched to their table by position, so both must keep the same order.
void ScriptedRecordImage::resetScripts()
{
    proto.resetScripts();
    ScriptFlagWords.fill(0);
    for (auto& c : ScriptCounters) c.fill(0);
}

void ScriptedRecordImage::readRecord(const platform::Bytes& file)
{
    // The header is read first so that another object type is refused with its own message before
    // the whole record is parsed.
    ProtoHeader h = readProtoHeader(file);
    if (!isItemObjectType(h.objectType))
        throw platform::FormatError("This file is not an armor or weapon prototype (object type " +
                                    std::to_string(h.objectType) + ").");
    proto = readItemProto(file);
    for (std::size_t i = 0; i < kScriptCount; ++i) {
        ScriptFlagWords[i] = proto.scripts[i].flags;
        ScriptCounters[i] = proto.scripts[i].counters;
    }
    proto.common[kCommonSize - 1] = 1;  // the image always holds the full script array
}

// Of the prototype record, this touches only what resetScripts() resets.
void ArmorRecordImage::reset()
{
    kind = ArmorKindBlock{};
    resetScripts();
}

// Works on a copy, so the image itself stays as it was. Flags and counters come from the side
// arrays, while the rest of each script entry comes from proto; edits made to
// proto.scripts[i].flags directly are overwritten here.
ItemProtoRecord ScriptedRecordImage::mergedRecord() const
{
    ItemProtoRecord r = proto;
    for (std::size_t i = 0; i < kScriptCount; ++i) {
        r.scripts[i].flags = ScriptFlagWords[i];
        r.scripts[i].counters = ScriptCounters[i];
    }
    return r;
}

ArmorRecordImage readArmorImage(const platform::Bytes& file)
{
    ArmorRecordImage image;
    image.readRecord(file);
    // The record must be read before this, since kindBlockOffset comes from it.
    image.kind = readArmorKindBlock(file, image.proto.kindBlockOffset);
    return image;
}

ArmorRecordImage loadArmorImage(const std::filesystem::path& file)
{
    return readArmorImage(platform::readFile(file));
}

void saveArmorImage(const std::filesystem::path& file, const ArmorRecordImage& image)
{
    saveArmorProtoFile(file, image.mergedRecord(), image.kind);
}

// ---- numeric boxes ---------------------------------------------------------------------------

namespace {
constexpr FieldPlace C = FieldPlace::Common;
constexpr FieldPlace I = FieldPlace::Item;
} // namespace

// Each row follows the member order of ArmorField. "Weight :" is thus a 4-byte value at r 0x0F of
// the item block, with up to four digits, no minus key, normalised, hint 46. Rows that leave out
// the last member accept digits only.
const std::vector<ArmorField> kArmorFields = {
    {"Hit Points :", C, common_at::HitPoints, 4, 4, false, true, 15},
    {"Soundset :", I, item_r::Soundset, 4, 4, false, true, 16},
    {"Weight :", I, item_r::Weight, 4, 4, false, true, 46},
    {"Mag Weight :", I, item_r::MagWeight, 4, 4, true, true, 47},
    {"Worth :", I, item_r::Worth, 4, 5, false, true, 48},
    {"Mana Store :", I, item_r::ManaStore, 4, 4, true, true, 49},
    {"Mag/Tech :", I, item_r::MagTech, 4, 4, true, true, 50},
    {"Base AC :", I, item_r::BaseAC, 4, 4, true, true, 96},
    {"Mag AC :", I, item_r::MagAC, 4, 4, true, true, 97},
    // The three boxes without a digit limit in the original still stop at nine digits, so the
    // number always fits the 32-bit field.
    {"Spell Mana :", I, item_r::SpellMana, 4, 9, true, true, 14, false},
    {"Silent Move :", FieldPlace::SilentMove, 0, 4, 9, true, true, 92},
    {"Mag SM :", FieldPlace::MagicSilentMove, 0, 4, 9, true, true, 93},
    {"Material :", C, common_at::Material, 4, 4, false, true, 91},
    {"Craft Type :", I, item_r::CraftType, 1, 6, false, true, 90},
    {"ArtInv1 :", I, item_r::ArtInv1, 2, 5, false, false, -1},
    {"ArtInv2 :", I, item_r::ArtInv2, 2, 5, false, false, -1},
    {"ArtWld1 :", I, item_r::ArtWld1, 2, 5, false, false, -1},
    {"ArtWld2 :", I, item_r::ArtWld2, 2, 5, false, false, -1},
    {"ArtEq1 :", I, item_r::ArtEq1, 2, 5, false, false, -1},
    {"ArtEq2 :", I, item_r::ArtEq2, 2, 5, false, false, -1},
    {"ArtGr1 :", C, common_at::ArtGr1, 2, 5, false, false, -1},
    {"ArtGr2 :", C, common_at::ArtGr2, 2, 5, false, false, -1},
    {"Art??1 :", C, common_at::ArtFifth1, 2, 5, false, false, -1},
    {"Art??2 :", C, common_at::ArtFifth2, 2, 5, false, false, -1},
};

std::int64_t blockValue(const ItemProtoRecord& p, bool inItem, std::size_t offset, int width)
{
    if (inItem) return width == 1 ? p.itemByte(offset) : width == 2 ? p.itemWord(offset) : p.itemInt(offset);
    return width == 1 ? p.commonByte(offset) : width == 2 ? p.commonWord(offset) : p.commonInt(offset);
}

// Narrows without a range check, so limits must be kept before the call: at width 2, 65541 is
// stored as 5 and -1 as 65535. A width other than 1 or 2 is treated as 4.
void setBlockValue(ItemProtoRecord& p, bool inItem, std::size_t offset, int width, std::int64_t value)
{
    if (width == 1) inItem ? p.setItemByte(offset, std::uint8_t(value)) : p.setCommonByte(offset, std::uint8_t(value));
    else if (width == 2) inItem ? p.setItemWord(offset, std::uint16_t(value)) : p.setCommonWord(offset, std::uint16_t(value));
    else inItem ? p.setItemInt(offset, std::int32_t(value)) : p.setCommonInt(offset, std::int32_t(value));
}

// The reference points into kArmorFields and stays valid as long as that table does.
const ArmorField& armorField(const char* label)
{
    return fieldByLabel(kArmorFields, label);
}

std::int64_t fieldValue(const ArmorRecordImage& image, const ArmorField& f)
{
    const ItemProtoRecord& p = image.proto;
    switch (f.place) {
    case FieldPlace::SilentMove: return image.kind.silentMove;
    case FieldPlace::MagicSilentMove: return image.kind.magicSilentMove;
    case FieldPlace::Common: return blockValue(p, false, f.offset, f.width);
    case FieldPlace::Item: return blockValue(p, true, f.offset, f.width);
    }
    // Reached only by a value outside the four places of FieldPlace.
    return 0;
}

void setFieldValue(ArmorRecordImage& image, const ArmorField& f, std::int64_t value)
{
    ItemProtoRecord& p = image.proto;
    // For the two kind-block fields, which ignore the row's offset and width; the block fields are
    // narrowed in setBlockValue().
    auto i32 = static_cast<std::int32_t>(value);
    switch (f.place) {
    case FieldPlace::SilentMove: image.kind.silentMove = i32; return;
    case FieldPlace::MagicSilentMove: image.kind.magicSilentMove = i32; return;
    case FieldPlace::Common: setBlockValue(p, false, f.offset, f.width, value); return;
    case FieldPlace::Item: setBlockValue(p, true, f.offset, f.width, value); return;
    }
}

// ---- flag boxes ------------------------------------------------------------------------------

// The boxes every armor and weapon has, in their order on both forms; "No NPC Pickup" shows a
// hint on the armor form only.
std::vector<ArmorFlag> objectFlagBoxes(int noNpcPickupHint)
{
    // The second column picks the block, and with it the meaning of the offset. Several rows share
    // a byte: FlagsA has a box for each of its eight bits, but FlagsB only for 0x01, 0x20 and 0x80
    // here.
    return {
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
        {"No NPC Pickup", true, item_r::FlagsC, 0x08, noNpcPickupHint, 0},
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
    };
}

// These share FlagsB with object boxes, so both sets must go to applyFlagBoxes() in one table; a
// call without the lights would clear their bits. Group 1 is only a mark: two ticked lights would
// both be set.
std::vector<ArmorFlag> lightFlagBoxes()
{
    return {
        {"Yellow Light", true, item_r::FlagsB, 0x04, 95, 1},
        {"White Light", true, item_r::FlagsB, 0x08, 95, 1},
        {"Blue Light", true, item_r::FlagsB, 0x10, 95, 1},
    };
}

namespace {

// Yields 23 object boxes, 3 lights and 3 sizes, so the sizes stand at indexes 26 to 28.
std::vector<ArmorFlag> armorFlagBoxes()
{
    std::vector<ArmorFlag> all = objectFlagBoxes(37);
    for (const ArmorFlag& f : lightFlagBoxes()) all.push_back(f);
    all.push_back({"Small Size", true, item_r::KindFlags, 0x01, -1, 2});
    all.push_back({"Medium Size", true, item_r::KindFlags, 0x02, -1, 2});
    all.push_back({"Large Size", true, item_r::KindFlags, 0x04, -1, 2});
    return all;
}

} // namespace

const std::vector<ArmorFlag> kArmorFlags = armorFlagBoxes();

std::vector<bool> readFlagBoxes(const ItemProtoRecord& p, const std::vector<ArmorFlag>& boxes)
{
    std::vector<bool> out;
    for (const ArmorFlag& f : boxes)
        out.push_back(((f.inItemBlock ? p.itemByte(f.offset) : p.commonByte(f.offset)) & f.mask) != 0);
    return out;
}

// Collects the new value of each byte first and writes afterwards. With "No Decay" (0x02) and "No
// NPC Pickup" (0x08) ticked and "Uber" (0x04) not, FlagsC becomes 0x0A whatever it held before.
void applyFlagBoxes(ItemProtoRecord& p, const std::vector<ArmorFlag>& boxes, const std::vector<bool>& checked)
{
    // Checked before anything is written: checked[i] is read for every box below, and a short list
    // would be read past its end.
    if (checked.size() != boxes.size()) throw std::invalid_argument("flag box count");
    // Every byte that holds a box (apart from the size byte) is rebuilt from the boxes alone.
    struct Byte { bool inItem; std::size_t offset; std::uint8_t value; };
    std::vector<Byte> bytes;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const ArmorFlag& f = boxes[i];
        if (f.group == 2) continue;
        Byte* b = nullptr;
        for (Byte& x : bytes)
            if (x.inItem == f.inItemBlock && x.offset == f.offset) b = &x;
        if (!b) {
            bytes.push_back({f.inItemBlock, f.offset, 0});
            // Taken after push_back(), which may move the elements; the pointer is not kept beyond
            // this pass.
            b = &bytes.back();
        }
        if (checked[i]) b->value |= f.mask;
    }
    for (const Byte& b : bytes) {
        if (b.inItem) p.setItemByte(b.offset, b.value);
        else p.setCommonByte(b.offset, b.value);
    }
}

std::vector<bool> readArmorFlags(const ArmorRecordImage& image)
{
    return readFlagBoxes(image.proto, kArmorFlags);
}

// With the armor table, FlagsB has boxes for all bits but 0x02 and 0x40, so those two are cleared.
void applyArmorFlags(ArmorRecordImage& image, const std::vector<bool>& checked)
{
    applyFlagBoxes(image.proto, kArmorFlags, checked);
    // For other kinds the KindFlags byte stays as it was read.
    if (!image.isBodyArmor()) return;
    for (std::size_t i = 0; i < kArmorFlags.size(); ++i) {
        const ArmorFlag& f = kArmorFlags[i];
        if (f.group == 2 && checked[i]) {
            // Replaces the whole byte, not just the size bits, and stops at the first match:
            // Medium and Large both ticked give 2.
            image.proto.setItemByte(item_r::KindFlags, f.mask);
            return;
        }
    }
}

} // namespace atelier
