// The object prototype format: readers of canonical and shifted layouts, the canonical writer at
// fixed offsets, and the checks that keep crafted files from being misread or half-written.
#include <gtest/gtest.h>

#include "atelier/objects/core/ArmorImage.h"
#include "atelier/objects/core/ProtoRecord.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "tests/atelier/objects/proto_fixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

using namespace atelier;
using platform::Bytes;

namespace {

// Reads prototype bytes into an armor image, changes some of it, writes it back and compares exact
// bytes and offsets. Files come from protofix::build, readArmorImage turns them into an image, and
// resaved writes the image's merged record and kind block over a copy of the original bytes. That
// copy supplies what the image does not carry, such as the tail. Reading follows the counts and
// bitsets stored in the file, while saving puts every block at its fixed offset, so a shifted file
// changes its layout on the first save and stays put afterwards.
Bytes resaved(const Bytes& original, const ArmorRecordImage& image)
{
    Bytes out = original;
    writeArmorProto(out, image.mergedRecord(), image.kind);
    return out;
}

// Offsets at which two images differ.
using protofix::differences;

} // namespace

TEST(ProtoRecord, AttachPointsInArrayOrder)
{
    EXPECT_STREQ(kScriptAttachPointNames[0], "Examine");
    EXPECT_STREQ(kScriptAttachPointNames[10], "1st HeartBeat");
    // The enum value doubles as the array index, here 24, so the names, the enum and the bit
    // numbers of the script bitset must keep one order.
    EXPECT_STREQ(kScriptAttachPointNames[static_cast<int>(ScriptAttachPoint::WieldOn)], "WieldOn");
    EXPECT_STREQ(kScriptAttachPointNames[25], "WieldOff");
    EXPECT_STREQ(kScriptAttachPointNames[35], "CriticalMiss");
    EXPECT_EQ(scriptAttachPointHint(24), 78);
}

TEST(ProtoRecord, CanonicalLoadAndSaveIsByteIdentical)
{
    protofix::Layout l = protofix::canonical();
    l.tail = {9, 8, 7};
    Bytes file = protofix::build(l);
    ASSERT_EQ(file.size(), kArmorProtoEnd + 3);
    ArmorRecordImage image = readArmorImage(file);
    EXPECT_EQ(image.proto.kindBlockOffset, kKindOffset);
    EXPECT_EQ(image.proto.scripts[35].script, 1035u);
    EXPECT_EQ(image.ScriptFlagWords[2], 0x102u);
    EXPECT_EQ(image.kind.resistance, (std::array<std::uint32_t, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(image.kind.magicSilentMove, -12);
    // Putting the flags through the boxes and back must lose nothing here, because the fixture
    // sets only flag bits that have a box.
    applyArmorFlags(image, readArmorFlags(image));
    EXPECT_EQ(resaved(file, image), file);
}

TEST(ProtoRecord, OneEditChangesOnlyItsOwnBytes)
{
    Bytes file = protofix::build(protofix::canonical());
    ArmorRecordImage image = readArmorImage(file);
    setFieldValue(image, armorField("Weight :"), 1234);
    // The item block starts at 0x32D and the weight lies 0x0F into it, at 0x33C. All four bytes
    // show up because the fixture's pattern there, 3F 40 41 42, shares none with 1234, stored as
    // D2 04 00 00.
    EXPECT_EQ(differences(file, resaved(file, image)), (std::vector<std::size_t>{0x33C, 0x33D, 0x33E, 0x33F}));

    image = readArmorImage(file);
    setFieldValue(image, armorField("Mag SM :"), 7);
    EXPECT_EQ(differences(file, resaved(file, image)), (std::vector<std::size_t>{0x3F8, 0x3F9, 0x3FA, 0x3FB}));

    image = readArmorImage(file);
    image.kind.resistance[1] = 200;  // "Fire": the second element of the first array
    // An array has 13 bytes before its elements: presence, element size, count and tag. Four more
    // reach the second element, and going from 2 to 200 alters only its low byte.
    EXPECT_EQ(differences(file, resaved(file, image)), (std::vector<std::size_t>{0x39A + 13 + 4}));
}

TEST(ProtoRecord, ShortScriptArrayIsReadShiftedAndSavedCanonically)
{
    protofix::Layout l;
    l.scripts = protofix::ScriptShape{protofix::entries(20, 500), {0x000FFFFF, 0}};
    l.tail = {0xEE, 0xDD};
    Bytes file = protofix::build(l);
    ArmorRecordImage image = readArmorImage(file);
    // 264 is the length of the shorter array: 12 header bytes, 20 entries of 12, a 4-byte word
    // count and two bitset words. The item and kind blocks move forward with it.
    EXPECT_EQ(image.proto.kindBlockOffset, kScriptArrayOffset + 264 + kItemSize);
    EXPECT_EQ(image.proto.itemByte(0x04), 3);
    EXPECT_EQ(image.proto.scripts[19].script, 519u);
    EXPECT_EQ(image.proto.scripts[20].script, 0u);
    EXPECT_EQ(image.kind.magicResistance[4], 10u);

    Bytes out = resaved(file, image);
    ASSERT_GE(out.size(), kArmorProtoEnd);
    // The canonical layout reads back to the same values.
    ArmorRecordImage again = readArmorImage(out);
    EXPECT_EQ(again.proto.kindBlockOffset, kKindOffset);
    // The comparison uses mergedRecord because that is what resaved wrote, not image.proto itself.
    EXPECT_EQ(again.proto.scripts, image.mergedRecord().scripts);
    EXPECT_EQ(again.proto.item, image.proto.item);
    EXPECT_EQ(again.kind, image.kind);
    // Foreign bytes are kept: the header and the tail the shorter file had.
    EXPECT_TRUE(std::equal(file.begin(), file.begin() + 0x24, out.begin()));
    EXPECT_TRUE(std::equal(file.begin() + 0x28, file.begin() + 0x48, out.begin() + 0x28));
    // The shorter file's tail has to be found behind its own kind block and moved to the canonical
    // end, not left at its old offset where the longer script array now lies.
    EXPECT_EQ(out.size(), kArmorProtoEnd + 2);
    EXPECT_EQ(out[kArmorProtoEnd], 0xEE);
    EXPECT_EQ(out[kArmorProtoEnd + 1], 0xDD);
    // Resaving the canonical result changes nothing.
    EXPECT_EQ(resaved(out, again), out);
}

TEST(ProtoRecord, LongerLayoutsAreRewrittenCanonicallyWithTheirTailBehind)
{
    protofix::Layout l;
    // Bitsets of three words, every entry and every value placed; a tail.
    l.scripts = protofix::ScriptShape{protofix::entries(36, 900), {0xFFFFFFFFu, 0xF, 0}};
    l.resist = {true, {1, 2, 3, 4, 5}, {0x1F, 0, 0}, 4};
    l.tail = {1, 2, 3};
    Bytes file = protofix::build(l);
    ArmorRecordImage image = readArmorImage(file);
    EXPECT_EQ(image.proto.scripts[35].script, 935u);
    EXPECT_EQ(image.kind.resistance, (std::array<std::uint32_t, 5>{1, 2, 3, 4, 5}));
    Bytes out = resaved(file, image);
    // The extra bitset words made the input 8 bytes longer, 4 in each array. They vanish on
    // saving, and only the three tail bytes remain past the canonical end.
    ASSERT_EQ(out.size(), kArmorProtoEnd + 3);
    EXPECT_EQ(Bytes(out.end() - 3, out.end()), (Bytes{1, 2, 3}));
    ArmorRecordImage again = readArmorImage(out);
    EXPECT_EQ(again.kind, image.kind);
    EXPECT_EQ(again.proto.item, image.proto.item);
}

TEST(ProtoRecord, SparseScriptBitsNameTheirAttachPoints)
{
    protofix::Layout l;
    l.scripts = protofix::ScriptShape{protofix::entries(2, 700), {0x2, 0x0}};
    // Bits 1 and 24 are now set for two stored entries. Entries are packed in bit order, so the
    // first goes to slot 1 and the second to slot 24, whatever the gap between them.
    l.scripts->bitset[0] |= 1u << 24;
    ArmorRecordImage image = readArmorImage(protofix::build(l));
    EXPECT_EQ(image.proto.scripts[1].script, 700u);   // "Use"
    EXPECT_EQ(image.proto.scripts[24].script, 701u);  // "WieldOn"
    EXPECT_EQ(image.ScriptFlagWords[24], 0x101u);
    for (std::size_t i : {0u, 2u, 23u, 25u, 35u}) EXPECT_EQ(image.proto.scripts[i], ScriptEntry{}) << i;
}

TEST(ProtoRecord, BitsetWalkStopsAtTheStoredCountAndIgnoresBitsPast35)
{
    // Three stored entries but bits 0..35 and 36 set: only the first three attach points get one.
    protofix::Layout l;
    l.scripts = protofix::ScriptShape{protofix::entries(3, 10), {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}};
    ArmorRecordImage image = readArmorImage(protofix::build(l));
    EXPECT_EQ(image.proto.scripts[2].script, 12u);
    EXPECT_EQ(image.proto.scripts[3].script, 0u);
    // The block length comes from the stored counts, not from the set bits: 12 header bytes, 3
    // entries of 12, the word count, then three bitset words.
    EXPECT_EQ(image.proto.kindBlockOffset, kScriptArrayOffset + 12 + 36 + 4 + 12 + kItemSize);

    // 38 stored entries with bits up to 37: the entries of bits 36 and 37 have no attach point
    // and would be lost on saving, so the file is refused.
    l.scripts = protofix::ScriptShape{protofix::entries(38, 100), {0xFFFFFFFFu, 0x3F}};
    EXPECT_THROW(readArmorImage(protofix::build(l)), platform::FormatError);
}

TEST(ProtoRecord, NoScriptArrayPutsTheItemBlockAt0x165)
{
    protofix::Layout l;  // no script array
    Bytes file = protofix::build(l);
    ArmorRecordImage image = readArmorImage(file);
    EXPECT_EQ(image.proto.kindBlockOffset, 0x165 + kItemSize);
    // 0x30 is the first byte of the fixture's item pattern, which proves the block was found
    // directly behind the presence byte.
    EXPECT_EQ(image.proto.itemByte(0), 0x30);
    EXPECT_EQ(image.proto.scripts[0], ScriptEntry{});
    Bytes out = resaved(file, image);
    // Saving always writes a script array, so the presence byte turns from 0 to 1 even though
    // every entry is empty.
    EXPECT_EQ(out[kScriptPresenceOffset], 1);
    EXPECT_EQ(readArmorImage(out).kind, image.kind);
}

TEST(ProtoRecord, ResistanceArraysFollowTheirOwnCountsAndBits)
{
    protofix::Layout l = protofix::canonical();
    // 0x15 sets bits 0, 2 and 4, so the three values land in those columns and the others read as
    // zero. The second array and the silent move still read correctly only if the reader advances
    // by the shorter length.
    l.resist = {true, {40, 50, 60}, {0x15, 0}, 4};  // "Damage", "Electric", "Magic"
    ArmorRecordImage image = readArmorImage(protofix::build(l));
    EXPECT_EQ(image.kind.resistance, (std::array<std::uint32_t, 5>{40, 0, 50, 0, 60}));
    EXPECT_EQ(image.kind.magicResistance, (std::array<std::uint32_t, 5>{6, 7, 8, 9, 10}));
    EXPECT_EQ(image.kind.silentMove, 11);
}

TEST(ProtoRecord, EmptyFirstArrayKeepsTheSecondOnResave)
{
    protofix::Layout l = protofix::canonical();
    // With no elements the array still takes 25 bytes: 13 of header, the word count and two bitset
    // words.
    l.resist = {true, {}, {0, 0}, 4};
    Bytes file = protofix::build(l);
    ArmorRecordImage image = readArmorImage(file);
    EXPECT_EQ(image.kind.resistance, (std::array<std::uint32_t, 5>{}));
    Bytes out = resaved(file, image);
    EXPECT_EQ(readArmorImage(out).kind.magicResistance, (std::array<std::uint32_t, 5>{6, 7, 8, 9, 10}));
    EXPECT_EQ(readArmorImage(out).kind.magicSilentMove, -12);

    // An absent second array leaves its row zero and the silent move right behind it.
    l.magic.present = false;
    image = readArmorImage(protofix::build(l));
    EXPECT_EQ(image.kind.magicResistance, (std::array<std::uint32_t, 5>{}));
    EXPECT_EQ(image.kind.silentMove, 11);
}

TEST(ProtoRecord, WriterWritesTheWholeKindBlock)
{
    Bytes file = protofix::build(protofix::canonical());
    // The low byte at 0x3F0 stays untouched, so the bits that place values are intact. The reader
    // ignores the junk above them, and the writer must not carry it over from the original.
    for (std::size_t o = 0x3F1; o < 0x3F4; ++o) file[o] = 0x77;  // upper bytes of the last bitset word
    for (std::size_t o = 0x3FC; o < 0x40A; ++o) file[o] = 0x55;
    ArmorRecordImage image = readArmorImage(file);
    Bytes out = resaved(file, image);
    for (std::size_t o = 0x3F1; o < 0x3F4; ++o) EXPECT_EQ(out[o], 0) << o;
    for (std::size_t o = 0x3FC; o < 0x40A; ++o) EXPECT_EQ(out[o], 0) << o;
}

TEST(ProtoRecord, CraftedCountsAreRefusedNotReadPastTheFile)
{
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
    };
    // Each offset hits one length field. In a resistance array the element size is at +1, the
    // count at +5 and the bitset word count at +33; the second array starts at +45. In the script
    // array the count is at +4 and the word count follows 12 header bytes and 432 of entries. Huge
    // values must not wrap around in a size calculation and pass the bounds check.
    const Case cases[] = {
        {"resistance count 16", kKindOffset + 5, 16},
        {"resistance count huge", kKindOffset + 5, 0xFFFFFFFFu},
        {"resistance element size huge", kKindOffset + 1, 0x40000000u},
        {"script count huge", kScriptArrayOffset + 4, 0x7FFFFFFFu},
        {"script bitset word count huge", kScriptArrayOffset + 12 + 432, 0xFFFFFFF0u},
        {"magic array bitset count", kKindOffset + 45 + 33, 1000},
    };
    for (const Case& c : cases) {
        Bytes file = protofix::build(protofix::canonical());
        platform::putU32(file, c.offset, c.value, "crafted");
        EXPECT_THROW(readArmorImage(file), platform::FormatError) << c.what;
    }
}

TEST(ProtoRecord, TruncatedFilesAndOtherTypesAreRefused)
{
    Bytes file = protofix::build(protofix::canonical());
    // The cuts fall in the header, the common block, the script array and the first resistance
    // array; the last one, 0x3F8, ends just before the magic silent move.
    for (std::size_t size : {0u, 0x20u, 0x100u, 0x300u, 0x3A0u, 0x3F8u}) {
        Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_THROW(readArmorImage(cut), platform::FormatError) << size;
    }
    // The fixture's own type, 6, is the one that loads elsewhere.
    for (std::uint32_t type : {0u, 4u, 15u, 1000u}) {
        protofix::Layout l = protofix::canonical();
        l.objectType = type;
        EXPECT_THROW(readArmorImage(protofix::build(l)), platform::FormatError) << type;
    }
}

TEST(ProtoRecord, SaveGoesThroughACopyAndRefusesForeignFiles)
{
    testsupport::TempDir dir;
    Bytes original = protofix::build(protofix::canonical());
    ArmorRecordImage image = readArmorImage(original);
    setFieldValue(image, armorField("Weight :"), 99);

    // A file of another object type is left exactly as it was.
    protofix::Layout other = protofix::canonical();
    other.objectType = 2;
    Bytes foreign = protofix::build(other);
    testsupport::writeFile(dir / "critter.pro", foreign);
    EXPECT_THROW(saveArmorImage(dir / "critter.pro", image), platform::FormatError);
    EXPECT_EQ(platform::readFile(dir / "critter.pro"), foreign);

    // A missing file is not created.
    EXPECT_THROW(saveArmorImage(dir / "missing.pro", image), platform::IoError);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.pro"));

    testsupport::writeFile(dir / "armor.pro", original);
    saveArmorImage(dir / "armor.pro", image);
    EXPECT_EQ(loadArmorImage(dir / "armor.pro").proto.itemInt(item_r::Weight), 99);
    // The two are critter.pro and armor.pro.
    EXPECT_EQ(platform::listFolder(dir.path()).size(), 2u);  // no temporary file left behind
}

TEST(ProtoRecord, FlagBytesAreRebuiltFromTheBoxesAlone)
{
    Bytes file = protofix::build(protofix::canonical());
    file[0x133] = 0xFF;  // bits 0x01, 0x02, 0x08, 0x40, 0x80 have no box
    file[0x139] = 0x81;
    file[kItemOffset + item_r::FlagsB] = 0xFF;
    ArmorRecordImage image = readArmorImage(file);
    std::vector<bool> boxes = readArmorFlags(image);
    applyArmorFlags(image, boxes);
    // 0xFF without the unboxed bits, 0xCB in total, leaves 0x34. In the same way 0x81 loses 0x80,
    // and FlagsB loses 0x02 and 0x40 to become 0xBD.
    EXPECT_EQ(image.proto.commonByte(0x133), 0x34);
    EXPECT_EQ(image.proto.commonByte(0x139), 0x01);
    EXPECT_EQ(image.proto.itemByte(item_r::FlagsB), 0xBD);

    // The first ticked size wins for body armor; no size ticked keeps the byte.
    auto sizeIndex = [](const char* caption) {
        // Captions must match the table exactly, since an unknown one yields 0, which is also the
        // index of the first flag.
        for (std::size_t i = 0; i < kArmorFlags.size(); ++i)
            if (std::string(kArmorFlags[i].caption) == caption) return i;
        return std::size_t(0);
    };
    std::vector<bool> none = boxes;
    none[sizeIndex("Small Size")] = none[sizeIndex("Medium Size")] = none[sizeIndex("Large Size")] = false;
    image.proto.setItemByte(item_r::KindFlags, 0x42);
    applyArmorFlags(image, none);
    EXPECT_EQ(image.proto.itemByte(item_r::KindFlags), 0x42);
    std::vector<bool> two = none;
    two[sizeIndex("Medium Size")] = two[sizeIndex("Large Size")] = true;
    applyArmorFlags(image, two);
    // Medium comes before Large and stores 2. The byte is replaced as a whole, so the 0x40 set
    // above is gone.
    EXPECT_EQ(image.proto.itemByte(item_r::KindFlags), 2);

    // Kind 9 (not body armor) leaves the size byte as it was.
    image.proto.setItemByte(item_r::Kind, 9);
    image.proto.setItemByte(item_r::KindFlags, 0x42);
    applyArmorFlags(image, two);
    EXPECT_EQ(image.proto.itemByte(item_r::KindFlags), 0x42);
}

TEST(ProtoRecord, WeaponKindBlockRoundTrip)
{
    Bytes file = protofix::build(protofix::canonical());
    ItemProtoRecord record = readItemProto(file);
    WeaponKindBlock weapon;
    weapon.minDamage = {1, 2, 3, 4, 5};
    weapon.maxDamage = {10, 20, 30, 40, 50};
    weapon.magicDamage = {0, 0, 7, 0, 0};
    // The values run from -3 to 11, which covers negative numbers and makes each slot distinct, so
    // swapped fields would show.
    for (std::size_t i = 0; i < 15; ++i) weapon.setIntAt(i, static_cast<std::int32_t>(i) - 3);
    writeWeaponProto(file, record, weapon);
    ASSERT_GE(file.size(), kWeaponProtoEnd);
    EXPECT_EQ(readItemProto(file).kindBlockOffset, kKindOffset);
    EXPECT_EQ(readWeaponKindBlock(file, kKindOffset), weapon);
    EXPECT_EQ(platform::getU32(file, kWeaponIntsOffset + 4 * 14, "cm"), 11u);
    // Each damage row is an array of 45 bytes, and its tag sits at +9, behind the presence byte,
    // element size and count.
    EXPECT_EQ(file[kKindOffset + 45 + 9], 3);      // tag of the "Max" row
    EXPECT_EQ(file[kKindOffset + 90 + 9], 0);      // tag of the "Mag" row
}

TEST(ProtoRecord, FileNamesAndMasks)
{
    // Numbers are padded with zeros to six digits; the mask leaves the name open, so a file is
    // found by number alone.
    EXPECT_EQ(protoFileName(8313, "Leather Armor"), "008313 - Leather Armor.pro");
    EXPECT_EQ(protoFileMask(6199), "006199 - *.pro");
}
