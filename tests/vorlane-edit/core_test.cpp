// The codecs and searches of the save image, tested without windows.
#include <gtest/gtest.h>

#include "tests/vorlane-edit/save_builder.h"
#include "vorlane-edit/core/Alignment.h"
#include "vorlane-edit/core/Companions.h"
#include "vorlane-edit/core/SaveImage.h"
#include "vorlane-edit/core/SheetRules.h"
#include "vorlane-edit/core/Skills.h"

using namespace voredit;

// Feeds fixed inputs to the codecs, rules and tables and compares the results with known values,
// then runs the searches over small images made by hand or by SaveBuilder. The tests share no
// state, so their order does not matter. An empty optional is the expected answer both for values
// that cannot be shown and for searches that would otherwise leave the image.
TEST(AlignmentCodec, RawTextToShownValue)
{
    // The text is the hex of a little-endian signed int holding ten times the shown value, and the
    // fraction is dropped toward zero: F7FFFFFF is -9 and shows 0, F6FFFFFF is -10 and shows -1.
    // The range applies to the shown value, so 1009 still shows 100 while 1010 gives nothing.
    struct Case { const char* text; std::optional<int> shown; } cases[] = {
        {"00000000", 0},    {"F7FFFFFF", 0},     {"09000000", 0},    {"F6FFFFFF", -1},  {"37020000", 56},
        {"F1030000", 100},  {"0FFCFFFF", -100},  {"F2030000", {}},   {"0EFCFFFF", {}},  {"", {}},
        {"F6", {}},         {"F6FF", {}},        {"F6FFFF", {}},     {"f6ffffff", {}},  {"00000080", {}}};
    for (const Case& c : cases) EXPECT_EQ(alignmentFromRawText(c.text), c.shown) << c.text;
    EXPECT_EQ(alignmentByteText(0x0F), "0F");
    EXPECT_EQ(alignmentByteText(0xF6), "F6");
}

TEST(AlignmentCodec, ShownValueToBytes)
{
    using B = std::array<std::uint8_t, 4>;
    // Writing stores ten times the shown value, so -1 becomes -10, or F6 FF FF FF. Dropped units
    // do not come back: a stored 567 shows 56, and 56 is written as 560 (0x230, bytes 48 and 2).
    EXPECT_EQ(alignmentBytes(-1), (B{246, 255, 255, 255}));
    EXPECT_EQ(alignmentBytes(56), (B{48, 2, 0, 0}));
    EXPECT_EQ(alignmentBytes(-100), (B{24, 252, 255, 255}));
    EXPECT_EQ(alignmentBytes(100), (B{232, 3, 0, 0}));
    struct Case { const char* text; std::optional<int> value; } cases[] = {
        {"0", 0}, {"-100", -100}, {"100", 100}, {"101", {}}, {"-101", {}}, {"", {}}, {"5x", {}}, {"1.5", {}}};
    for (const Case& c : cases) EXPECT_EQ(parseShownAlignment(c.text), c.value) << c.text;
}

TEST(SkillCodec, BandsAndRanks)
{
    // A byte is the level plus 64 times the rank, with levels 0 to 5: 133 is 5 + 2 * 64. Level 0
    // is valid only without a rank, so 0 decodes but 64, 128 and 192 do not.
    struct Case { int byte; std::optional<std::pair<int, int>> decoded; } cases[] = {
        {0, {{0, 0}}},   {5, {{5, 0}}},   {6, {}},         {64, {}},        {65, {{1, 1}}},  {67, {{3, 1}}},
        {69, {{5, 1}}},  {70, {}},        {128, {}},       {129, {{1, 2}}}, {133, {{5, 2}}}, {192, {}},
        {193, {{1, 3}}}, {197, {{5, 3}}}, {198, {}},       {255, {}}};
    for (const Case& c : cases) {
        auto v = decodeSkill(c.byte);
        ASSERT_EQ(v.has_value(), c.decoded.has_value()) << c.byte;
        if (v) EXPECT_EQ(std::make_pair(v->level, v->rank), *c.decoded) << c.byte;
    }
    EXPECT_EQ(encodeSkill(4, "Master"), 196);
    EXPECT_EQ(encodeSkill(3, "Apprentice"), 67);
    EXPECT_EQ(encodeSkill(2, "Expert"), 130);
    EXPECT_EQ(encodeSkill(2, "None"), 2);
}

TEST(PointCounter, StaysAtZeroAndWithinAByte)
{
    EXPECT_EQ(moveCounter(10, 1), 11);
    EXPECT_EQ(moveCounter(10, -1), 9);
    // A counter at zero stays there even when moved up.
    EXPECT_EQ(moveCounter(0, 1), 0);
    EXPECT_EQ(moveCounter(0, -1), 0);
    EXPECT_EQ(moveCounter(0, 0), 0);
    EXPECT_EQ(moveCounter(255, 1), 255);
    EXPECT_EQ(moveCounter(1, -3), 0);
}

TEST(SheetRules, QuarterStepsRoundHalvesToEven)
{
    // The difference is divided by four and a half goes to the even neighbour: 6 / 4 = 1.5 gives
    // 2, and 10 / 4 = 2.5 also gives 2.
    struct Case { int difference; int steps; } cases[] = {
        {0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {6, 2}, {10, 2}, {14, 4}, {18, 4}, {22, 6}};
    for (const Case& c : cases) EXPECT_EQ(quarterSteps(c.difference), c.steps) << c.difference;
    EXPECT_EQ(baseHealth(8, 9, 1), 31);
    EXPECT_EQ(baseFatigue(10, 9, 3), 39);
}

TEST(SheetRules, MeterHoldsFortySixEntries)
{
    const auto& m = magicTechMeter();
    ASSERT_EQ(m.size(), 46u);
    EXPECT_EQ(m.front().text, "Magick 120");
    EXPECT_EQ(m[23].text, "Magick 5");
    EXPECT_EQ(m[24].text, "Magick/Tech 0");
    EXPECT_EQ(m[25].text, "Tech 5");
    EXPECT_EQ(m[27].text, "Tech 16");
    EXPECT_EQ(m.back().text, "Tech 115");
    // Entry 24 is the zero point: magick counts down from it (24 - 3 = 21) and tech counts up (24
    // + 5 = 29). Two non-zero values have no entry, and tech 22 would be index 46, one past the
    // end.
    EXPECT_EQ(meterIndex(3, 0), 21);
    EXPECT_EQ(m[*meterIndex(0, 5)].text, "Tech 27");
    EXPECT_FALSE(meterIndex(2, 3).has_value());
    EXPECT_FALSE(meterIndex(0, 22).has_value());
}

TEST(SchematicNames, SixtyTwoInIdOrder)
{
    const auto& names = schematicNames();
    ASSERT_EQ(names.size(), 62u);
    EXPECT_EQ(schematicName(4000), "Invigorator");
    EXPECT_EQ(schematicName(4710), "Flame Thrower");
    EXPECT_EQ(schematicName(4900), "Droch's Warbringer");
    EXPECT_EQ(schematicName(5280), "Iron Key");
    EXPECT_EQ(schematicName(5440), "Bullets");
    EXPECT_FALSE(schematicName(9999).has_value());
    EXPECT_EQ(schematicId("Acid Gun"), 4820);
}

TEST(Companions, PatternsAndMenus)
{
    int first = 0;
    for (const auto& c : companions()) {
        EXPECT_EQ(c.pattern.size() % 2, 0u) << c.name;
        if (c.menu == 1) ++first;
    }
    EXPECT_EQ(first, 13);
    EXPECT_EQ(patternBytes("3B07000002"), (Bytes{0x3B, 0x07, 0x00, 0x00, 0x02}));
    EXPECT_EQ(patternBytes(companions()[companionIndex("Sebastion")].pattern).size(), 23u);
    EXPECT_EQ(companionIndex("Loghaire ThunderStone"), -1);
}

TEST(SaveSearch, ScansStayInsideTheImage)
{
    Bytes tiny{0x01, 0x04, 0x00};
    EXPECT_FALSE(findStatsBefore(tiny, 2).has_value());
    EXPECT_FALSE(findSchematicArray(tiny, 2).has_value());
    EXPECT_FALSE(findHealthMarker(tiny, 2).has_value());
    EXPECT_FALSE(findMemberStats(tiny, 0).has_value());
    EXPECT_FALSE(findName(tiny, "").has_value());
    EXPECT_FALSE(findPattern(Bytes{}, patternBytes("3B07000002")).has_value());

    // A header in the first byte is never found looking back (the scans stop at the second byte).
    Bytes atStart{0x01, 0x04, 0x00, 0x00, 0x00, 0x1C, 'N'};
    EXPECT_FALSE(findStatsBefore(atStart, 6).has_value());
    Bytes second{0xAA, 0x01, 0x04, 0x00, 0x00, 0x00, 0x1C, 'N'};
    EXPECT_EQ(findStatsBefore(second, 7), 1u);
    // Finding a header says nothing about the rest of the record, so recordFits is a separate
    // check.
    EXPECT_FALSE(recordFits(second, 1));

    Bytes exact(1 + kRecordSpan, 0);
    EXPECT_TRUE(recordFits(exact, 1));
    EXPECT_FALSE(recordFits(exact, 2));
}

TEST(SaveSearch, SchematicArrayIsTheSecondBlockAndItsCountIsCut)
{
    voredit_test::SaveBuilder b;
    b.filler(3);
    auto m = b.mainCharacter("Ayla", voredit_test::CharRecipe{}, {4000, 4010});
    auto a = findSchematicArray(b.bytes, m.name);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->s, m.s);
    EXPECT_EQ(a->count, 2u);
    EXPECT_EQ(schematicIdAt(b.bytes, *a, 1), 4010);
    EXPECT_EQ(schematicIdAt(b.bytes, *a, 2), -1);

    // The header is at 1, the count 9 at 6, and the ids start at 14, four bytes apart. Element 2
    // has its two id bytes at 22 and 23, inside the 25 bytes; element 3 would start at 26, so the
    // count becomes 3.
    Bytes cut{0xAA, 0x01, 0x04, 0x00, 0x00, 0x00, 9, 0, 0, 0, 0, 0, 0, 0, 0xA0, 0x0F, 0, 0, 0x2A, 0x10,
              0x01, 0x04, 0x00, 0x00, 'N'};
    auto c = findSchematicArray(cut, cut.size() - 1);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->s, 1u);
    EXPECT_EQ(c->count, 3u);  // elements 0..2 end within the image; 9 were claimed
    EXPECT_EQ(schematicIdAt(cut, *c, 0), 4000);
}

TEST(SaveSearch, MemberWindowIsSixtyBytes)
{
    // The gap is the distance from the start position to the header; 60 is the last one found.
    for (std::size_t gap : {std::size_t{0}, std::size_t{60}, std::size_t{61}}) {
        Bytes image(gap, 0xAA);
        image.insert(image.end(), {0x01, 0x04, 0x00, 0x00, 0x00, 0x1C});
        EXPECT_EQ(findMemberStats(image, 0).has_value(), gap <= 60) << gap;
    }
}
