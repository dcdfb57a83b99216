// The item record: reading shifted and canonical layouts, the copy with the edited scripts
// array, the writer's bytes, art keys, spell and art rows and the item slots.
#include <gtest/gtest.h>

#include "atelier/objects/core/ItemLists.h"
#include "atelier/objects/core/ItemRecord.h"
#include "atelier/objects/core/SpellsAndDamage.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/MesCache.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "tests/atelier/objects/proto_fixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/builders/GameBuilder.h"

namespace fs = std::filesystem;
using platform::Bytes;

namespace {

using protofix::differences;

// Passing std::nullopt builds a prototype without a scripts array; passing a shape builds one with
// it. Type 9 is one of the object types the item reader accepts, and the tail bytes are non-zero
// so that they stand out from padding.
protofix::Layout itemLayout(std::optional<protofix::ScriptShape> scripts)
{
    protofix::Layout l;
    l.objectType = 9;
    l.protoNumber = 10123;
    l.scripts = std::move(scripts);
    l.tail = {0xDE, 0xAD, 0xBE, 0xEF};
    return l;
}

} // namespace

TEST(ItemRecord, CanonicalPrototypeRoundTripsByteForByte)
{
    // Two mask words mark the filled attach points: 32 bits in the first and 4 in the second give
    // the 36 entries. An array takes 24 bytes plus 12 per entry, so 24 + 36 * 12 = 456.
    Bytes file = protofix::build(itemLayout(protofix::ScriptShape{protofix::entries(36, 500), {0xFFFFFFFFu, 0xF}}));
    atelier::ItemProtoRead read = atelier::readItemProtoBytes(file);
    EXPECT_EQ(read.loadedScriptsSize, 456u);
    EXPECT_EQ(read.record.protoNumber, 10123u);
    // The numbers count up from the base given to entries(), so attach point 35 holds 500 + 35 =
    // 535.
    EXPECT_EQ(read.scripts[35].script, 535u);

    // The copy comes first because it lays out the full 456-byte array; putItemFields then writes
    // the fields at the places that follow from that size. With nothing edited, the two steps
    // together must give back the input.
    Bytes out = atelier::CopyProtoWithScripts(file, read.scripts);
    atelier::putItemFields(out, read.record, read.scripts);
    EXPECT_EQ(out, file);
}

TEST(ItemRecord, OneEditChangesOnlyItsOwnBytes)
{
    Bytes file = protofix::build(itemLayout(protofix::ScriptShape{protofix::entries(36, 500), {0xFFFFFFFFu, 0xF}}));
    atelier::ItemProtoRead read = atelier::readItemProtoBytes(file);
    // The bounds are inclusive file offsets in the canonical layout. Fields behind the array lie
    // 456 (0x1C8) bytes further on: weight is 0x174 + 0x1C8 = 0x33C, spell 5 is 0x1B0 + 0x1C8 =
    // 0x378. The description lies before the array and does not move.
    struct Case {
        const char* what;
        void (*edit)(atelier::ItemEditRecord&);
        std::size_t first, last;
    };
    const Case cases[] = {
        {"weight", [](atelier::ItemEditRecord& r) { r.weight = 1234; }, 0x33C, 0x33F},
        {"spell 5", [](atelier::ItemEditRecord& r) { r.spells[4] = 0x0101; }, 0x378, 0x37B},
        {"description", [](atelier::ItemEditRecord& r) { r.description = 0x0A0B; }, 0x143, 0x146},
        {"light", [](atelier::ItemEditRecord& r) { r.lightFlags ^= 1; }, 0x38A, 0x38A},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy of the record that was read, so one edit cannot leak
        // into the next.
        atelier::ItemEditRecord r = read.record;
        c.edit(r);
        Bytes out = atelier::CopyProtoWithScripts(file, read.scripts);
        atelier::putItemFields(out, r, read.scripts);
        for (std::size_t d : differences(file, out)) {
            EXPECT_GE(d, c.first) << c.what;
            EXPECT_LE(d, c.last) << c.what;
        }
        // Without this check an edit that was never written would pass, because the loop above has
        // nothing to look at when the files are equal.
        EXPECT_FALSE(differences(file, out).empty()) << c.what;
    }
}

TEST(ItemRecord, SparseScriptArrayFillsItsAttachPointsAndShiftsTheFields)
{
    std::vector<atelier::ScriptEntry> stored = protofix::entries(3, 700);
    // Bits 1 and 4 of the first word and bit 3 of the second mark attach points 1, 4 and 32 + 3 =
    // 35. The stored entries are handed out in bit order, and the array takes 24 + 3 * 12 = 60
    // bytes.
    Bytes file = protofix::build(itemLayout(protofix::ScriptShape{stored, {(1u << 1) | (1u << 4), 1u << 3}}));
    atelier::ItemProtoRead read = atelier::readItemProtoBytes(file);
    EXPECT_EQ(read.loadedScriptsSize, 60u);
    EXPECT_EQ(read.scripts[1], stored[0]);   // "Use"
    EXPECT_EQ(read.scripts[4], stored[1]);   // "Get"
    EXPECT_EQ(read.scripts[35], stored[2]);  // "CriticalMiss"
    // An attach point whose bit is clear gets an empty entry, not a neighbour's.
    EXPECT_EQ(read.scripts[0], atelier::ScriptEntry{});
    // The weight lies behind the 60-byte array.
    EXPECT_EQ(static_cast<std::uint32_t>(read.record.weight), platform::getU32(file, 0x174 + 60, "weight"));

    // Saving writes the canonical array: every field moves to its 456-byte place, the rest follows.
    Bytes out = atelier::CopyProtoWithScripts(file, read.scripts);
    atelier::putItemFields(out, read.record, read.scripts);
    // The array grows from 60 to 456 bytes, so the file gains exactly 396.
    EXPECT_EQ(out.size(), file.size() - 60 + 456);
    EXPECT_TRUE(std::equal(file.begin(), file.begin() + 0x165, out.begin()));
    // Everything behind the array moves as one block, from 0x165 + 60 = 0x1A1 to 0x165 + 456 =
    // 0x32D, up to the last byte of the file.
    EXPECT_TRUE(std::equal(file.begin() + 0x165 + 60, file.end(), out.begin() + 0x165 + 456));
    atelier::ItemProtoRead again = atelier::readItemProtoBytes(out);
    // A second read must find the same values although the offsets have changed. Only the loaded
    // size differs, because the file now holds the full array.
    EXPECT_EQ(again.record, read.record);
    EXPECT_EQ(again.scripts, read.scripts);
    EXPECT_EQ(again.loadedScriptsSize, 456u);
}

TEST(ItemRecord, PrototypeWithoutScriptsReadsBareOffsetsAndGainsTheArray)
{
    Bytes file = protofix::build(itemLayout(std::nullopt));
    // The byte at 0x164 tells whether a scripts array follows at 0x165. It is 0 here, so the later
    // fields sit at their bare offsets.
    ASSERT_EQ(file[0x164], 0);
    atelier::ItemProtoRead read = atelier::readItemProtoBytes(file);
    EXPECT_EQ(read.loadedScriptsSize, 0u);
    EXPECT_EQ(static_cast<std::uint32_t>(read.record.worth), platform::getU32(file, 0x17C, "worth"));

    Bytes out = atelier::CopyProtoWithScripts(file, read.scripts);
    atelier::putItemFields(out, read.record, read.scripts);
    // The presence byte has to change together with the inserted array; if it stayed 0, a reader
    // would take the array's bytes for the sound set and the fields after it.
    EXPECT_EQ(out[0x164], 1);
    EXPECT_EQ(out.size(), file.size() + 456);
    // Worth moves from 0x17C to 0x17C + 0x1C8 = 0x344 and keeps its value.
    EXPECT_EQ(platform::getU32(out, 0x17C + 456, "worth"), platform::getU32(file, 0x17C, "worth"));
    EXPECT_TRUE(std::equal(file.begin() + 0x165, file.end(), out.begin() + 0x165 + 456));
}

TEST(ItemRecord, DamagedOrForeignPrototypesAreRefusedAndTheTargetKept)
{
    testsupport::TempDir dir;
    fs::path target = dir / "010165 - Food.pro";
    Bytes good = protofix::build(itemLayout(protofix::ScriptShape{protofix::entries(36, 1), {0xFFFFFFFFu, 0xF}}));
    testsupport::writeFile(target, good);

    // The full array runs from 0x165 to 0x32D, so a cut at 0x300 ends the file in the middle of
    // the scripts.
    Bytes truncated(good.begin(), good.begin() + 0x300);
    Bytes hugeCount = good;
    // At 12 bytes an entry this count asks for 0x300000000 bytes. The low 32 bits of that product
    // are 0, so a size check done in 32 bits would let it through.
    platform::putU32(hugeCount, 0x165 + 4, 0x40000000u, "count");
    Bytes critter = good;
    // The rest of the file is well formed; the type at 0x34 alone makes it something other than an
    // item.
    platform::putU32(critter, 0x34, 15, "type");
    // Twenty bytes end before the prototype number at 0x24, so even the fixed part cannot be read.
    Bytes tiny(20, 0);
    for (const Bytes* bad : {&truncated, &hugeCount, &critter, &tiny}) {
        EXPECT_THROW(atelier::readItemProtoBytes(*bad), platform::FormatError);
        fs::path source = dir / "bad.pro";
        testsupport::writeFile(source, *bad);
        // The writer has to reject the source before it opens the target for writing; otherwise a
        // bad source would cost the user the item already stored in the slot. The byte comparison
        // below checks that.
        EXPECT_THROW(atelier::WriteItemProto({}, {}, source, target), platform::FormatError);
        EXPECT_EQ(platform::readFile(target), good);
    }
    // A source that is not there is an input error, not a format error, and it too must leave the
    // target as it was.
    EXPECT_THROW(atelier::WriteItemProto({}, {}, dir / "missing.pro", target), platform::IoError);
    EXPECT_EQ(platform::readFile(target), good);
}

TEST(ItemRecord, WriterCopiesTheSourceIntoTheTargetWithTheFields)
{
    testsupport::TempDir dir;
    fs::path source = dir / "000100 - Game.pro";
    fs::path target = dir / "010170 - Food.pro";
    // The source has no scripts array, so this save also has to insert one; the size of 456
    // checked at the end shows that it did.
    Bytes file = protofix::build(itemLayout(std::nullopt));
    testsupport::writeFile(source, file);
    // The old target is not a prototype at all. The writer replaces its whole content and takes
    // nothing from it.
    testsupport::writeFile(target, std::string("old slot"));
    atelier::ItemProtoRead read = atelier::ReadItemProto(source);
    read.record.protoNumber = 10170;
    read.scripts[24].script = 30500;
    atelier::WriteItemProto(read.record, read.scripts, source, target);
    EXPECT_EQ(platform::readFile(source), file);
    atelier::ItemProtoRead saved = atelier::ReadItemProto(target);
    EXPECT_EQ(saved.record.protoNumber, 10170u);
    EXPECT_EQ(saved.scripts[24].script, 30500u);
    EXPECT_EQ(saved.loadedScriptsSize, 456u);
}

TEST(ItemRecord, ItemTypeChoicesAndLightBoxes)
{
    EXPECT_EQ(atelier::objectTypeForChoice(0), 9u);
    EXPECT_EQ(atelier::objectTypeForChoice(1), 14u);
    // A choice of -1, the index a Qt combo box gives when nothing is selected, falls back to type
    // 14.
    EXPECT_EQ(atelier::objectTypeForChoice(-1), 14u);
    EXPECT_EQ(atelier::choiceForObjectType(9), 0);
    EXPECT_EQ(atelier::choiceForObjectType(10), 0);  // a scroll shows as consumable, saved as 9
    EXPECT_EQ(atelier::choiceForObjectType(14), 1);
    // A type that is not an item's has no choice, which is told by -1 and not by falling back to
    // 0.
    EXPECT_EQ(atelier::choiceForObjectType(6), -1);

    atelier::ItemEditRecord r;
    // Both bytes start with bits that belong to other settings, so the checks can see that the
    // boxes touch only their own: 0x81 becomes 0x89 and 0xF0 becomes 0xF1, and clearing the boxes
    // returns both to their start values.
    r.itemFlagsB = 0x81;
    r.lightFlags = 0xF0;
    atelier::applyLightBoxes(r, false, true, false, true);
    EXPECT_EQ(r.itemFlagsB, 0x89);
    EXPECT_EQ(r.lightFlags, 0xF1);
    atelier::applyLightBoxes(r, false, false, false, false);
    EXPECT_EQ(r.itemFlagsB, 0x81);
    EXPECT_EQ(r.lightFlags, 0xF0);
}

// The thousands of a key give the first half of an art id and the rest, doubled, is added to
// 0x6000 for the second. For 4199 that is 4 and 0x6000 + 2 * 199 = 0x618E. The inventory id has
// 0x1000 added to its first half; the ground and fifth ids do not.
TEST(ItemRecord, ArtKeysGiveTheThreeArtIdsAndDecodeBack)
{
    struct Case {
        int key;
        atelier::ItemArtId inventory, ground;
    };
    const Case cases[] = {
        {4000, {0x1004, 0x6000}, {4, 0x6000}},
        {4199, {0x1004, 0x618E}, {4, 0x618E}},
        {9000, {0x1009, 0x6000}, {9, 0x6000}},
        {9200, {0x1009, 0x6190}, {9, 0x6190}},
        {5000, {0x1005, 0x6000}, {5, 0x6000}},
    };
    for (const Case& c : cases) {
        atelier::ItemEditRecord r;
        ASSERT_TRUE(atelier::setItemArtForKey(r, c.key));
        EXPECT_EQ(r.inventoryArt, c.inventory) << c.key;
        EXPECT_EQ(r.groundArt, c.ground) << c.key;
        EXPECT_EQ(r.fifthArt, c.ground) << c.key;
        atelier::ArtIdFields f{};
        // Decoding starts from the inventory id, so it must drop the added 0x1000 to get back to
        // the key.
        EXPECT_EQ(atelier::DecodeArtId(f, r.inventoryArt.a, r.inventoryArt.b), c.key);
    }
    atelier::ItemEditRecord r;
    // These keys lie just outside the accepted ranges. The upper ends differ: 4200 is refused,
    // while 9200 is accepted above and 9201 is the first one refused.
    for (int key : {3999, 4200, 8999, 9201, -1}) EXPECT_FALSE(atelier::setItemArtForKey(r, key));
    // The one record went through all five refusals and still equals a new one, so a refused key
    // writes no part of an id.
    EXPECT_EQ(r, atelier::ItemEditRecord{});
}

TEST(ItemLists, SpellRowsTakeTheNameAndEndWithNone)
{
    // A line counts only if it starts with the marker, a space and a number. A name in brackets
    // replaces the long one, empty brackets leave the text as it is, and the last part of a line
    // may be missing.
    std::vector<std::string> lines = {
        "// 0 -- Disarm -- Conveyance",
        "no marker line",
        "// 1 -- Fire Flash [Flash] -- Fire",
        "// 2 -- Empty [] -- Air",
        "//3 -- not counted",
        "// 4 -- Last",
    };
    std::vector<std::string> rows = atelier::itemSpellRows(lines);
    // Rows follow the order of the counted lines, not the numbers written in them: "Last" carries
    // 4 but lands in row 3, because the line with 3 was not counted.
    EXPECT_EQ(rows, (std::vector<std::string>{"Disarm", "Flash", "Empty []", "Last", "NONE - [10000]"}));
    const int n = static_cast<int>(rows.size());
    EXPECT_EQ(atelier::spellRowFor(2, n), 2);
    // With five rows the "NONE" row is index n - 1 = 4, and it stands for the stored value 10000
    // in both directions.
    EXPECT_EQ(atelier::spellRowFor(10000, n), 4);
    EXPECT_EQ(atelier::spellRowFor(4, n), -1);  // the "NONE" row stands for 10000 only
    EXPECT_EQ(atelier::spellRowFor(-3, n), -1);
    EXPECT_EQ(atelier::spellRowFor(500, n), -1);
    EXPECT_EQ(atelier::spellForRow(4, n), 10000);
    EXPECT_EQ(atelier::spellForRow(1, n), 1);
}

TEST(ItemLists, ArtRowsSkipRepeatsAndCutPrefixAndExtension)
{
    testsupport::TempDir dir;
    // Key 4001 repeats the art of 4000 and is left out, so the lower key stands for the picture.
    // Keys 4200 and 9201 lie outside the item ranges and give no row even though their art is new.
    testsupport::writeMesFile(dir / "item_inven.mes", {{4000, "i_potion.art"},
                                                       {4001, "i_potion.art"},
                                                       {4002, "i_flask.art"},
                                                       {4200, "i_outside.art"},
                                                       {9200, "i_lamp.art"},
                                                       {9201, "i_outside.art"}});
    auto inven = atelier::loadMesFile(dir / "item_inven.mes");
    // The scroll row comes first and does not depend on the message file, which is why a null file
    // still gives that one row.
    EXPECT_EQ(atelier::itemArtRows(inven.get()),
              (std::vector<std::string>{"5000- Scroll", "4000- potion", "4002- flask", "9200- lamp"}));
    EXPECT_EQ(atelier::itemArtRows(nullptr), (std::vector<std::string>{"5000- Scroll"}));
    // Unlike the row text, the base name keeps its "i_" prefix, because it is used to find the
    // picture file.
    EXPECT_EQ(atelier::inventoryArtBaseName(inven.get(), 4002), "i_flask");
    EXPECT_EQ(atelier::artKeyOfRow("9200- lamp"), 9200);
    // A row without a leading number has no key and gives -1.
    EXPECT_EQ(atelier::artKeyOfRow("Scroll"), -1);

    // An art name with folder parts yields an empty base name, so the text of a message file
    // cannot lead to a path outside the picture folder.
    testsupport::writeMesFile(dir / "evil.mes", {{4000, "../../x.art"}});
    auto evil = atelier::loadMesFile(dir / "evil.mes");
    EXPECT_EQ(atelier::inventoryArtBaseName(evil.get(), 4000), "");
}

TEST(ItemLists, ManagerRowsFindSlotFilesByNumberPrefix)
{
    testsupport::TempDir dir;
    fs::path items = dir / "Items";
    testsupport::writeFile(items / "010165 - Food.pro", std::string("a"));
    testsupport::writeFile(items / "010167 - Food.pro", std::string("b"));
    testsupport::writeFile(items / "010167 - imported.pro", std::string("c"));  // sorts after "Food"
    // The first six digits equal those of slot 10167, but a seventh follows. The match has to
    // include the separator after the number, or this file would appear in the wrong slot.
    testsupport::writeFile(items / "0101670 - Other.pro", std::string("d"));
    testsupport::writeFile(items / "010168 - Food.txt", std::string("e"));
    std::vector<std::string> described;
    // The callback runs once for each row that shows a file. Free slots and the "Food" file that
    // loses to "imported" are not described, which leaves two calls for four rows.
    auto rows = atelier::itemManagerRows(items, 10165, 10168, [&](const fs::path& f) {
        described.push_back(f.filename().string());
        return "Desc of " + f.filename().string().substr(0, 6);
    });
    ASSERT_EQ(rows.size(), 4u);
    // A row carries its slot number, the text shown and the bare file name. The name is kept apart
    // so that later actions need not cut it out of the text.
    EXPECT_EQ(rows[0], (atelier::SlotRow{10165, "010165- [NEW] Desc of 010165  <010165 - Food.pro>", "010165 - Food.pro"}));
    EXPECT_EQ(rows[1], (atelier::SlotRow{10166, "010166- [NEW]", ""}));
    EXPECT_EQ(rows[2].text, "010167- [NEW] Desc of 010167  <010167 - imported.pro>");
    EXPECT_EQ(rows[2].fileName, "010167 - imported.pro");
    EXPECT_EQ(rows[3].text, "010168- [NEW]");
    EXPECT_EQ(described.size(), 2u);
    EXPECT_FALSE(atelier::slotHasFile(items, 10166));
    EXPECT_TRUE(atelier::slotHasFile(items, 10167));
    // The pattern is a full path with a wildcard, but the result is the file name alone, and the
    // last one in sort order if several match.
    EXPECT_EQ(atelier::FindLastFileName(items / "010167 - *.pro"), "010167 - imported.pro");
    // A missing folder is no error: every slot in the range is listed as free.
    EXPECT_TRUE(atelier::itemManagerRows(dir / "none", 1, 2, [](const fs::path&) { return std::string(); }).size() == 2);
}

TEST(ItemRecord, TemplatesAreReadableItemsOfTheirKinds)
{
    testsupport::TempDir dir;
    auto files = atelier::writeItemTemplates(dir.path());
    ASSERT_EQ(files.size(), 4u);
    // The order is the one in which the templates are written. The last is a scroll with type 10,
    // which the reader accepts although the type choice would save it as 9.
    const std::uint32_t types[] = {14, 9, 14, 10};
    for (std::size_t i = 0; i < files.size(); ++i) {
        atelier::ItemProtoRead t = atelier::ReadItemProto(files[i]);
        EXPECT_EQ(t.record.objectType, types[i]) << files[i];
        EXPECT_EQ(t.loadedScriptsSize, 456u);
        // 10000 marks a spell slot that holds no spell; a zero there would mean the first spell.
        EXPECT_EQ(t.record.spells[4], 10000);
    }
    EXPECT_EQ(files[2].filename(), "Generic Electric Light.pro");
    EXPECT_EQ(atelier::ReadItemProto(files[2]).record.lightFlags, 1);
}

// Every field of the item record at its absolute file offset, from a table written here by hand
// (the reader and the writer share their own table, so a wrong offset there would round-trip
// unnoticed). "shifted" fields lie behind the scripts array: offset + its size.
namespace {

// One row ties a record member to its place in the file. Values pass through std::int64_t so that
// members of different widths and signs can be compared in one loop, and the lambdas capture
// nothing, so they convert to plain function pointers.
struct ItemFieldAt {
    const char* name;
    std::size_t offset;
    int width;  // bytes
    bool shifted;
    std::int64_t (*get)(const atelier::ItemEditRecord&);
    void (*set)(atelier::ItemEditRecord&, std::int64_t);
};

// The member may be an array element or a part of an art id. For an element such as spells[0],
// decltype gives a reference type, so the reference has to be removed before the cast.
#define ITEM_FIELD(name, member, offset, width, shifted)                                                        \
    ItemFieldAt                                                                                                 \
    {                                                                                                           \
        name, offset, width, shifted, [](const atelier::ItemEditRecord& r) { return std::int64_t(r.member); }, \
            [](atelier::ItemEditRecord& r, std::int64_t v) { r.member = static_cast<std::remove_reference_t<decltype(r.member)>>(v); }   \
    }

// The object type must stay at index 1, because distinctValue and the test below treat that index
// as a special case. Fields up to 0x15F are fixed; those from 0x165 on lie behind the scripts
// array and are marked as shifted.
const ItemFieldAt kItemFieldsAt[] = {
    ITEM_FIELD("prototype number", protoNumber, 0x24, 4, false),
    ITEM_FIELD("object type", objectType, 0x34, 4, false),
    ITEM_FIELD("internal name", internalName, 0x13F, 4, false),
    ITEM_FIELD("item effect", itemEffect, 0x19C, 4, true),
    ITEM_FIELD("description", description, 0x143, 4, false),
    ITEM_FIELD("unidentified", unknownDescription, 0x198, 4, true),
    ITEM_FIELD("weight", weight, 0x174, 4, true),
    ITEM_FIELD("worth", worth, 0x17C, 4, true),
    ITEM_FIELD("mag/tech", magTech, 0x190, 4, true),
    ITEM_FIELD("craft type", craftType, 0x194, 4, true),
    ITEM_FIELD("spell mana", spellMana, 0x1B4, 4, true),
    ITEM_FIELD("mana store", manaStore, 0x180, 4, true),
    ITEM_FIELD("hit points", hitPoints, 0x153, 4, false),
    ITEM_FIELD("spell 1", spells[0], 0x1A0, 4, true),
    ITEM_FIELD("spell 2", spells[1], 0x1A4, 4, true),
    ITEM_FIELD("spell 3", spells[2], 0x1A8, 4, true),
    ITEM_FIELD("spell 4", spells[3], 0x1AC, 4, true),
    ITEM_FIELD("spell 5", spells[4], 0x1B0, 4, true),
    ITEM_FIELD("material", material, 0x15F, 4, false),
    ITEM_FIELD("object flags A", objectFlags[0], 0x133, 1, false),
    ITEM_FIELD("object flags B", objectFlags[1], 0x134, 1, false),
    ITEM_FIELD("object flags C", objectFlags[2], 0x135, 1, false),
    ITEM_FIELD("object flags D", objectFlags[3], 0x138, 1, false),
    ITEM_FIELD("object flags E", objectFlags[4], 0x139, 1, false),
    ITEM_FIELD("item flags A", itemFlagsA, 0x16F, 1, true),
    ITEM_FIELD("item flags B", itemFlagsB, 0x170, 1, true),
    ITEM_FIELD("item flags C", itemFlagsC, 0x171, 1, true),
    ITEM_FIELD("light flags", lightFlags, 0x1C2, 1, true),
    ITEM_FIELD("sound set", soundSet, 0x165, 4, true),
    ITEM_FIELD("magic weight", magicWeight, 0x178, 4, true),
    ITEM_FIELD("inventory art a", inventoryArt.a, 0x184, 2, true),
    ITEM_FIELD("inventory art b", inventoryArt.b, 0x186, 2, true),
    ITEM_FIELD("fifth art a", fifthArt.a, 0x147, 2, false),
    ITEM_FIELD("fifth art b", fifthArt.b, 0x149, 2, false),
    ITEM_FIELD("ground art a", groundArt.a, 0x48, 2, false),
    ITEM_FIELD("ground art b", groundArt.b, 0x4A, 2, false),
    ITEM_FIELD("world art a", worldArt.a, 0x18C, 2, true),
    ITEM_FIELD("world art b", worldArt.b, 0x18E, 2, true),
    ITEM_FIELD("worn art a", wornArt.a, 0x1C6, 2, true),
    ITEM_FIELD("worn art b", wornArt.b, 0x1C8, 2, true),
};
#undef ITEM_FIELD

// Builds a little-endian number from its highest byte down, without sign extension. at() throws if
// a field would run past the end, so a short output fails the test instead of reading stray
// memory.
std::int64_t readAt(const Bytes& b, std::size_t at, int width)
{
    std::int64_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | b.at(at + static_cast<std::size_t>(i));
    return v;
}

void writeAt(Bytes& b, std::size_t at, int width, std::int64_t v)
{
    for (int i = 0; i < width; ++i) b.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(v >> (8 * i));
}

// A value of the field's width that no other field holds (the object type must stay an item).
std::int64_t distinctValue(std::size_t i, int width)
{
    // Any other value from the formula would not be an item type, and the reader would refuse the
    // whole file.
    if (i == 1) return 14;
    // Values lie three apart, so adding 1 for the edited copy never produces the value of another
    // field of the same width.
    std::int64_t v = 0x11 + static_cast<std::int64_t>(i) * 3;
    // Weight, index 6, gets 0x11 + 18 = 0x23, and as a 4-byte field 0x2323 + 0x10000 = 0x12323.
    // The set third byte shows up a field that is read as only two bytes.
    return width == 1 ? v : v * 0x101 + (width == 4 ? 0x10000 : 0);
}

} // namespace

TEST(ItemRecord, EveryFieldIsReadAndWrittenAtItsOwnOffset)
{
    // Two array sizes separate fields that move with the array from fields that stay put; with one
    // size, a fixed sum of offset and size could look right.
    for (std::size_t scriptsSize : {60u, 456u}) {
        SCOPED_TRACE(scriptsSize);
        std::vector<atelier::ScriptEntry> stored = protofix::entries(scriptsSize == 60 ? 3 : 36, 700);
        protofix::ScriptShape shape = scriptsSize == 60 ? protofix::ScriptShape{stored, {(1u << 1) | (1u << 4), 1u << 3}}
                                                        : protofix::ScriptShape{stored, {0xFFFFFFFFu, 0xF}};
        Bytes file = protofix::build(itemLayout(shape));
        for (std::size_t i = 0; i < std::size(kItemFieldsAt); ++i) {
            const ItemFieldAt& f = kItemFieldsAt[i];
            // The values are planted by this file's own helpers and offsets, so the reader is
            // checked against something other than its own table.
            writeAt(file, f.offset + (f.shifted ? scriptsSize : 0), f.width, distinctValue(i, f.width));
        }
        atelier::ItemProtoRead read = atelier::readItemProtoBytes(file);
        ASSERT_EQ(read.loadedScriptsSize, scriptsSize);
        for (std::size_t i = 0; i < std::size(kItemFieldsAt); ++i)
            EXPECT_EQ(kItemFieldsAt[i].get(read.record), distinctValue(i, kItemFieldsAt[i].width)) << kItemFieldsAt[i].name;

        // Written back with the canonical 456-byte array, with other values in every field.
        atelier::ItemEditRecord edited = read.record;
        // The object type is left out because 14 + 1 = 15 is not an item type.
        for (std::size_t i = 0; i < std::size(kItemFieldsAt); ++i)
            if (i != 1) kItemFieldsAt[i].set(edited, distinctValue(i, kItemFieldsAt[i].width) + 1);
        Bytes out = atelier::CopyProtoWithScripts(file, read.scripts);
        atelier::putItemFields(out, edited, read.scripts);
        for (std::size_t i = 0; i < std::size(kItemFieldsAt); ++i) {
            const ItemFieldAt& f = kItemFieldsAt[i];
            std::int64_t expected = distinctValue(i, f.width) + (i != 1 ? 1 : 0);
            // The shift is 456 here even when the input had a 60-byte array, because the copy has
            // widened it.
            EXPECT_EQ(readAt(out, f.offset + (f.shifted ? 456 : 0), f.width), expected) << f.name;
        }
    }
}
