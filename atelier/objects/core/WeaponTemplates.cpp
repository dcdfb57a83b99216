// Weapon template prototypes made from a small table of plausible values, and the weapon art list.
#include "atelier/objects/core/WeaponTemplates.h"

#include <map>

#include "atelier/objects/core/WeaponImage.h"
#include "platform/Files.h"

namespace atelier {

// Builds complete weapon prototype files in memory from a table of values, writes them to a
// folder, and lists the art files the weapon atelier can offer. A template's index ties everything
// together: it selects the caption and file name here, the row of kValues, and the prototype, name
// and art numbers derived from it. makeWeaponTemplate fills a WeaponRecordImage and serialises it
// behind a small header, and writeWeaponTemplates does this for each index. The art list is
// independent of the templates and works on file names alone.
const std::vector<WeaponTemplate> kWeaponTemplates = {
    {"Staff", "Generic Staff.pro"},
    {"Sword", "Generic Sword.pro"},
    {"2H Sword", "Generic Broadsword.pro"},
    {"Dagger", "Generic Dagger.pro"},
    {"Axe", "Generic Axe.pro"},
    {"Mace", "Generic Mace.pro"},
    {"Bow", "Generic Bow.pro"},
    {"Pistol", "Generic Pistol.pro"},
    {"Shotgun", "Generic Shotgun.pro"},
    {"FlameThrower", "Generic FlameThrower.pro"},
    {"Throwing Dagger", "Generic ThrowingDagger.pro"},
    {"Painful Axe Handle", "Generic AxeHandle.pro"},
    {"Large Metal Pipe", "Generic LargeMetalPipe.pro"},
};

namespace {

// One template's numbers; kValues initialises these members by position, so their order here must
// match the columns there.
struct Values {
    std::int32_t weight, worth, hitPoints, speed, range, strength;
    std::uint32_t minDamage, maxDamage;
    std::uint8_t flags;  // "Loud", "Two Handed", "Throwable" ...
};

// Parallel to kWeaponTemplates: both hold thirteen entries in the same order, and a template
// added, removed or moved in one needs the same change in the other.
const Values kValues[] = {
    {40, 60, 80, 9, 1, 6, 2, 8, 0x04},     // staff
    {60, 200, 150, 10, 1, 8, 3, 12, 0x01}, // sword
    {120, 400, 200, 7, 1, 12, 6, 20, 0x05},// two-handed sword
    {10, 40, 60, 14, 1, 4, 1, 5, 0x02},    // dagger
    {80, 150, 150, 8, 1, 10, 4, 14, 0x01}, // axe
    {90, 120, 180, 8, 1, 10, 4, 12, 0x01}, // mace
    {30, 180, 80, 9, 12, 7, 2, 10, 0x04},  // bow
    {25, 500, 100, 12, 10, 5, 4, 16, 0x01},// pistol
    {70, 700, 120, 8, 8, 8, 8, 24, 0x05},  // shotgun
    {150, 900, 150, 6, 5, 10, 10, 30, 0x05},// flame thrower
    {8, 50, 40, 14, 6, 4, 1, 6, 0x12},     // throwing dagger
    {50, 5, 60, 9, 1, 6, 1, 6, 0x01},      // axe handle
    {60, 5, 80, 8, 1, 7, 2, 7, 0x05},      // metal pipe
};

// The lowest of the object types 5 to 14 that readWeaponImage accepts.
constexpr std::uint32_t kWeaponObjectType = 5;
// The thirteen templates take prototype numbers 6020 to 6032 and internal names 2000 to 2012.
constexpr std::int32_t kFirstTemplateProto = 6020;
constexpr std::int32_t kFirstTemplateInternalName = 2000;

// Steps of 0x40 leave the low six bits at 0: index 1 gives 0x3040 and index 12 gives 0x3300. The
// ground and equipped words below use the same step with 3 or 4 in the low bits.
std::uint16_t weaponArtWord(std::int32_t n)
{
    return static_cast<std::uint16_t>(0x3000 + 0x40 * n);
}

} // namespace

platform::Bytes makeWeaponTemplate(std::size_t index)
{
    const Values& v = kValues[index];
    kWeaponTemplates.at(index);
    const auto n = static_cast<std::int32_t>(index);

    WeaponRecordImage image;
    ItemProtoRecord& p = image.proto;
    p.protoNumber = static_cast<std::uint32_t>(kFirstTemplateProto + n);
    p.objectType = kWeaponObjectType;
    p.resetScripts();
    // Inventory and ground art: number 20 * n of the weapon arts (below 1000; the armor arts lie
    // at 2000 and up, so a low nibble of 2 here would show armor pictures).
    p.setCommonWord(common_at::ArtGr1, weaponArtWord(n));
    p.setCommonWord(common_at::ArtGr2, 0x5000);
    p.setCommonInt(common_at::InternalName, kFirstTemplateInternalName + n);
    // Descriptions run 20 below the prototype numbers: the sword, index 1, is prototype 6021 with
    // description 6001. The Unidentified field gets the same number.
    p.setCommonInt(common_at::Description, kFirstTemplateProto + n - 20);
    p.setCommonInt(common_at::HitPoints, v.hitPoints);
    p.setCommonInt(common_at::Material, 1);
    p.setItemInt(item_r::Soundset, 2);
    p.setItemByte(item_r::Kind, 0);
    p.setItemByte(item_r::FlagsA, 0x01);  // "Identified"
    p.setItemInt(item_r::Weight, v.weight);
    p.setItemInt(item_r::Worth, v.worth);
    p.setItemWord(item_r::ArtInv1, weaponArtWord(n));
    p.setItemWord(item_r::ArtInv2, 0x5000);
    p.setItemWord(item_r::ArtWld1, std::uint16_t(0x3003 + 0x40 * n));
    p.setItemWord(item_r::ArtWld2, std::uint16_t(0x5000 + 2 * n));
    p.setItemWord(item_r::ArtEq1, std::uint16_t(0x3004 + 0x40 * n));
    p.setItemWord(item_r::ArtEq2, std::uint16_t(0x5000 + 2 * n));
    p.setItemInt(item_r::Unidentified, kFirstTemplateProto + n - 20);
    // 10000 is the "no spell" value. A field left at 0 would mean spell 0, the first row of the
    // spell list.
    for (std::size_t s = 0; s < 5; ++s) p.setItemInt(item_r::Spell1 + 4 * s, 10000);
    p.setItemByte(item_r::KindFlags, v.flags);

    // Only the first of the five damage pairs carries the weapon's damage; the other four stay 0.
    image.kind.minDamage = {v.minDamage, 0, 0, 0, 0};
    image.kind.maxDamage = {v.maxDamage, 0, 0, 0, 0};
    // These indexes match the spacing in kWeaponFields, where "Range :" and "MSR :" lie 8 and 16
    // bytes behind "Speed :", that is two and four ints.
    image.kind.setIntAt(0, v.speed);
    image.kind.setIntAt(2, v.range);
    image.kind.setIntAt(4, v.strength);

    // The buffer starts as the zeroed bytes in front of the common block; the signature and the
    // object type are then placed in it directly.
    platform::Bytes file(kCommonOffset, 0);
    const std::uint8_t signature[] = {0x01, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00};
    std::copy(std::begin(signature), std::end(signature), file.begin());
    // Stores the type low byte first, so 5 becomes 05 00 00 00.
    for (int b = 0; b < 4; ++b) file[kObjectTypeOffset + b] = std::uint8_t(kWeaponObjectType >> (8 * b));
    writeWeaponProto(file, image.mergedRecord(), image.kind);
    return file;
}

// The returned paths are in menu order. If a write throws, the templates written before it stay in
// the folder and no list is returned.
std::vector<std::filesystem::path> writeWeaponTemplates(const std::filesystem::path& folder)
{
    platform::ensureFolder(folder);
    std::vector<std::filesystem::path> written;
    for (std::size_t i = 0; i < kWeaponTemplates.size(); ++i) {
        std::filesystem::path file = folder / kWeaponTemplates[i].fileName;
        platform::writeFileAtomic(file, makeWeaponTemplate(i));
        written.push_back(file);
    }
    return written;
}

std::vector<std::string> weaponSchemeList(const std::filesystem::path& schemesFolder)
{
    // Every leading run of digits of a name is a prefix a number may match; the listing is
    // sorted, so the last file of each prefix wins.
    std::map<std::string, std::string> lastByPrefix;
    for (const auto& path : platform::listFolder(schemesFolder, "*.gart", platform::ListKind::Files)) {
        std::string name = path.filename().string();
        // "3001 axe.gart" is entered under "3", "30", "300" and "3001", so number 300 finds it. A
        // name that starts with a letter adds no entry, and "0300" never matches 300 because the
        // leading zero is part of the prefix.
        for (std::size_t len = 1; len <= name.size() && name[len - 1] >= '0' && name[len - 1] <= '9'; ++len)
            lastByPrefix[name.substr(0, len)] = name;
    }
    std::vector<std::string> out;
    auto consider = [&](int i) {
        auto it = lastByPrefix.find(std::to_string(i));
        if (it != lastByPrefix.end()) out.push_back(it->second);
    };
    // Each number adds at most one row, and numbers without a file leave no gap, so a row's
    // position says nothing about its number.
    for (int i = 6000; i <= 6500; ++i) consider(i);
    for (int i = 300; i <= 500; ++i) consider(i);
    return out;
}

} // namespace atelier
