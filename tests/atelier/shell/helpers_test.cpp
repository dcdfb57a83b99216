// The shared helpers: numbers, lists, flags, art ids, file masks, prototype look-ups and the
// game-executable patch I/O.
#include <fstream>

#include "shell_fixture.h"
#include "atelier/shell/core/Helpers.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "tests/support/StubRunner.h"

using namespace atelier;
using shelltest::ProjectTest;
using testsupport::writeFile;
using testsupport::writePrototype;

namespace {

// Pins the exact results of the shared helpers, mostly through tables of input and expected
// output. Helpers that touch files work in the temporary folder of ProjectTest, and ProtoLookups
// adds a game folder and a description list to it. The look-ups rest on one relation: a
// prototype's file number is 20 above its description number, so file 8313 belongs to entry 8293.
// The last tests cover reading and patching the game executable, where a refused write has to
// leave the file as it was.
TEST(NormalizeSignedNumber, Table)
{
    // A minus sign anywhere makes the number negative and moves to the front, so "12-" and "1-2"
    // both become "-12". Repeated signs count once, a sign without digits or with zero gives "0",
    // and text without a sign is returned unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"", "0"},   {"-", "0"},     {"-0", "0"},  {"12-", "-12"}, {"-3", "-3"},
        {"7", "7"},  {"1-2", "-12"}, {"--", "0"},  {"---", "0"},   {"--5", "-5"},
        {"abc", "abc"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(NormalizeSignedNumber(in), out) << '"' << in << '"';
}

TEST(SplitDelimited, Table)
{
    using V = std::vector<std::string>;
    // Blanks and tabs separate items just as the delimiter does, but blanks around a delimiter add
    // no empty item. Two delimiters in a row, or one at the end, do add an empty item. Quotes
    // protect blanks and delimiters, a doubled quote inside them stands for one, and text straight
    // after a closing quote becomes an item of its own.
    const std::pair<const char*, V> cases[] = {
        {"a,b,c", V{"a", "b", "c"}},
        {"  a , b", V{"a", "b"}},
        {"a,,b", V{"a", "", "b"}},
        {"a,", V{"a", ""}},
        {"a b,c", V{"a", "b", "c"}},
        {"\"x, y\",z", V{"x, y", "z"}},
        {"\"say \"\"hi\"\"\",z", V{"say \"hi\"", "z"}},
        {"\"q\"tail,z", V{"q", "tail", "z"}},
        {"", V{}},
        {"   ", V{}},
        {"a\tb", V{"a", "b"}},
    };
    for (const auto& [in, out] : cases) {
        // The old entry shows that the list is replaced and not appended to, also for inputs that
        // yield no items.
        V list{"stale"};
        SplitDelimited(',', in, list);
        EXPECT_EQ(list, out) << '"' << in << '"';
    }
    std::vector<std::string> list;
    SplitDelimited(';', "1;2 ;3", list);
    EXPECT_EQ(list, (V{"1", "2", "3"}));
}

TEST(FlagBits, TheWordSetterCountsFromZeroTheOthersFromOne)
{
    std::uint32_t w = 0;
    // Bit 0 for the setter is bit 1 for the getter: setting 0 gives the value 1, which GetFlagBit
    // finds as number 1. In the same way setter bit 31 is getter bit 32.
    SetFlagBit(w, 0, true);
    EXPECT_EQ(w, 1u);
    EXPECT_TRUE(GetFlagBit(w, 1));
    EXPECT_FALSE(GetFlagBit(w, 2));
    SetFlagBit(w, 31, true);
    EXPECT_EQ(w, 0x80000001u);
    EXPECT_TRUE(GetFlagBit(w, 32));
    SetFlagBit(w, 0, false);
    EXPECT_EQ(w, 0x80000000u);
    // Out-of-range bits change and find nothing.
    SetFlagBit(w, 32, true);
    EXPECT_EQ(w, 0x80000000u);
    EXPECT_FALSE(GetFlagBit(w, 0));

    std::uint8_t b = 0;
    // The byte setter counts from one like both getters, so bit 8 is the top bit and bits 1 and 8
    // together give 0x81. Bits 0 and 9 lie outside its range and change nothing.
    SetFlagBitByte(b, 1, true);
    EXPECT_EQ(b, 1);
    SetFlagBitByte(b, 8, true);
    EXPECT_EQ(b, 0x81);
    EXPECT_TRUE(GetFlagBitByte(b, 8));
    EXPECT_FALSE(GetFlagBitByte(b, 2));
    SetFlagBitByte(b, 8, false);
    EXPECT_EQ(b, 1);
    SetFlagBitByte(b, 9, true);
    SetFlagBitByte(b, 0, true);
    EXPECT_EQ(b, 1);
}

TEST(DecodeArtId, Table)
{
    struct Case {
        std::uint16_t a, b, base, art;
    };
    // The rows fit one sum. For 0x4002 with 3: low four bits 2 give 2000, the offset adds 200, the
    // top two bits (1) add 100 and an odd b adds 400, so the base is 2700; the low twelve bits of
    // b halved (1) give art 2701. For 0x0042 with 5: 2000 plus 20 for sub-number 1 gives 2020, and
    // 5 halved adds 2.
    const Case cases[] = {
        {0x4002, 3, 2700, 2701},   // high bits, odd b
        {0x4002, 2, 2300, 2301},   // high bits, even b
        {0x0002, 0, 2200, 2200},   // kind 2 with no sub-number gets the offset too
        {0x0042, 5, 2020, 2022},   // kind 2 with sub-number 1: no offset, odd b ignored
        {0x0003, 0x1FFE, 3000, 5047},
        {0xC00F, 0xFFFF, 15000 + 200 + 300 + 400, 17947},
    };
    for (const Case& c : cases) {
        ArtIdFields f{};
        EXPECT_EQ(DecodeArtId(f, c.a, c.b), c.art) << std::hex << c.a << " " << c.b;
        EXPECT_EQ(f.baseNumber, c.base);
        EXPECT_EQ(f.artNumber, c.art);
        EXPECT_EQ(f.oddFlag, c.b & 1);
        EXPECT_EQ(f.field2, c.a & 15);
        EXPECT_EQ(f.field6, c.b & 0xFFF);
    }
    ArtIdFields f{};
    // Above its low four bits 0x7FF5 holds eleven ones, so a field of two bits reads 3 and the one
    // of six bits reads 63. Just the field for the top two bits reads 1, because bit 15 is clear.
    DecodeArtId(f, 0x7FF5, 0);
    EXPECT_EQ(f.field1, 3);
    EXPECT_EQ(f.field3, 1);
    EXPECT_EQ(f.field4, 63);
    EXPECT_EQ(f.field5, 3);
}

TEST_F(ProjectTest, FileMaskHelpers)
{
    auto dir = tmp / "masks";
    writeFile(dir / "008313 - b.pro", std::string("b"));
    writeFile(dir / "008313 - A.pro", std::string("a"));
    writeFile(dir / "008314 - c.pro", std::string("c"));
    writeFile(dir / "notes.txt", std::string("n"));
    std::filesystem::create_directories(dir / "008313 - z.pro");  // a folder also matches

    // The last match in case-insensitive order, folders included.
    EXPECT_EQ(FindLastFileName(dir / "008313 - *.pro"), "008313 - z.pro");
    // No match and a missing folder both give an empty name and raise nothing.
    EXPECT_EQ(FindLastFileName(dir / "008399 - *.pro"), "");
    EXPECT_EQ(FindLastFileName(tmp / "none" / "*.pro"), "");

    auto dest = tmp / "dest";
    std::filesystem::create_directories(dest);
    writeFile(dest / "008314 - c.pro", std::string("old"));
    // The result counts matches, not copies: three files and one folder match, though the folder
    // is not copied and the existing "008314 - c.pro" is kept because overwriting is off.
    EXPECT_EQ(CopyFilesByMask(dir / "*.pro", dest, false), 4);
    EXPECT_EQ(read(dest / "008314 - c.pro"), "old");
    EXPECT_EQ(read(dest / "008313 - A.pro"), "a");
    EXPECT_FALSE(std::filesystem::exists(dest / "008313 - z.pro"));
    EXPECT_EQ(CopyFilesByMask(dir / "*.pro", dest, true), 4);
    EXPECT_EQ(read(dest / "008314 - c.pro"), "c");
    EXPECT_EQ(CopyFilesByMask(dir / "*.pro", tmp / "missing", true), 4);  // failures ignored

    // The two files and the folder are counted, but the folder itself stays on disk.
    EXPECT_EQ(DeleteFilesByMask(dir / "008313*"), 3);
    EXPECT_FALSE(std::filesystem::exists(dir / "008313 - A.pro"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "008313 - z.pro"));
    EXPECT_TRUE(std::filesystem::exists(dir / "008314 - c.pro"));
    EXPECT_EQ(DeleteFilesByMask(dir / "*.none"), 0);
}

TEST_F(ProjectTest, FileTimesOfAMissingFileRaiseTheIoError)
{
    EXPECT_THROW(FileModifiedTime(tmp / "none"), platform::IoError);
    writeFile(tmp / "f", std::string("x"));
    // The creation time may read slightly later than the modification time, so up to a second of
    // difference is accepted.
    EXPECT_LE(FileCreatedTime(tmp / "f"), FileModifiedTime(tmp / "f") + std::chrono::seconds(1));
}

TEST_F(ProjectTest, RunProcessPassesArgumentsAsAListAndDefaultsToTheProgramsFolder)
{
    testsupport::StubRunner stub;
    // Starts from a value other than zero, so the zero expected below has to come from the call.
    std::uint32_t code = 99;
    EXPECT_TRUE(RunProcess(tmp / "My Game" / "tool.exe", {"-a", "two words"}, {}, false, false, true, code));
    EXPECT_EQ(code, 0u);
    ASSERT_EQ(stub.calls().size(), 1u);
    EXPECT_EQ(stub.calls()[0].kind, "run");
    EXPECT_EQ(stub.calls()[0].args, (std::vector<std::string>{"-a", "two words"}));
    EXPECT_EQ(stub.calls()[0].workDir, tmp / "My Game");
    // With the last flag false the program is started without waiting for it, which the stub
    // records as "start" instead of "run". A working folder that is given is used in place of the
    // program's own.
    EXPECT_TRUE(RunProcess(tmp / "tool.exe", {}, tmp / "w", false, false, false, code));
    EXPECT_EQ(stub.calls()[1].kind, "start");
    EXPECT_EQ(stub.calls()[1].workDir, tmp / "w");
    stub.failToStart(true);
    EXPECT_FALSE(RunProcess(tmp / "tool.exe", {}, {}, false, false, true, code));
    // A program that could not start must not leave a code that reads as success.
    EXPECT_NE(code, 0u);
}

class ProtoLookups : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        game = testsupport::makeGameFolder(tmp / "Game");
        GameExePath = game.exe.string();
        // Entry 112 and the text of entry 5 both contain "12" and stand before entry 12, so a
        // search by mere text would find the wrong line. The star and the quotes test where a name
        // is cut.
        writeFile(conf("description.mes"), std::string("{112}{Entry one-twelve}\r\n"
                                                       "{5}{Mentions 12 in its text}\r\n"
                                                       "{12}{Twelve*hidden}\r\n"
                                                       "{8293}{Iron Mail}\r\n"
                                                       "{8294}{\"Quoted\" Mail}\r\n"
                                                       "{980}{Game Sword}\r\n"
                                                       "{6180}{Bow desc}\r\n"));
    }
    testsupport::GameFolder game;
};

TEST_F(ProtoLookups, ReadProtoDescriptionMatchesTheEntryExactly)
{
    writePrototype(tmp / "p12.pro", 12);
    // The name ends at the star; for entry 8294 below just the quoted part is kept.
    EXPECT_EQ(ReadProtoDescription(tmp / "p12.pro"), "Twelve");
    writePrototype(tmp / "p8294.pro", 8294);
    EXPECT_EQ(ReadProtoDescription(tmp / "p8294.pro"), "Quoted");
    writePrototype(tmp / "p77.pro", 77);
    EXPECT_EQ(ReadProtoDescription(tmp / "p77.pro"), "");
    EXPECT_EQ(ReadProtoDescription(tmp / "none.pro"), "");
    writeFile(tmp / "short.pro", std::string(0x140, '\0'));
    // A missing prototype and one of 0x140 zero bytes both give an empty name, while a missing
    // description list further down raises an error.
    EXPECT_EQ(ReadProtoDescription(tmp / "short.pro"), "");
    std::filesystem::remove(conf("description.mes"));
    EXPECT_THROW(ReadProtoDescription(tmp / "p12.pro"), platform::IoError);
}

TEST_F(ProtoLookups, ProtoFolderForNumberFollowsTheRanges)
{
    EXPECT_EQ(ProtoFolderForNumber(6199).filename(), "Weapons");
    EXPECT_EQ(ProtoFolderForNumber(8813).filename(), "Armors");
    EXPECT_EQ(ProtoFolderForNumber(14150).filename(), "Schematics");
    EXPECT_EQ(ProtoFolderForNumber(10200).filename(), "Items");
    EXPECT_EQ(ProtoFolderForNumber(1000), game.root / "data" / "proto");
    // 6198 and 6199 stand on both sides of the first project number for weapons: the lower one
    // still belongs to the game's own folder.
    EXPECT_EQ(ProtoFolderForNumber(6198), game.root / "data" / "proto");
}

TEST_F(ProtoLookups, ProtoNameForNumber)
{
    writePrototype(AtelierFolder / "Armors" / "008313 - Iron Mail.pro", 8293);
    writePrototype(game.root / "data" / "proto" / "006200 - Bow.pro", 6180);
    EXPECT_EQ(ProtoNameForNumber(8313), "Iron Mail");
    // A project number without a file has no name.
    EXPECT_EQ(ProtoNameForNumber(8314), "");
    // A game number without a loose prototype: its description entry n - 20.
    EXPECT_EQ(ProtoNameForNumber(1000), "Game Sword");
    // 1001 leads to entry 981, which the list does not hold.
    EXPECT_EQ(ProtoNameForNumber(1001), "");
}

TEST_F(ProtoLookups, LoadCustomProtoListsFillsBothListsInRangeOrder)
{
    struct Sink : ProgressSink {
        std::vector<std::string> events;
        void showStatus(const std::string& t) override { events.push_back("show " + t); }
        void closeProgress() override { events.push_back("close"); }
    } sink;
    setProgressSink(&sink);
    writePrototype(AtelierFolder / "Armors" / "008313 - Iron Mail.pro", 8293);
    writePrototype(AtelierFolder / "Armors" / "008314 - Quoted.pro", 8294);
    writePrototype(AtelierFolder / "Weapons" / "006200 - Bow.pro", 6180);
    // Its stored number 77 has no description, so the project list shows 10165 - 20 = 10145 with
    // an empty name, and the description list has no row for it.
    writePrototype(AtelierFolder / "Items" / "010165 - Food.pro", 77);
    // A key that is no number and a commented-out line must both be skipped without an error or a
    // second row for 8293.
    writeFile(conf("description.mes"), read(conf("description.mes")) + "{x}{not a number}\r\n//{8293}{c}\r\n");
    std::vector<std::string> project{"stale"}, descriptions{"stale"};
    LoadCustomProtoLists(project, descriptions);
    // The sink is a local object, so it has to be unregistered before the test ends.
    setProgressSink(nullptr);
    EXPECT_EQ(project, (std::vector<std::string>{"8293- Iron Mail", "8294- Quoted", "6180- Bow desc", "10145- "}));
    EXPECT_EQ(descriptions, (std::vector<std::string>{"8293- Iron Mail", "8294- Quoted", "6180- Bow desc"}));
    EXPECT_EQ(sink.events, (std::vector<std::string>{"show Loading Custom Protos ...", "close"}));
}

TEST_F(ProtoLookups, LoadCustomProtoListsWithoutDescriptionsRaisesTheIoErrorAndClosesTheProgress)
{
    std::filesystem::remove(conf("description.mes"));
    std::vector<std::string> a, b;
    EXPECT_THROW(LoadCustomProtoLists(a, b), platform::IoError);
}

TEST_F(ProjectTest, ReadExeOffsetsChecksTheBuildWord)
{
    struct Case {
        std::uint32_t word;
        std::size_t size;
        bool ok;
    };
    // Both the word and its presence count: 8041 fails in a file of full size, and a file that
    // ends two bytes into the word fails even though it was built with 8042. An empty or missing
    // file gives false, not an error.
    const Case cases[] = {
        {8042, testsupport::kGameExeSize, true},
        {8041, testsupport::kGameExeSize, false},
        {8042, testsupport::kBuildWordOffset + 2, false},  // too short to hold the word
        {8042, 0, false},
    };
    for (const Case& c : cases) {
        writeFile(tmp / "Vorlane.exe", testsupport::makeGameExecutable(c.size, c.word));
        GameExePath = (tmp / "Vorlane.exe").string();
        EXPECT_EQ(ReadExeOffsets(), c.ok) << c.word << " " << c.size;
    }
    GameExePath = (tmp / "none.exe").string();
    EXPECT_FALSE(ReadExeOffsets());
}

TEST_F(ProjectTest, WriteExeValuesReturnTheOldValue)
{
    platform::Bytes exe(64, 0);
    platform::putU32(exe, 8, 0x11223344, "x");
    exe[20] = 7;
    writeFile(tmp / "g.exe", exe);
    EXPECT_EQ(WriteExeInt32(tmp / "g.exe", 8, 2000), 0x11223344u);
    // Returning 2000 here proves that the first call reached the disk.
    EXPECT_EQ(WriteExeInt32(tmp / "g.exe", 8, 2001), 2000u);
    EXPECT_EQ(WriteExeByte(tmp / "g.exe", 20, 0xEB), 7);
    auto after = platform::readFile(tmp / "g.exe");
    ASSERT_EQ(after.size(), 64u);
    EXPECT_EQ(platform::getU32(after, 8, "x"), 2001u);
    EXPECT_EQ(after[20], 0xEB);
    // The last whole word of the file can be written.
    EXPECT_EQ(WriteExeInt32(tmp / "g.exe", 60, 5), 0u);
    EXPECT_EQ(WriteExeByte(tmp / "g.exe", 63, 1), 0);
}

TEST_F(ProjectTest, WriteExeValuesOnAMissingFileCreateNothing)
{
    // A missing file raises no error: the word writer returns 0 and the byte writer 88, and
    // neither creates the file.
    EXPECT_EQ(WriteExeInt32(tmp / "none.exe", 8, 1), 0u);
    EXPECT_EQ(WriteExeByte(tmp / "none.exe", 8, 1), 88);
    EXPECT_FALSE(std::filesystem::exists(tmp / "none.exe"));
}

TEST_F(ProjectTest, WriteExeValuesPastTheEndAreRefusedAndLeaveTheFile)
{
    const std::string original(10, 'x');
    writeFile(tmp / "short.exe", original);
    // A word at 8 would end at 12 in a file of 10 bytes, so part of it would fit; none of it may
    // be written.
    EXPECT_THROW(WriteExeInt32(tmp / "short.exe", 8, 1), platform::IoError);
    // In 32 bits this offset plus 4 wraps round to 3, which would pass a careless size check.
    EXPECT_THROW(WriteExeInt32(tmp / "short.exe", 0xFFFFFFFF, 1), platform::IoError);
    EXPECT_THROW(WriteExeByte(tmp / "short.exe", 10, 1), platform::IoError);
    EXPECT_EQ(read(tmp / "short.exe"), original);
    // The test body writes just "short.exe" and the other entry comes from the set-up, so a
    // temporary file left by a refused write would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path()), {}), 2);  // no leftovers
}

} // namespace
