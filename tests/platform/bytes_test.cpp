// The checked byte reader and writer: little-endian values at the right offsets, fixed text
// fields, and every read or patch outside the data refused with the field's name, whatever the
// size asked for, before anything is allocated or moved.
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "platform/Bytes.h"

using namespace platform;

// The tests run a ByteReader, a ByteWriter and the free get and put functions over small buffers
// written out by hand. The reader carries a position that a successful read moves on, so reads in
// one test depend on the order of those before them; the get and put functions take an offset
// instead. A refused access must surface as FormatError, and the position or the buffer is then
// compared with what it was before.
TEST(Bytes, ReaderChecksBoundsAndNamesTheField)
{
    Bytes b{1, 0, 0, 0, 2};
    ByteReader r(b);
    EXPECT_EQ(r.u32("count"), 1u);
    try {
        // The first read took four of the five bytes, so a four-byte read finds only one left and
        // must throw.
        r.u32("size");
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("size"), std::string::npos);
    }
    // A four-byte value at offset 2 would end at 6, one past the five bytes.
    EXPECT_THROW(putU32(b, 2, 7, "word"), FormatError);
}

TEST(Bytes, ValuesAreLittleEndianInBothDirections)
{
    // Bytes as the game's files hold them, written out by hand.
    const Bytes file{0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    ByteReader r(file);
    // The reads take 2 + 4 + 4 + 2 + 1 = 13 bytes, the whole buffer, which is why remaining() ends
    // at 0.
    EXPECT_EQ(r.u16("word"), 0x1234u);
    EXPECT_EQ(r.u32("dword"), 0x12345678u);
    EXPECT_EQ(r.i32("signed"), -2);
    EXPECT_EQ(r.i16("short"), -1);
    EXPECT_EQ(r.u8("byte"), 0x7Fu);
    EXPECT_EQ(r.remaining(), 0u);

    ByteWriter w;
    w.u16(0x1234);
    w.u32(0x12345678);
    w.i32(-2);
    w.u16(0xFFFF);
    w.u8(0x7F);
    EXPECT_EQ(w.data(), file);

    EXPECT_EQ(getU16(file, 0, "word"), 0x1234u);
    EXPECT_EQ(getU32(file, 2, "dword"), 0x12345678u);
    EXPECT_EQ(getU8(file, 12, "byte"), 0x7Fu);
    Bytes patched = file;
    putU32(patched, 2, 0xA1B2C3D4, "dword");
    putU16(patched, 0, 0xBEEF, "word");
    putU8(patched, 12, 0x01, "byte");
    EXPECT_EQ(patched, (Bytes{0xEF, 0xBE, 0xD4, 0xC3, 0xB2, 0xA1, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}));
}

TEST(Bytes, FixedTextFieldsStopAtTheFirstNulAndArePaddedOrCut)
{
    // The length is given because the text has a NUL inside, where a plain C string would end: two
    // fields of 8 and a rest of 2 make 18.
    ByteReader r(std::string_view("Plate\0xx" "Bronze!!" "ab", 18));
    // The "xx" behind the NUL is dropped from the text, but the position still moves by the whole
    // field, so the next read starts at 8.
    EXPECT_EQ(r.fixedString(8, "name"), "Plate");
    EXPECT_EQ(r.fixedString(8, "full"), "Bronze!!");
    EXPECT_EQ(r.pos(), 16u);
    EXPECT_THROW(r.fixedString(3, "short"), FormatError);
    EXPECT_EQ(r.pos(), 16u);

    ByteWriter w;
    w.fixedString("Plate", 8);
    // Text cut to the field's size gets no closing NUL: all six bytes are "Bronze".
    w.fixedString("Bronze Plate", 6);
    EXPECT_EQ(std::string(w.data().begin(), w.data().end()), std::string("Plate\0\0\0" "Bronze", 14));
}

TEST(Bytes, EveryOutOfRangeAccessIsRefusedAndMovesNothing)
{
    // Sums with this value wrap round: huge - 1 + 4 gives 2, which a check of offset plus size
    // against the length would let through.
    constexpr std::size_t huge = std::numeric_limits<std::size_t>::max();
    const Bytes b{1, 2, 3, 4, 5, 6};
    struct Case {
        const char* what;
        std::size_t at;
        void (*access)(ByteReader&);
    } cases[] = {
        {"u8 at the end", 6, [](ByteReader& r) { r.u8("x"); }},
        {"u16 across the end", 5, [](ByteReader& r) { r.u16("x"); }},
        {"u32 across the end", 3, [](ByteReader& r) { r.u32("x"); }},
        {"seek past the end", 1, [](ByteReader& r) { r.seek(7); }},
        {"skip past the end", 1, [](ByteReader& r) { r.skip(6); }},
        {"skip by a huge count", 1, [](ByteReader& r) { r.skip(huge); }},
        {"bytes of a huge count", 1, [](ByteReader& r) { r.bytes(huge, "x"); }},
        {"fixed text of a huge size", 1, [](ByteReader& r) { r.fixedString(huge, "x"); }},
        {"u32 at a huge offset", 1, [](ByteReader& r) { r.u32At(huge - 1, "x"); }},
        {"u16 at a huge offset", 1, [](ByteReader& r) { r.u16At(huge, "x"); }},
        {"u8 at the size", 1, [](ByteReader& r) { r.u8At(6, "x"); }},
    };
    for (const Case& c : cases) {
        ByteReader r(b);
        // This seek stands outside the expected throw, so a position equal to the size, 6 in the
        // first case, has to be accepted.
        r.seek(c.at);
        EXPECT_THROW(c.access(r), FormatError) << c.what;
        EXPECT_EQ(r.pos(), c.at) << c.what;
    }

    Bytes patched = b;
    EXPECT_THROW(putU32(patched, 3, 0, "x"), FormatError);
    EXPECT_THROW(putU16(patched, 5, 0, "x"), FormatError);
    EXPECT_THROW(putU8(patched, 6, 0, "x"), FormatError);
    EXPECT_THROW(putU32(patched, huge - 1, 0, "x"), FormatError);
    EXPECT_THROW(getU32(patched, huge, "x"), FormatError);
    EXPECT_EQ(patched, b) << "a refused patch leaves the buffer as it was";
}
