// Item prototype fields: reader, copy with the edited scripts array, writer and templates.
#include "atelier/objects/core/ItemRecord.h"

#include <type_traits>

#include "platform/Errors.h"
#include "platform/Files.h"

namespace atelier {

namespace {

// Every field of the record with its file offset; `shifted` fields lie behind the scripts array
// and move with its size. Reader and writer both walk this one list.
template <typename Rec, typename F>
void visitItemFields(Rec& r, F&& f)
{
    // The offsets are those of a prototype without a scripts array, so a shifted field lies at its
    // offset plus the array's size. With the canonical 456 bytes (0x1C8), the weight at 0x174 is
    // found at 0x33C. A new field needs the right flag here, or reader and writer both miss it
    // once an array is present.
    f(0x24, false, r.protoNumber);
    f(0x34, false, r.objectType);
    f(0x13F, false, r.internalName);
    f(0x19C, true, r.itemEffect);
    f(0x143, false, r.description);
    f(0x198, true, r.unknownDescription);
    f(0x174, true, r.weight);
    f(0x17C, true, r.worth);
    f(0x190, true, r.magTech);
    f(0x194, true, r.craftType);
    f(0x1B4, true, r.spellMana);
    f(0x180, true, r.manaStore);
    f(0x153, false, r.hitPoints);
    for (std::size_t i = 0; i < 5; ++i) f(0x1A0 + 4 * i, true, r.spells[i]);
    f(0x15F, false, r.material);
    // The five flag bytes are not contiguous: 0x136 and 0x137 lie between the third and the fourth
    // and are not touched.
    const std::size_t objectFlags[] = {0x133, 0x134, 0x135, 0x138, 0x139};
    for (std::size_t i = 0; i < 5; ++i) f(objectFlags[i], false, r.objectFlags[i]);
    f(0x16F, true, r.itemFlagsA);
    f(0x170, true, r.itemFlagsB);
    f(0x171, true, r.itemFlagsC);
    f(0x1C2, true, r.lightFlags);
    f(0x165, true, r.soundSet);
    f(0x178, true, r.magicWeight);
    f(0x184, true, r.inventoryArt.a);
    f(0x186, true, r.inventoryArt.b);
    f(0x147, false, r.fifthArt.a);
    f(0x149, false, r.fifthArt.b);
    f(0x48, false, r.groundArt.a);
    f(0x4A, false, r.groundArt.b);
    f(0x18C, true, r.worldArt.a);
    f(0x18E, true, r.worldArt.b);
    f(0x1C6, true, r.wornArt.a);
    f(0x1C8, true, r.wornArt.b);
}

// The size of the scripts array of a checked prototype (0 when absent).
std::size_t scriptsSizeOf(const ItemProtoRecord& p)
{
    // kindBlockOffset is the end of the item block, so taking off the item block and the array's
    // start leaves the array's own bytes. 36 entries give 36 x 12 + 24 = 456.
    return p.kindBlockOffset - kItemSize - kScriptArrayOffset;
}

ItemProtoRecord readCheckedProto(const platform::Bytes& file)
{
    // The whole layout is parsed before the type is looked at, so a damaged file reports its
    // damage first, whatever its type.
    ItemProtoRecord p = readItemProto(file);
    if (!isItemObjectType(p.objectType))
        throw platform::FormatError("This prototype is not an item (object type " +
                                    std::to_string(p.objectType) + ").");
    return p;
}

} // namespace

ItemProtoRead readItemProtoBytes(const platform::Bytes& file)
{
    ItemProtoRecord p = readCheckedProto(file);
    ItemProtoRead out;
    // This size must be known before the fields are visited, because every shifted offset depends
    // on it.
    out.loadedScriptsSize = scriptsSizeOf(p);
    out.scripts = p.scripts;
    const std::size_t s = out.loadedScriptsSize;
    visitItemFields(out.record, [&](std::size_t offset, bool shifted, auto& v) {
        std::size_t at = offset + (shifted ? s : 0);
        using T = std::decay_t<decltype(v)>;
        // The width read follows the type of the record's member: one byte for flags, two for art
        // words, four for the rest. Changing a member's type therefore changes how many bytes are
        // read and written in the file.
        if constexpr (sizeof(T) == 1) v = platform::getU8(file, at, "item field");
        else if constexpr (sizeof(T) == 2) v = platform::getU16(file, at, "item field");
        else v = static_cast<T>(platform::getU32(file, at, "item field"));
    });
    return out;
}

ItemProtoRead ReadItemProto(const std::filesystem::path& path)
{
    return readItemProtoBytes(platform::readFile(path));
}

platform::Bytes CopyProtoWithScripts(const platform::Bytes& source, const ItemScripts& scripts)
{
    ItemProtoRecord p = readCheckedProto(source);
    // The item block of the source starts here. Its own array size is used, not the canonical one,
    // so a source without an array grows by 456 bytes and a source with a canonical array keeps
    // its length.
    const std::size_t behind = kScriptArrayOffset + scriptsSizeOf(p);
    platform::Bytes out(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(kScriptArrayOffset));
    platform::Bytes array = canonicalScriptArray(scripts);
    out.insert(out.end(), array.begin(), array.end());
    out.insert(out.end(), source.begin() + static_cast<std::ptrdiff_t>(behind), source.end());
    return out;
}

void putItemFields(platform::Bytes& image, const ItemEditRecord& record, const ItemScripts& scripts)
{
    // readItemProto looks for an array when this byte is 1, and the image may stem from a
    // prototype or a blank template where it is 0.
    platform::putU8(image, kScriptPresenceOffset, 1, "scripts presence");
    platform::Bytes array = canonicalScriptArray(scripts);
    if (image.size() < kScriptArrayOffset + array.size())
        throw platform::FormatError("The prototype is too short for its scripts array.");
    std::copy(array.begin(), array.end(), image.begin() + static_cast<std::ptrdiff_t>(kScriptArrayOffset));
    // The image must already hold an array of canonical size, as CopyProtoWithScripts makes it;
    // with another size every shifted field would land in the wrong place.
    const std::size_t s = kScriptArraySize;
    visitItemFields(record, [&](std::size_t offset, bool shifted, const auto& v) {
        std::size_t at = offset + (shifted ? s : 0);
        using T = std::decay_t<decltype(v)>;
        if constexpr (sizeof(T) == 1) platform::putU8(image, at, v, "item field");
        else if constexpr (sizeof(T) == 2) platform::putU16(image, at, v, "item field");
        else platform::putU32(image, at, static_cast<std::uint32_t>(v), "item field");
    });
}

void WriteItemProto(const ItemEditRecord& record, const ItemScripts& scripts,
                    const std::filesystem::path& source, const std::filesystem::path& target)
{
    // The source is held in memory before anything is written, so source and target may be the
    // same path. Both steps that can reject the data come before the target is replaced.
    platform::Bytes image = CopyProtoWithScripts(platform::readFile(source), scripts);
    putItemFields(image, record, scripts);
    platform::writeFileAtomic(target, image);
}

std::uint32_t objectTypeForChoice(int index)
{
    return index == 0 ? kConsumableType : kGenericType;
}

// The two mappings do not round-trip: a scroll (10) gives choice 0, which objectTypeForChoice
// turns into 9, and -1 would come back as 14. A caller that wants to keep the stored type has to
// test for -1 first.
int choiceForObjectType(std::uint32_t type)
{
    if (type == kConsumableType || type == kScrollType) return 0;
    if (type == kGenericType) return 1;
    return -1;
}

void applyLightBoxes(ItemEditRecord& record, bool yellow, bool white, bool blue, bool lamp)
{
    // Changes the mask's bits and leaves the others alone: 0x09 with the white light (0x08)
    // switched off becomes 0x01, so NeedTarget survives.
    auto set = [](std::uint8_t& byte, std::uint8_t mask, bool on) {
        byte = static_cast<std::uint8_t>(on ? (byte | mask) : (byte & ~mask));
    };
    set(record.itemFlagsB, item_flag::YellowLight, yellow);
    set(record.itemFlagsB, item_flag::WhiteLight, white);
    set(record.itemFlagsB, item_flag::BlueLight, blue);
    set(record.lightFlags, item_flag::LampTorch, lamp);
}

bool setItemArtForKey(ItemEditRecord& record, int key)
{
    std::uint16_t range = 0, b = 0;
    if (key == 5000) {
        range = 5;
        b = 0x6000;
    } else if (key >= 4000 && key <= 4199) {
        range = 4;
        // Each key step moves the second word by 2: key 4010 gives 10 x 2 + 0x6000 = 0x6014, and
        // the last key 4199 gives 0x618E.
        b = static_cast<std::uint16_t>((key - 4000) * 2 + 0x6000);
    } else if (key >= 9000 && key <= 9200) {
        range = 9;
        b = static_cast<std::uint16_t>((key - 9000) * 2 + 0x6000);
    } else {
        return false;
    }
    // Reached with an accepted key, so a refused one leaves the record as it was. Key 4010 stores
    // {0x1004, 0x6014} here and {0x0004, 0x6014} in the other two. The world and worn art are left
    // to the caller.
    record.inventoryArt = {static_cast<std::uint16_t>(0x1000 + range), b};
    record.fifthArt = {range, b};
    record.groundArt = {range, b};
    return true;
}

// ---- templates ---------------------------------------------------------------------------------

const std::vector<ItemTemplate> kItemTemplates = {
    {"Basic Junk", "Generic Junk.pro"},
    {"Miracle Cure", "Generic Miracle Cure.pro"},
    {"Electric Light", "Generic Electric Light.pro"},
    {"Fireball Scroll", "Generic Fireball Scroll.pro"},
};

namespace {

// One row of starting values per template. The rows are filled by position, so reordering members
// here silently shifts the values in the table below.
struct ItemTemplateValues {
    std::uint32_t objectType;
    std::int32_t description, internalName, weight, worth, hitPoints, spell1, spellMana;
    int artKey;
    std::uint8_t flagsA, flagsB, lightFlags;
};

const ItemTemplateValues kItemTemplateValues[] = {
    {kGenericType, 9000, 5000, 5, 1, 10, kItemNoSpell, 0, 9000, item_flag::Identified, 0, 0},
    {kConsumableType, 9100, 5001, 1, 250, 5, 1, 0, 4010, item_flag::Identified | item_flag::CanUse, 0, 0},
    {kGenericType, 9200, 5002, 8, 120, 20, kItemNoSpell, 0, 9100, item_flag::Identified, item_flag::WhiteLight,
     item_flag::LampTorch},
    {kScrollType, 4100, 5003, 1, 300, 5, 12, 10, 5000,
     item_flag::Identified | item_flag::Magic | item_flag::CanUse, item_flag::NeedTarget, 0},
};

} // namespace

platform::Bytes makeItemTemplate(std::size_t index)
{
    (void)kItemTemplates.at(index);
    // The at() call above throws std::out_of_range for a bad index, which this plain array would
    // not notice. Both tables must keep the same length and order.
    const ItemTemplateValues& v = kItemTemplateValues[index];
    // A canonical item prototype: header, common block, the scripts array and the item block.
    platform::Bytes file(kItemOffset + kItemSize, 0);
    const std::uint8_t signature[] = {0x01, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00};
    std::copy(std::begin(signature), std::end(signature), file.begin());

    ItemEditRecord r;
    // The number is derived from the description entry: 9100 gives prototype 9120.
    r.protoNumber = static_cast<std::uint32_t>(v.description + 20);
    r.objectType = v.objectType;
    r.internalName = v.internalName;
    r.description = v.description;
    r.unknownDescription = v.description;
    r.weight = v.weight;
    r.worth = v.worth;
    r.hitPoints = v.hitPoints;
    // Zero would be taken as a spell number, so all five slots get 10000 before the first takes
    // the template's spell.
    r.spells.fill(kItemNoSpell);
    r.spells[0] = v.spell1;
    r.spellMana = v.spellMana;
    r.itemFlagsA = v.flagsA;
    r.itemFlagsB = v.flagsB;
    r.lightFlags = v.lightFlags;
    r.soundSet = 1;
    r.material = 5;
    setItemArtForKey(r, v.artKey);
    // Has to follow setItemArtForKey, which sets the inventory art copied here but not the world
    // art.
    r.worldArt = r.inventoryArt;
    putItemFields(file, r, ItemScripts{});
    return file;
}

// Existing files with the template names are replaced. If one write throws, the templates written
// before it stay in the folder and no list is returned.
std::vector<std::filesystem::path> writeItemTemplates(const std::filesystem::path& folder)
{
    platform::ensureFolder(folder);
    std::vector<std::filesystem::path> written;
    for (std::size_t i = 0; i < kItemTemplates.size(); ++i) {
        std::filesystem::path file = folder / kItemTemplates[i].fileName;
        platform::writeFileAtomic(file, makeItemTemplate(i));
        written.push_back(file);
    }
    return written;
}

} // namespace atelier
