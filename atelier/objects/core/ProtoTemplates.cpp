// Template prototypes of armor, made from a small table of plausible values.
#include "atelier/objects/core/ProtoTemplates.h"

#include "atelier/objects/core/ArmorImage.h"
#include "platform/Files.h"

namespace atelier {

// Builds the thirteen armor prototypes from two parallel tables and writes them into a folder. A
// template's index ties everything together: it picks the file name and kind here, the figures in
// kValues, and the step added to the prototype, name and art numbers. makeArmorTemplate fills an
// ArmorRecordImage, prepares a bare header and lets writeArmorProto lay out the rest, and
// writeArmorTemplates runs it for each index in turn. A row added, removed or moved in one table
// needs the same change in the other.
const std::vector<ArmorTemplate> kArmorTemplates = {
    {"Robe", "Generic MagickRobe.pro", true, 0},
    {"Cloth", "Generic Rags.pro", true, 1},
    {"Chain", "Generic ElvenChain.pro", true, 2},
    {"Leather", "Generic Leather.pro", true, 3},
    {"Plate", "Generic BronzePlate.pro", true, 4},
    {"Tech Plate", "Generic TechPlate.pro", true, 5},
    {"Barbarian", "Generic Barbarian.pro", true, 6},
    {"Shield", "Generic Shield.pro", false, 8},
    {"Helmet", "Generic Helmet.pro", false, 9},
    {"Gauntlets", "Generic Gauntlets.pro", false, 10},
    {"Amulet", "Generic Amulet.pro", false, 11},
    {"Boots", "Generic Boots.pro", false, 12},
    {"Ring", "Generic Ring.pro", false, 13},
};

namespace {

// The values that differ between the templates.
struct Values {
    std::int32_t weight, worth, baseAC, hitPoints, material, silentMove;
    std::uint8_t size;  // body armor only: 1, 2 or 4
    std::uint32_t damageRes, fireRes, electricRes, poisonRes, magicRes;
};

// The figures are positional, in the field order of Values: the bronze plate row reads weight 350,
// worth 600, baseAC 18, hitPoints 400, material 1, silentMove 25, size 2, then the resistances 30,
// 10, 0, 10, 0.
const Values kValues[] = {
    {10, 150, 2, 40, 3, 0, 2, 0, 5, 5, 0, 15},       // robe
    {5, 10, 1, 20, 3, 0, 2, 0, 0, 0, 0, 0},          // rags
    {150, 900, 12, 250, 1, 10, 2, 20, 5, 0, 5, 10},  // elven chain
    {100, 120, 6, 150, 4, 5, 2, 10, 5, 5, 5, 0},     // leather
    {350, 600, 18, 400, 1, 25, 2, 30, 10, 0, 10, 0}, // bronze plate
    {300, 1200, 20, 450, 2, 20, 2, 35, 10, 20, 10, 0},// tech plate
    {120, 200, 8, 180, 4, 5, 4, 15, 5, 5, 5, 0},     // barbarian
    {80, 100, 6, 200, 0, 5, 0, 10, 0, 0, 0, 0},      // shield
    {40, 60, 3, 120, 1, 0, 0, 5, 0, 0, 0, 0},        // helmet
    {10, 40, 1, 60, 4, 0, 0, 2, 0, 0, 0, 0},         // gauntlets
    {1, 250, 0, 20, 5, 0, 0, 0, 0, 0, 0, 10},        // amulet
    {30, 50, 1, 80, 4, 0, 0, 2, 0, 0, 0, 0},         // boots
    {1, 300, 0, 20, 5, 0, 0, 0, 0, 0, 0, 5},         // ring
};

// Must stay within 5 to 14, the range isItemObjectType accepts.
constexpr std::uint32_t kTemplateObjectType = 6;
constexpr std::int32_t kFirstTemplateProto = 8020;
constexpr std::int32_t kFirstTemplateInternalName = 2100;

} // namespace

platform::Bytes makeArmorTemplate(std::size_t index)
{
    // at() throws std::out_of_range for a bad index, which also keeps the unchecked kValues[index]
    // below within its table.
    const ArmorTemplate& t = kArmorTemplates.at(index);
    const Values& v = kValues[index];
    const auto n = static_cast<std::int32_t>(index);

    ArmorRecordImage image;
    ItemProtoRecord& p = image.proto;
    p.protoNumber = static_cast<std::uint32_t>(kFirstTemplateProto + n);
    p.objectType = kTemplateObjectType;
    p.resetScripts();

    // Art ids: the inventory, world, worn and ground words of a plausible art number per template.
    p.setCommonWord(common_at::ArtGr1, std::uint16_t(0x2002 + 0x40 * n));
    // The first art word moves on by 0x40 per template and the second by 2, so template 4 gets
    // 0x2102 and 0x6008.
    p.setCommonWord(common_at::ArtGr2, std::uint16_t(0x6000 + 2 * n));
    p.setCommonWord(common_at::ArtFifth1, 0);
    p.setCommonWord(common_at::ArtFifth2, 0);
    p.setCommonInt(common_at::InternalName, kFirstTemplateInternalName + n);
    // The description entry is the prototype number less 20: prototype 8024 points at entry 8004.
    // The Unidentified field below takes the same number.
    p.setCommonInt(common_at::Description, kFirstTemplateProto + n - 20);
    p.setCommonInt(common_at::HitPoints, v.hitPoints);
    p.setCommonInt(common_at::Material, v.material);

    p.setItemInt(item_r::Soundset, 1);
    p.setItemByte(item_r::Kind, t.kind);
    p.setItemByte(item_r::FlagsA, 0x01);  // "Identified"
    p.setItemInt(item_r::Weight, v.weight);
    p.setItemInt(item_r::Worth, v.worth);
    p.setItemWord(item_r::ArtInv1, std::uint16_t(0x2002 + 0x40 * n));
    p.setItemWord(item_r::ArtInv2, std::uint16_t(0x6000 + 2 * n));
    p.setItemWord(item_r::ArtWld1, std::uint16_t(0x2003 + 0x40 * n));
    p.setItemWord(item_r::ArtWld2, std::uint16_t(0x6000 + 2 * n));
    p.setItemWord(item_r::ArtEq1, std::uint16_t(0x2004 + 0x40 * n));
    p.setItemWord(item_r::ArtEq2, std::uint16_t(0x6000 + 2 * n));
    p.setItemInt(item_r::Unidentified, kFirstTemplateProto + n - 20);
    p.setItemInt(item_r::Effect, 0);
    for (std::size_t s = 0; s < 5; ++s) p.setItemInt(item_r::Spell1 + 4 * s, 10000);
    // The seven body armors alone set this byte; the other rows of kValues hold a size of 0 that
    // is not used.
    if (t.bodyArmor) p.setItemByte(item_r::KindFlags, v.size);
    p.setItemInt(item_r::BaseAC, v.baseAC);

    // The order has to match ArmorKindBlock: damage, fire, electric, poison, magic. The magic
    // resistances and the magic silent move keep their zeros.
    image.kind.resistance = {v.damageRes, v.fireRes, v.electricRes, v.poisonRes, v.magicRes};
    image.kind.silentMove = v.silentMove;

    platform::Bytes file(kCommonOffset, 0);  // the header; the writer lays out the rest
    // Header bytes the game keeps before the proto number: a fixed signature of our own.
    const std::uint8_t signature[] = {0x01, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00};
    std::copy(std::begin(signature), std::end(signature), file.begin());
    std::uint32_t type = p.objectType;
    // writeArmorProto leaves the type bytes of the header as it finds them, so they must be in
    // place, low byte first, before it runs.
    for (int b = 0; b < 4; ++b) file[kObjectTypeOffset + b] = std::uint8_t(type >> (8 * b));
    writeArmorProto(file, image.mergedRecord(), image.kind);
    return file;
}

std::vector<std::filesystem::path> writeArmorTemplates(const std::filesystem::path& folder)
{
    platform::ensureFolder(folder);
    std::vector<std::filesystem::path> written;
    for (std::size_t i = 0; i < kArmorTemplates.size(); ++i) {
        std::filesystem::path file = folder / kArmorTemplates[i].fileName;
        // Files are written one at a time, so an exception here ends the run with the earlier
        // templates already in the folder.
        platform::writeFileAtomic(file, makeArmorTemplate(i));
        written.push_back(file);
    }
    return written;
}

} // namespace atelier
