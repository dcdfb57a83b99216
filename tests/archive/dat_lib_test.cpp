// The archive format and library: check words, the exact bytes of what is written, round trips,
// lookup rules, crafted archives, extraction safety, failed writes and the rebuild.
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include "archive/core/DatLib.h"
#include "archive/core/DatPack.h"
#include "archive/core/DatSources.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "tests/archive/dat_fixtures.h"
#include "tests/support/DatReader.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/builders/GameBuilder.h"

using namespace vordat;
using platform::Bytes;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

Bytes bytesOf(std::string_view s)
{
    return Bytes(s.begin(), s.end());
}

std::vector<fs::path> filesBelow(const fs::path& dir)
{
    std::vector<fs::path> out;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), dir));
    std::sort(out.begin(), out.end());
    return out;
}

// Runs `write` under a file-size limit of `limit` bytes, which stands in for a full disk, and
// says whether it failed with IoError.
bool failsOnAFullDisk(rlim_t limit, const std::function<void()>& write)
{
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit lim = old;
    lim.rlim_cur = limit;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (setrlimit(RLIMIT_FSIZE, &lim) != 0) {
        std::signal(SIGXFSZ, oldHandler);
        ADD_FAILURE() << "cannot set a file-size limit";
        return false;
    }
    bool threw = false;
    try {
        write();
    } catch (const platform::IoError&) {
        threw = true;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    return threw;
}

} // namespace

TEST(DatCheckWords, PathChecksumAndNameCheckWord)
{
    EXPECT_EQ(DatPathChecksum("abc"), 0xAD13F0CAu);
    struct {
        const char* name;
        const char* base;
    } cases[] = {
        {"abc", "abc"},
        {"art\\item\\sword.art", "sword"},
        {"data\\noext", "noext"},
        {"a.b.c", "a.b"},
        {"x\\.hidden", ""},
        {"C:readme.txt", "readme"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DatBaseName(c.name), c.base) << c.name;
        std::string base = c.base;
        EXPECT_EQ(DatNameCheckWord(c.name),
                  adler32(4, reinterpret_cast<const Bytef*>(base.data()), static_cast<uInt>(base.size())))
            << c.name;
    }
    EXPECT_EQ(DatNameCheckWord("abc"), 0x0256012Au);
    EXPECT_EQ(DatNameCheckWord(".hidden"), 4u);
    // Only a backslash (or a drive colon) separates folders for the check word: a "/" is a letter.
    EXPECT_EQ(DatBaseName("a/../../evil7.txt"), "a/../../evil7");
    EXPECT_EQ(DatNameCheckWord("a/../../evil7.txt"), 0x16A90391u);
    EXPECT_EQ(DatNameCheckWord("x\\a/b.mes"), DatNameCheckWord("a/b"));
}

TEST(DatWrite, EmptyArchiveIsThirtySixBytes)
{
    TempDir tmp;
    std::string path = (tmp / "empty.dat").string();
    datfileheader dat;
    NewDatFile(dat, path);
    DatWriteResult r = WriteDatDirectory(dat);
    EXPECT_EQ(r.fileSize, 36u);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(DatHeaderWrittenText(r), "Dat Header written.\r\nTotal size: 36 bytes\r\nTotal number of files: 0");

    platform::ByteWriter want;
    for (std::uint32_t w : {4u, 0u, 0u, DatPathChecksum(path), 0u, 0u, kDatMagic, 0u, 32u}) want.u32(w);
    EXPECT_EQ(platform::readFile(path), want.data());

    datfileheader back;
    OpenDatDirectory(back, path);
    EXPECT_EQ(back.count(), 0);
}

TEST(DatWrite, MemberAndFolderEntryLayout)
{
    TempDir tmp;
    testsupport::writeFile(tmp / "src/art/item/sword.art", std::string("sword bytes sword bytes"));
    std::string path = (tmp / "a.dat").string();
    datfileheader dat;
    NewDatFile(dat, path);
    AddDatFile(dat, DatAddItemFor("art\\item\\sword.art", tmp / "src"));
    WriteDatDirectory(dat);

    Bytes file = platform::readFile(path);
    Bytes stream = DeflateBytes(reinterpret_cast<const std::uint8_t*>("sword bytes sword bytes"), 23);
    ASSERT_EQ(dat.count(), 2);
    std::size_t dirAt = stream.size();
    platform::ByteReader r(file);
    r.seek(dirAt);
    EXPECT_EQ(r.u32("start"), dirAt + 4);
    EXPECT_EQ(r.u32("count"), 2u);
    // Folder entry first: the add makes it before the member.
    EXPECT_EQ(r.u32("len"), 9u);
    EXPECT_EQ(r.bytes(9, "name"), std::string("art\\item", 9));
    for (std::uint32_t w : {0u, 0x400u, 0u, 0u, 0u}) EXPECT_EQ(r.u32("folder word"), w);
    EXPECT_EQ(r.u32("len"), 19u);
    EXPECT_EQ(r.bytes(19, "name"), std::string("art\\item\\sword.art", 19));
    EXPECT_EQ(r.u32("check"), DatNameCheckWord("sword"));
    EXPECT_EQ(r.u32("flags"), 2u);
    EXPECT_EQ(r.u32("unpacked"), 23u);
    EXPECT_EQ(r.u32("packed"), stream.size());
    EXPECT_EQ(r.u32("offset"), 0u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + stream.size()), stream);
    // Trailer: names total 28, directory size 4 + (24+9) + (24+19) + 28.
    r.seek(file.size() - 8);
    EXPECT_EQ(r.u32("names"), 28u);
    EXPECT_EQ(r.u32("dirsize"), 4u + 33u + 43u + 28u);
}

TEST(DatRoundTrip, SizesAroundTheBlockSizeComeBackIdentical)
{
    TempDir tmp;
    std::vector<std::size_t> sizes = {0, 1, 8192, 8192 * 3, 8192 * 2 + 5, 8192 * 5 + 8191, (9u << 20) + 7};
    std::vector<DatAddItem> items;
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        std::string name = "data\\f" + std::to_string(k) + ".bin";
        testsupport::writeFile(tmp / "src/data" / ("f" + std::to_string(k) + ".bin"),
                               dattest::patternBytes(sizes[k], static_cast<unsigned>(k)));
        items.push_back(DatAddItemFor(name, tmp / "src"));
    }
    std::string path = (tmp / "round.dat").string();
    datfileheader dat;
    NewDatFile(dat, path);
    AddDatFiles(dat, items);
    WriteDatDirectory(dat);

    datfileheader back;
    OpenDatDirectory(back, path);
    ASSERT_EQ(back.count(), static_cast<int>(sizes.size()) + 1);
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        int i = FindDatEntry(back, "DATA\\F" + std::to_string(k) + ".BIN");
        ASSERT_GE(i, 0);
        Bytes want = dattest::patternBytes(sizes[k], static_cast<unsigned>(k));
        EXPECT_EQ(ExtractDatMember(back, static_cast<std::size_t>(i)), want) << sizes[k];
        ExtractDatFileWithPath(back, static_cast<std::size_t>(i), tmp / "out");
        EXPECT_EQ(platform::readFile(tmp / "out/data" / ("f" + std::to_string(k) + ".bin")), want);
    }
    // Nothing but the extracted files is left behind (no temporary files).
    EXPECT_EQ(filesBelow(tmp / "out").size(), sizes.size());
    DeleteExtractedFiles(back, tmp / "out");
    EXPECT_TRUE(filesBelow(tmp / "out").empty());
    EXPECT_FALSE(fs::exists(tmp / "out/data"));
    EXPECT_EQ(filesBelow(tmp.path()).size(), sizes.size() + 1);  // sources and the archive
}

TEST(DatAdd, ManyFilesAtOnceGiveTheSameBytesAsOneByOne)
{
    TempDir tmp;
    std::vector<DatAddItem> items;
    for (int k = 0; k < 40; ++k) {
        std::string rel = "m" + std::to_string(k % 3) + "\\x" + std::to_string(k) + ".mes";
        testsupport::writeFile(tmp / "src" / ("m" + std::to_string(k % 3)) / ("x" + std::to_string(k) + ".mes"),
                               dattest::patternBytes(1000 + 977 * k, k));
        items.push_back(DatAddItemFor(rel, tmp / "src"));
    }
    items.push_back(DatAddItemFor("missing\\gone.mes", tmp / "src"));
    // Same path for both builds: the trailer's checksum covers it.
    std::string path = (tmp / "p.dat").string();
    std::vector<std::string> errors;
    DatCallbacks cb;
    cb.onError = [&](const std::string& t) { errors.push_back(t); };

    datfileheader one;
    NewDatFile(one, path);
    for (const auto& it : items) AddDatFile(one, it, cb);
    WriteDatDirectory(one);
    Bytes sequential = platform::readFile(path);

    datfileheader many;
    NewDatFile(many, path);
    AddDatFiles(many, items, cb);
    WriteDatDirectory(many);
    EXPECT_EQ(platform::readFile(path), sequential);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("Error adding file: missing\\gone.mes\r\nCurrent directory: ", 0), 0u);
    // The missing file made no member, but its folder entry stays, as the add made it first.
    EXPECT_EQ(many.count(), 3 + 40 + 1);
}

// A member larger than one piece is compressed in pieces on several threads and the pieces joined
// into its one zlib stream: it inflates (zlib's own one-call inflate, in the tests' reader) to its
// bytes, its blob is the stream DeflateMember makes of them, and a member of one piece or less is
// one plain stream. Sizes around the piece size, a highly compressible member and noise.
TEST(DatAdd, LargeMembersArePackedInPiecesAsOneZlibStream)
{
    TempDir tmp;
    const std::size_t piece = kDatPieceSize;
    struct Case {
        std::size_t size;
        int kind;  // 0 half-compressible, 1 one repeated line, 2 noise
    };
    const Case cases[] = {{piece - 1, 0}, {piece, 0}, {piece + 1, 0}, {3 * piece + 12345, 0},
                          {5 * piece, 1}, {2 * piece + 7, 2}, {piece + kDatPieceDictionary, 1}};
    std::vector<DatAddItem> items;
    std::vector<Bytes> datas;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        Bytes data;
        if (cases[k].kind == 0) data = dattest::patternBytes(cases[k].size, static_cast<unsigned>(k));
        if (cases[k].kind == 1) {
            const std::string line = "{100}{The ferry leaves at dawn.}\r\n";
            for (std::size_t i = 0; i < cases[k].size; ++i) data.push_back(static_cast<std::uint8_t>(line[i % line.size()]));
        }
        if (cases[k].kind == 2) {
            std::uint64_t x = 88172645463325252ull;
            for (std::size_t i = 0; i < cases[k].size; ++i) {
                x ^= x << 13, x ^= x >> 7, x ^= x << 17;
                data.push_back(static_cast<std::uint8_t>(x));
            }
        }
        const std::string name = "big\\m" + std::to_string(k) + ".mes";
        testsupport::writeFile(tmp / "src/big" / ("m" + std::to_string(k) + ".mes"), data);
        items.push_back(DatAddItemFor(name, tmp / "src"));
        datas.push_back(std::move(data));
    }
    const std::string path = (tmp / "big.dat").string();
    datfileheader dat;
    NewDatFile(dat, path);
    AddDatFiles(dat, items);
    WriteDatDirectory(dat);

    const dattest::ReadArchive back = dattest::readArchive(path);
    dattest::expectWellFormed(back);
    ASSERT_EQ(back.entries.size(), std::size(cases) + 1);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].size);
        const dattest::ReadEntry& e = back.entries[k + 1];
        EXPECT_EQ(e.unpacked, cases[k].size);
        EXPECT_EQ(back.member(e.name), std::string(datas[k].begin(), datas[k].end()));
        const Bytes stream = DeflateMember(datas[k].data(), datas[k].size());
        EXPECT_EQ(back.blob(e), stream);
        EXPECT_EQ(stream == DeflateBytes(datas[k].data(), datas[k].size()), cases[k].size <= piece);
    }
    // Joining pieces costs little: the repeated line packs as small as in one stream, give or take
    // the block header and the few bytes each joint takes.
    const Bytes& line = datas[4];
    EXPECT_LE(back.entries[5].packed, DeflateBytes(line.data(), line.size()).size() + 256 * DatPieceCount(line.size()));
}

TEST(DatAdd, StoredNamesDropDriveAndLeadingSeparator)
{
    EXPECT_EQ(DatStoredName("C:\\mod\\data\\x.mes"), "mod\\data\\x.mes");
    EXPECT_EQ(DatStoredName("data/x.mes"), "data\\x.mes");
    EXPECT_EQ(DatStoredName("/home/mod/x.mes"), "home\\mod\\x.mes");
    EXPECT_EQ(DatStoredName("x.mes"), "x.mes");
}

TEST(DatRead, StoredMemberExtractsExactlyAndLookupRules)
{
    TempDir tmp;
    Bytes data = bytesOf("stored member bytes");
    Bytes z1 = DeflateBytes(reinterpret_cast<const std::uint8_t*>("first"), 5);
    Bytes z2 = DeflateBytes(reinterpret_cast<const std::uint8_t*>("second!"), 7);
    Bytes area = data;
    area.insert(area.end(), z1.begin(), z1.end());
    area.insert(area.end(), z2.begin(), z2.end());
    auto n = [](std::size_t v) { return static_cast<std::uint32_t>(v); };
    fs::path path = tmp / "hand.dat";
    testsupport::writeFile(path, dattest::archiveImage(area, {
        {"art\\item", kDatFlagFolder, 0, 0, 0},
        {"art\\item\\x.art", kDatFlagStored, n(data.size()), 0, 0},
        {"dup\\same.mes", kDatFlagCompressed, 5, n(z1.size()), n(data.size())},
        {"DUP\\SAME.MES", kDatFlagCompressed, 7, n(z2.size()), n(data.size() + z1.size())},
    }));
    datfileheader dat;
    OpenDatDirectory(dat, path.string());
    EXPECT_EQ(dat.guid3, 0x1234u);
    EXPECT_EQ(FindDatEntry(dat, "ART\\Item\\X.ART"), 1);
    EXPECT_EQ(FindDatEntry(dat, "art/item/x.art"), 1);
    EXPECT_EQ(FindDatEntry(dat, "dup\\same.mes"), 2);  // the first of two
    EXPECT_EQ(FindDatEntry(dat, "nothing"), -1);
    EXPECT_TRUE(FindDatDirEntry(dat, "art\\item"));
    EXPECT_FALSE(FindDatDirEntry(dat, "ART\\Item"));

    EXPECT_EQ(ExtractDatMember(dat, 1), data);
    // Two members of one name each keep their own data when picked by index.
    EXPECT_EQ(ExtractDatMember(dat, 2), bytesOf("first"));
    EXPECT_EQ(ExtractDatMember(dat, 3), bytesOf("second!"));
    // Without paths the later extraction of the same bare name overwrites the earlier.
    fs::create_directories(tmp / "flat");
    ExtractDatFile(dat, 2, tmp / "flat");
    ExtractDatFile(dat, 3, tmp / "flat");
    EXPECT_EQ(filesBelow(tmp / "flat").size(), 1u);
    EXPECT_EQ(platform::readFile(tmp / "flat/same.mes"), bytesOf("second!"));
    ExtractDatFile(dat, 1, tmp / "flat");
    EXPECT_EQ(platform::readFile(tmp / "flat/x.art"), data);
    EXPECT_THROW(ExtractDatMember(dat, 0), platform::FormatError);  // a folder has no data
}

TEST(DatRead, OnlyTheLastDirectoryCounts)
{
    TempDir tmp;
    testsupport::writeFile(tmp / "src/a.mes", std::string("aaa"));
    testsupport::writeFile(tmp / "src/b.mes", std::string("bbb"));
    std::string path = (tmp / "twice.dat").string();
    datfileheader dat;
    NewDatFile(dat, path);
    AddDatFile(dat, DatAddItemFor("a.mes", tmp / "src"));
    WriteDatDirectory(dat);
    AddDatFile(dat, DatAddItemFor("b.mes", tmp / "src"));
    WriteDatDirectory(dat);
    WriteDatDirectory(dat);  // a third copy behind the second

    datfileheader back;
    OpenDatDirectory(back, path);
    ASSERT_EQ(back.count(), 2);
    EXPECT_EQ(ExtractDatMember(back, 1), bytesOf("bbb"));
    // The identity word read is repeated by the next write.
    back.guid3 = 77;
    WriteDatDirectory(back);
    datfileheader again;
    OpenDatDirectory(again, path);
    EXPECT_EQ(again.guid2, 77u);
    EXPECT_EQ(again.guid3, 77u);
}

TEST(DatRead, EmbeddedNulKeepsNameLengthConsistent)
{
    TempDir tmp;
    fs::path path = tmp / "nul.dat";
    Bytes z = DeflateBytes(reinterpret_cast<const std::uint8_t*>("hello"), 5);
    testsupport::writeFile(path, dattest::archiveImage(z, {{std::string("ab\0cd.mes", 9), 2, 5,
                                                            static_cast<std::uint32_t>(z.size()), 0}}));
    datfileheader dat;
    OpenDatDirectory(dat, path.string());
    EXPECT_EQ(dat.entries[0].name, "ab");
    EXPECT_EQ(dat.entries[0].nameLen, 3u);
    WriteDatDirectory(dat);
    datfileheader back;
    OpenDatDirectory(back, path.string());
    ASSERT_EQ(back.count(), 1);
    EXPECT_EQ(ExtractDatMember(back, 0), bytesOf("hello"));
}

TEST(DatRead, CacheFileBindsToTheArchiveBeside)
{
    TempDir tmp;
    testsupport::writeFile(tmp / "empty.inf", std::string(4, '\0'));
    datfileheader dat;
    LoadDatCache(dat, tmp.path(), "empty.dat");
    EXPECT_EQ(dat.count(), 0);

    Bytes z = DeflateBytes(reinterpret_cast<const std::uint8_t*>("cached"), 6);
    Bytes image = dattest::archiveImage(z, {{"scr\\c.scr", 2, 6, static_cast<std::uint32_t>(z.size()), 0}});
    testsupport::writeFile(tmp / "Game.dat", image);
    // The cache is the count and entries of the directory (no start word, no trailer).
    std::size_t dirAt = z.size() + 4;
    testsupport::writeFile(tmp / "Game.inf", Bytes(image.begin() + dirAt, image.end() - 28));
    LoadDatCache(dat, tmp.path(), "Game.dat");
    ASSERT_EQ(dat.count(), 1);
    EXPECT_EQ(dat.archivePath, (tmp / "Game.dat").string());
    EXPECT_EQ(ExtractDatMember(dat, 0), bytesOf("cached"));
}

TEST(DatBadInput, CraftedArchivesAreRefusedWithAMessage)
{
    TempDir tmp;
    Bytes z = DeflateBytes(reinterpret_cast<const std::uint8_t*>("0123456789"), 10);
    auto n = [](std::size_t v) { return static_cast<std::uint32_t>(v); };
    Bytes good = dattest::archiveImage(z, {{"a.mes", 2, 10, n(z.size()), 0}});
    Bytes truncated(good.begin(), good.begin() + 20);
    struct Case {
        const char* what;
        Bytes image;
        const char* message;
    };
    std::vector<Case> cases = {
        {"empty file", {}, "too short"},
        {"truncated archive", truncated, "too short"},
        {"directory larger than the file", dattest::archiveImage(z, {{"a.mes", 2, 10, n(z.size()), 0}}, 5000),
         "larger than the file"},
        {"count past the limit", dattest::archiveImage({}, {}, -1, 80002), "at most 80001"},
        {"count the directory cannot hold", dattest::archiveImage({}, {{"a", 2}}, -1, 1000), "too short"},
        {"name without its NUL", dattest::archiveImage({}, {{"abc", 2, 0, 0, 0, -1, true}}), "NUL"},
        {"name of 257 bytes", dattest::archiveImage({}, {{std::string(256, 'n'), 2}}), "name length of 257"},
        {"name length zero", dattest::archiveImage({}, {{"xy", 2, 0, 0, 0, 0, true}}), "name length of 0"},
        {"name length past the directory", dattest::archiveImage({}, {{"ab", 2, 0, 0, 0, 200}}), "truncated"},
    };
    for (const Case& c : cases) {
        fs::path p = tmp / "bad.dat";
        testsupport::writeFile(p, c.image);
        datfileheader dat;
        dat.archivePath = "kept";
        try {
            OpenDatDirectory(dat, p.string());
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const platform::FormatError& ex) {
            EXPECT_NE(std::string(ex.what()).find(c.message), std::string::npos) << c.what << ": " << ex.what();
        }
        EXPECT_EQ(dat.archivePath, "kept") << c.what;  // a refused file changes nothing
        EXPECT_EQ(platform::readFile(p), c.image) << c.what;
    }
    // A 255-character name (256 bytes with its NUL) is the longest allowed.
    testsupport::writeFile(tmp / "long.dat", dattest::archiveImage({}, {{std::string(255, 'n'), 0x400}}));
    datfileheader ok;
    OpenDatDirectory(ok, (tmp / "long.dat").string());
    EXPECT_EQ(ok.count(), 1);
}

TEST(DatBadInput, AnUnpackedSizeThePackedDataCannotGiveIsRefusedBeforeReading)
{
    // A directory (or ".inf" cache) may state any unpacked size; a member is read whole into
    // memory, so a size no stream of its packed bytes can reach is refused before any of it is
    // set aside. zlib gives at most 1032 bytes per packed byte.
    TempDir tmp;
    Bytes z = DeflateBytes(reinterpret_cast<const std::uint8_t*>("0123456789"), 10);
    const auto zs = static_cast<std::uint32_t>(z.size());
    fs::path path = tmp / "sizes.dat";
    testsupport::writeFile(path, dattest::archiveImage(z, {
        {"far.mes", 2, zs * 1032 + 259, zs, 0},
        {"huge.mes", 2, 0xFFFFFFF0u, zs, 0},
    }));
    datfileheader dat;
    OpenDatDirectory(dat, path.string());
    for (std::size_t i = 0; i < dat.entries.size(); ++i) {
        try {
            ExtractDatMember(dat, i);
            ADD_FAILURE() << dat.entries[i].name << " was read";
        } catch (const platform::FormatError& ex) {
            EXPECT_NE(std::string(ex.what()).find("more than its " + std::to_string(zs) + " packed bytes can give"),
                      std::string::npos)
                << ex.what();
        }
    }
}

TEST(DatBadInput, DamagedMembersAreRefusedAndWriteNothing)
{
    TempDir tmp;
    Bytes z = DeflateBytes(reinterpret_cast<const std::uint8_t*>("0123456789"), 10);
    auto n = [](std::size_t v) { return static_cast<std::uint32_t>(v); };
    Bytes junk = bytesOf("this is not zlib data");
    Bytes area = z;
    area.insert(area.end(), junk.begin(), junk.end());
    std::uint32_t zs = n(z.size());
    fs::path path = tmp / "damaged.dat";
    testsupport::writeFile(path, dattest::archiveImage(area, {
        {"past.mes", 2, 10, 100000, 0},             // packed size past the end
        {"short.mes", 2, 11, zs, 0},                // inflates to fewer bytes than stated
        {"long.mes", 2, 9, zs, 0},                  // inflates to more bytes than stated
        {"cut.mes", 2, 10, zs - 3, 0},              // stream cut short
        {"junk.mes", 2, 10, n(junk.size()), zs},    // not a zlib stream
        {"stored.mes", 1, 5000, 0, 0},              // stored size past the end
        {"odd.mes", 7, 10, zs, 0},                  // unknown flags
    }));
    datfileheader dat;
    OpenDatDirectory(dat, path.string());
    for (std::size_t i = 0; i < dat.entries.size(); ++i) {
        EXPECT_THROW(ExtractDatMember(dat, i), platform::FormatError) << dat.entries[i].name;
        EXPECT_THROW(ExtractDatFileWithPath(dat, i, tmp / "out"), platform::FormatError) << dat.entries[i].name;
        EXPECT_EQ(dat.entries[i].extracted, 0);
    }
    EXPECT_TRUE(!fs::exists(tmp / "out") || filesBelow(tmp / "out").empty());
}

TEST(DatExtract, NamesLeavingTheFolderAreRefused)
{
    TempDir tmp;
    Bytes z = DeflateBytes(reinterpret_cast<const std::uint8_t*>("evil"), 4);
    auto zs = static_cast<std::uint32_t>(z.size());
    fs::path path = tmp / "escape.dat";
    testsupport::writeFile(path, dattest::archiveImage(z, {
        {"..\\escaped.txt", 2, 4, zs, 0},
        {"a\\..\\..\\escaped.txt", 2, 4, zs, 0},
        {"\\abs.txt", 2, 4, zs, 0},
        {"/abs.txt", 2, 4, zs, 0},
        {"C:\\drive.txt", 2, 4, zs, 0},
        {"dir\\..", 2, 4, zs, 0},
        // Letters of the game's code page change nothing: these leave the folder as well.
        {"..\\gam\xE9.mes", 2, 4, zs, 0},
        {"\xE9\\..\\..\\escaped.txt", 2, 4, zs, 0},
        {"\\\xFC.txt", 2, 4, zs, 0},
        {"C:\\\xFC.txt", 2, 4, zs, 0},
    }));
    datfileheader dat;
    OpenDatDirectory(dat, path.string());
    fs::create_directories(tmp / "box/inner");
    for (std::size_t i = 0; i < dat.entries.size(); ++i)
        EXPECT_THROW(ExtractDatFileWithPath(dat, i, tmp / "box/inner"), platform::FormatError)
            << dat.entries[i].name;
    EXPECT_THROW(ExtractDatFile(dat, 5, tmp / "box/inner"), platform::FormatError);  // bare name ".."
    std::vector<std::size_t> all(dat.entries.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    int refused = 0;
    DatCallbacks cb;
    cb.onError = [&](const std::string&) { ++refused; };
    ExtractDatFiles(dat, all, tmp / "box/inner", true, cb);
    EXPECT_EQ(refused, static_cast<int>(all.size()));
    EXPECT_TRUE(filesBelow(tmp / "box").empty());

    // Deleting extracted files never reaches outside the folder either.
    testsupport::writeFile(tmp / "box/escaped.txt", std::string("keep"));
    for (auto& e : dat.entries) e.extracted = 1;
    DeleteExtractedFiles(dat, tmp / "box/inner");
    EXPECT_TRUE(fs::exists(tmp / "box/escaped.txt"));
    EXPECT_TRUE(fs::exists(tmp / "box/inner"));
}

// Member names are stored in the game's code page (Windows-1252); every way of extracting writes
// a member under its name in the file-name encoding (UTF-8 here), never under the stored bytes,
// and deleting the extracted files finds them there.
TEST(DatExtract, MemberNamesInTheGamesCodePageBecomeFileNames)
{
    TempDir tmp;
    const fs::path archive = tmp / "names.dat";
    testsupport::writeArchive(archive, {{"gam\u00e9.mes", "e"}, {"data\\\u00fcber\\m\u00fcll.mes", "u"}});
    const dattest::ReadArchive stored = dattest::readArchive(archive);
    EXPECT_EQ(stored.names(), (std::vector<std::string>{"gam\xE9.mes", "data\\\xFC" "ber",
                                                        "data\\\xFC" "ber\\m\xFC" "ll.mes"}));
    datfileheader dat;
    OpenDatDirectory(dat, archive.string());
    const std::size_t game = 0, deep = 2;
    const std::vector<std::size_t> all = {0, 1, 2};
    const fs::path gameFile = "gam\u00e9.mes", deepFile = "data/\u00fcber/m\u00fcll.mes", deepBare = "m\u00fcll.mes";

    ExtractDatFiles(dat, all, tmp / "paths", true);
    EXPECT_EQ(filesBelow(tmp / "paths"), (std::vector<fs::path>{deepFile, gameFile}));
    EXPECT_EQ(platform::readFileText(tmp / "paths" / gameFile), "e");
    EXPECT_EQ(platform::readFileText(tmp / "paths" / deepFile), "u");
    DeleteExtractedFiles(dat, tmp / "paths");
    EXPECT_TRUE(filesBelow(tmp / "paths").empty());

    fs::create_directories(tmp / "bare");
    ExtractDatFiles(dat, all, tmp / "bare", false);
    EXPECT_EQ(filesBelow(tmp / "bare"), (std::vector<fs::path>{gameFile, deepBare}));
    EXPECT_EQ(platform::readFileText(tmp / "bare" / deepBare), "u");
    DeleteExtractedFiles(dat, tmp / "bare", DatExtractedLayout::BareNames);
    EXPECT_TRUE(filesBelow(tmp / "bare").empty());

    EXPECT_EQ(ExtractDatFileWithPath(dat, deep, tmp / "one"), tmp / "one" / deepFile);
    EXPECT_EQ(platform::readFileText(tmp / "one" / deepFile), "u");
    fs::create_directories(tmp / "single");
    EXPECT_EQ(ExtractDatFile(dat, game, tmp / "single"), tmp / "single" / gameFile);
    EXPECT_EQ(platform::readFileText(tmp / "single" / gameFile), "e");
    DeleteExtractedFiles(dat, tmp / "single", DatExtractedLayout::BareNames);
    EXPECT_FALSE(fs::exists(tmp / "single" / gameFile));
}

TEST(DatExtract, RuneslateLayoutOptions)
{
    TempDir tmp;
    testsupport::writeFile(tmp / "src/scr/a.scr", std::string("script"));
    std::string path = (tmp / "r.dat").string();
    datfileheader dat;
    NewDatFile(dat, path);
    AddDatFile(dat, DatAddItemFor("scr\\a.scr", tmp / "src"));
    // Without folder creation the caller must make the folder first.
    EXPECT_THROW(ExtractDatFileWithPath(dat, 1, tmp / "w", DatExtractOptions{false}), platform::IoError);
    fs::create_directories(tmp / "w/scr");
    ExtractDatFileWithPath(dat, 1, tmp / "w", DatExtractOptions{false});
    ExtractDatFile(dat, 1, tmp / "w");
    DeleteExtractedFiles(dat, tmp / "w", DatExtractedLayout::BareNames);
    EXPECT_FALSE(fs::exists(tmp / "w/a.scr"));
    EXPECT_TRUE(fs::exists(tmp / "w/scr/a.scr"));  // bare-name layout leaves paths and folders alone
}

TEST(DatAdd, FailedWriteLeavesTheArchiveAsItWas)
{
    TempDir tmp;
    testsupport::writeFile(tmp / "src/small.mes", std::string("small"));
    testsupport::writeFile(tmp / "src/big.bin", dattest::patternBytes(3 << 20, 9));
    std::string path = (tmp / "full.dat").string();
    datfileheader dat;
    NewDatFile(dat, path);
    AddDatFile(dat, DatAddItemFor("small.mes", tmp / "src"));
    Bytes before = platform::readFile(path);

    // The disk is full just above the archive.
    EXPECT_TRUE(failsOnAFullDisk(before.size() + 4096,
                                 [&] { AddDatFile(dat, DatAddItemFor("big.bin", tmp / "src")); }));
    EXPECT_EQ(dat.count(), 1);
    EXPECT_EQ(platform::readFile(path), before);
    WriteDatDirectory(dat);
    datfileheader back;
    OpenDatDirectory(back, path);
    ASSERT_EQ(back.count(), 1);
    EXPECT_EQ(ExtractDatMember(back, 0), bytesOf("small"));
}

// An add fits only when the member and the folder entry it needs both fit: a refused add makes
// neither, and a directory write refuses more entries than a directory holds.
TEST(DatAdd, TheEntryLimitCountsTheFolderEntryAnAddNeeds)
{
    struct Case {
        std::size_t members;
        const char* folder;  // of the members already there
        const char* added;
        bool fits;
    };
    for (const Case& c : {Case{80000, "", "d\\x.mes", false}, Case{80000, "", "x.mes", true},
                          Case{79999, "", "d\\x.mes", true}, Case{80001, "", "x.mes", false}}) {
        SCOPED_TRACE(std::to_string(c.members) + " + " + c.added);
        TempDir tmp;
        testsupport::writeFile(platform::join(tmp / "src", c.added), std::string("new"));
        const std::string path = (tmp / "n.dat").string();
        dattest::writeManyMemberArchive(path, c.members, c.folder);
        datfileheader dat;
        OpenDatDirectory(dat, path);
        bool refused = false;
        try {
            AddDatFile(dat, DatAddItemFor(c.added, tmp / "src"));
        } catch (const platform::IoError& ex) {
            refused = true;
            EXPECT_NE(std::string(ex.what()).find("holds at most 80001"), std::string::npos) << ex.what();
        }
        EXPECT_EQ(refused, !c.fits);
        WriteDatDirectory(dat);
        const dattest::ReadArchive back = dattest::readArchive(path);
        std::size_t made = c.fits ? (std::string(c.added).find('\\') != std::string::npos ? 2 : 1) : 0;
        EXPECT_EQ(back.entries.size(), c.members + made);
        if (c.fits) {
            EXPECT_EQ(back.member(c.added), "new");
        }
    }

    // A directory that somehow holds more entries is not written.
    TempDir tmp;
    const std::string path = (tmp / "over.dat").string();
    datfileheader dat;
    NewDatFile(dat, path);
    for (std::size_t i = 0; i <= 80001; ++i) AddDatDirEntry(dat, "f" + std::to_string(i) + "\\x");
    EXPECT_THROW(WriteDatDirectory(dat), platform::IoError);
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST(DatRebuild, DropsDeletedEntriesAndUnusedFolders)
{
    TempDir tmp;
    testsupport::writeFile(tmp / "src/a/one.mes", std::string("one"));
    testsupport::writeFile(tmp / "src/b/two.mes", std::string("two"));
    testsupport::writeFile(tmp / "src/three.mes", std::string("three"));
    std::string path = (tmp / "rb.dat").string();
    datfileheader dat;
    NewDatFile(dat, path);
    testsupport::writeFile(tmp / "src2/a/one.mes", std::string("other one"));
    AddDatFiles(dat, {DatAddItemFor("a\\one.mes", tmp / "src"), DatAddItemFor("b\\two.mes", tmp / "src"),
                      DatAddItemFor("three.mes", tmp / "src"), DatAddItemFor("a\\one.mes", tmp / "src2")});
    dat.guid3 = 99;
    WriteDatDirectory(dat);
    dat.entries[FindDatEntry(dat, "b\\two.mes")].deleted = 1;
    RenameDatEntry(dat, FindDatEntry(dat, "three.mes"), "c\\three.mes");

    datfileheader rebuilt = RebuildDat(dat);
    datfileheader back;
    OpenDatDirectory(back, path);
    EXPECT_EQ(dattest::entryNames(back), (std::vector<std::string>{"a", "a\\one.mes", "c", "c\\three.mes", "a\\one.mes"}));
    // Two members of one name each keep their own data.
    EXPECT_EQ(ExtractDatMember(back, 1), bytesOf("one"));
    EXPECT_EQ(ExtractDatMember(back, 4), bytesOf("other one"));
    EXPECT_EQ(back.guid3, 0u);
    EXPECT_EQ(back.entries[1].offset, 0u);  // rewritten from the start of the file
    EXPECT_EQ(ExtractDatMember(back, 3), bytesOf("three"));
    EXPECT_EQ(rebuilt.count(), 5);
    EXPECT_EQ(filesBelow(tmp.path()).size(), 5u);  // four sources and the archive
}

// An archive the user may write in a folder the user may not write is rebuilt in place, as the
// save routine writes such a file: the new archive is made elsewhere and copied into it.
TEST(DatRebuild, AnArchiveInAFolderTheUserMayNotWriteIsRebuiltInPlace)
{
    TempDir tmp;
    const fs::path locked = tmp / "locked";
    testsupport::writeFile(tmp / "src/a/one.mes", std::string("one"));
    testsupport::writeFile(tmp / "src/a/two.mes", std::string("two two"));
    const fs::path archive = locked / "x.dat";
    fs::create_directories(locked);
    datfileheader made;
    NewDatFile(made, archive.string());
    AddDatFiles(made, {DatAddItemFor("a\\one.mes", tmp / "src"), DatAddItemFor("a\\two.mes", tmp / "src")});
    WriteDatDirectory(made);
    const fs::perms mode = fs::status(archive).permissions();
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    testsupport::runUnprivileged({tmp.path()}, [&] {
        ASSERT_NE(::access(locked.c_str(), W_OK), 0);
        datfileheader dat;
        OpenDatDirectory(dat, archive.string());
        dat.entries[FindDatEntry(dat, "a\\one.mes")].deleted = 1;
        EXPECT_NO_THROW(RebuildDat(dat));
    });
    fs::permissions(locked, fs::perms::owner_all, fs::perm_options::add);
    const dattest::ReadArchive back = dattest::readArchive(archive);
    EXPECT_EQ(back.names(), (std::vector<std::string>{"a", "a\\two.mes"}));
    EXPECT_EQ(back.member("a\\two.mes"), "two two");
    EXPECT_EQ(back.entries[1].offset, 0u);
    EXPECT_EQ(fs::status(archive).permissions(), mode);
    EXPECT_EQ(filesBelow(locked), std::vector<fs::path>{"x.dat"});
}

TEST(DatRebuild, AFailureLeavesTheOldArchiveIntact)
{
    TempDir tmp;
    Bytes z = DeflateBytes(reinterpret_cast<const std::uint8_t*>("good"), 4);
    fs::path path = tmp / "old.dat";
    Bytes image = dattest::archiveImage(z, {{"good.mes", 2, 4, static_cast<std::uint32_t>(z.size()), 0}});
    testsupport::writeFile(path, image);
    datfileheader dat;
    OpenDatDirectory(dat, path.string());

    // The disk is full before the new archive is.
    EXPECT_TRUE(failsOnAFullDisk(8, [&] { RebuildDat(dat); }));
    EXPECT_EQ(platform::readFile(path), image);
    EXPECT_EQ(filesBelow(tmp.path()).size(), 1u);
}

// Members that cannot be read are reported one by one and left out; the rest is rebuilt.
TEST(DatRebuild, UnreadableMembersAreReportedAndLeftOut)
{
    TempDir tmp;
    Bytes good = DeflateBytes(reinterpret_cast<const std::uint8_t*>("good"), 4);
    Bytes more = DeflateBytes(reinterpret_cast<const std::uint8_t*>("more"), 4);
    Bytes data = good;
    data.insert(data.end(), more.begin(), more.end());
    const auto g = static_cast<std::uint32_t>(good.size());
    const auto m = static_cast<std::uint32_t>(more.size());
    fs::path path = tmp / "old.dat";
    testsupport::writeFile(path, dattest::archiveImage(data, {
                                                              {"good.mes", 2, 4, g, 0},
                                                              {"bad.mes", 2, 4, 999999, 0},   // outside the file
                                                              {"odd.mes", 7, 4, g, 0},        // unknown kind
                                                              {"wrong.mes", 2, 9, m, g},      // inflates to 4, not 9
                                                              {"sub\\more.mes", 2, 4, m, g},
                                                          }));
    datfileheader dat;
    OpenDatDirectory(dat, path.string());
    std::vector<std::string> errors, extracting, adding;
    DatCallbacks cb;
    cb.onError = [&](const std::string& t) { errors.push_back(t); };
    cb.onExtracting = [&](const std::string& n) { extracting.push_back(n); };
    cb.onAdding = [&](const std::string& n) { adding.push_back(n); };
    datfileheader rebuilt = RebuildDat(dat, cb);

    ASSERT_EQ(errors.size(), 3u);
    const char* skipped[] = {"\"bad.mes\"", "\"odd.mes\"", "\"wrong.mes\""};
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NE(errors[k].find(skipped[k]), std::string::npos) << errors[k];
    EXPECT_EQ(extracting, (std::vector<std::string>{"good.mes", "bad.mes", "odd.mes", "wrong.mes", "sub\\more.mes"}));
    EXPECT_EQ(adding, (std::vector<std::string>{"good.mes", "sub\\more.mes"}));
    datfileheader back;
    OpenDatDirectory(back, path.string());
    EXPECT_EQ(dattest::entryNames(back), (std::vector<std::string>{"good.mes", "sub", "sub\\more.mes"}));
    EXPECT_EQ(ExtractDatMember(back, 0), bytesOf("good"));
    EXPECT_EQ(ExtractDatMember(back, 2), bytesOf("more"));
    EXPECT_EQ(rebuilt.count(), 3);
    EXPECT_EQ(filesBelow(tmp.path()).size(), 1u);
}

TEST(DatAdd, DiscardDropsBlobsAppendedSinceTheLastDirectory)
{
    TempDir tmp;
    testsupport::writeFile(tmp / "src/x.mes", std::string("xx"));
    testsupport::writeFile(tmp / "src/y.mes", std::string("yy"));
    std::string path = (tmp / "d.dat").string();
    datfileheader dat;
    NewDatFile(dat, path);
    AddDatFile(dat, DatAddItemFor("x.mes", tmp / "src"));
    WriteDatDirectory(dat);
    Bytes finished = platform::readFile(path);
    datfileheader opened;
    OpenDatDirectory(opened, path);
    AddDatFile(opened, DatAddItemFor("y.mes", tmp / "src"));
    EXPECT_TRUE(opened.appendedSinceWrite);
    DiscardAppendedData(opened);
    EXPECT_EQ(platform::readFile(path), finished);
}

TEST(DatSources, ChosenFilesWildcardRowsAndTheirNames)
{
    auto normal = NormalAddItems({"C:\\mod\\data\\x.mes", "C:\\mod\\data\\y.mes"});
    ASSERT_EQ(normal.size(), 2u);
    EXPECT_EQ(normal[0].path, "data\\x.mes");
    EXPECT_EQ(normal[1].path, "data\\y.mes");
    EXPECT_EQ(NormalAddItems({"C:\\top.mes"})[0].path, "top.mes");
    // Without drives the home folder plays the drive root; outside it, the file-system root.
    struct Case { const char* file; const char* home; const char* name; const char* root; } posixCases[] = {
        {"/home/me/mod/art/item/sword.art", "/home/me", "art\\item\\sword.art", "/home/me/mod"},
        {"/home/me/mod/art/item/sword.art", "/home/me/", "art\\item\\sword.art", "/home/me/mod"},
        {"/home/me/mod/data/x.mes", "/home/me", "data\\x.mes", "/home/me/mod"},
        {"/home/me/mod/x.mes", "/home/me", "x.mes", "/home/me/mod"},
        {"/home/me/x.mes", "/home/me", "x.mes", "/home/me"},
        {"/srv/mod/art/item/sword.art", "/home/me", "mod\\art\\item\\sword.art", "/srv"},
        {"/home/meg/mod/art/a.art", "/home/me", "meg\\mod\\art\\a.art", "/home"},  // a neighbour, not below home
        {"/top.mes", "/home/me", "top.mes", "/"},
    };
    for (const Case& c : posixCases) {
        auto items = NormalAddItems({c.file}, c.home);
        ASSERT_EQ(items.size(), 1u) << c.file;
        EXPECT_EQ(items[0].path, c.name) << c.file;
        EXPECT_EQ(items[0].source, fs::path(c.file)) << c.file;
        EXPECT_EQ(items[0].folder, fs::path(c.root)) << c.file;
    }

    TempDir tmp;
    testsupport::writeFile(tmp / "mod/x.mes", std::string("x"));
    testsupport::writeFile(tmp / "mod/sub/y.mes", std::string("y"));
    testsupport::writeFile(tmp / "mod/sub/deeper/Z.MES", std::string("z"));
    auto names = [](const std::vector<DatAddItem>& items) {
        std::vector<std::string> out;
        for (const auto& i : items) out.push_back(i.path);
        return out;
    };
    EXPECT_EQ(names(CollectWildcardRow(tmp / "mod", "*.mes", true)),
              (std::vector<std::string>{"sub\\deeper\\Z.MES", "sub\\y.mes", "x.mes"}));
    EXPECT_EQ(names(CollectWildcardRow(tmp / "mod", "*.mes", false)), std::vector<std::string>{"x.mes"});
    EXPECT_EQ(names(CollectWildcardRow(tmp / "mod", "sub\\*.mes", false)), std::vector<std::string>{"sub\\y.mes"});
    EXPECT_THROW(CollectWildcardRow(tmp / "mod/sub", "..\\*.mes", true), platform::FormatError);
    EXPECT_THROW(CollectWildcardRow(tmp / "nothing", "*.mes", true), platform::IoError);
}

TEST(DatExtract, ManyAtOnceMatchesOneByOne)
{
    TempDir tmp;
    Bytes area;
    std::vector<dattest::RawEntry> entries;
    auto add = [&](const std::string& name, const std::string& text) {
        Bytes z = DeflateBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        entries.push_back({name, 2, static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(z.size()),
                           static_cast<std::uint32_t>(area.size())});
        area.insert(area.end(), z.begin(), z.end());
    };
    for (int k = 0; k < 30; ++k) add("d" + std::to_string(k % 4) + "\\f" + std::to_string(k) + ".mes", "text " + std::to_string(k));
    add("a\\SAME.mes", "first");
    add("b\\same.MES", "second");
    add("..\\out.mes", "escape");
    entries.push_back({"d0", kDatFlagFolder});
    fs::path path = tmp / "many.dat";
    testsupport::writeFile(path, dattest::archiveImage(area, entries));
    datfileheader dat;
    OpenDatDirectory(dat, path.string());
    std::vector<std::size_t> all(dat.entries.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;

    for (bool withPaths : {true, false}) {
        fs::path out = tmp / (withPaths ? "paths" : "flat");
        fs::create_directories(out);
        std::vector<std::string> errors, order;
        DatCallbacks cb;
        cb.onError = [&](const std::string& e) { errors.push_back(e); };
        cb.onAdding = [&](const std::string& n) { order.push_back(n); };
        ExtractDatFiles(dat, all, out, withPaths, cb);
        EXPECT_EQ(order.size(), 33u);
        EXPECT_EQ(order.back(), "..\\out.mes");
        ASSERT_EQ(errors.size(), withPaths ? 1u : 0u);
        EXPECT_EQ(dat.entries[32].extracted, withPaths ? 0 : 1);
        for (int k = 0; k < 30; ++k) {
            fs::path f = withPaths ? out / ("d" + std::to_string(k % 4)) / ("f" + std::to_string(k) + ".mes")
                                   : out / ("f" + std::to_string(k) + ".mes");
            EXPECT_EQ(platform::readFileText(f), "text " + std::to_string(k));
        }
        if (!withPaths) {
            // One file for both names that differ in letter case only: the later member wins.
            EXPECT_EQ(platform::readFileText(out / "SAME.mes"), "second");
            EXPECT_FALSE(fs::exists(out / "same.MES"));
        }
        DeleteExtractedFiles(dat, out, withPaths ? DatExtractedLayout::WithPaths : DatExtractedLayout::BareNames);
        EXPECT_TRUE(filesBelow(out).empty());
    }
    EXPECT_FALSE(fs::exists(tmp / "out.mes"));
}

// A file already in the target folder is replaced only under the save routine's rules, by every
// way of extracting: a read-only one is left as it is and reported as not extracted, a writable
// one is replaced and keeps its permissions.
TEST(DatExtract, AFileAlreadyThereIsReplacedOnlyWhereTheSaveRulesAllow)
{
    TempDir tmp;
    const fs::path archive = tmp / "x.dat";
    testsupport::writeArchive(archive, {{"data\\x.mes", "new x"}, {"data\\y.mes", "new y"}});
    datfileheader dat;
    OpenDatDirectory(dat, archive.string());
    const std::size_t x = FindDatEntry(dat, "data\\x.mes"), y = FindDatEntry(dat, "data\\y.mes");
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms own = fs::perms::owner_read | fs::perms::owner_write;
    auto prepare = [&](const fs::path& folder) {
        testsupport::writeFile(folder / "x.mes", std::string("old x"));
        testsupport::writeFile(folder / "y.mes", std::string("old y"));
        fs::permissions(folder / "x.mes", readOnly);
        fs::permissions(folder / "y.mes", own);
    };
    auto check = [&](const fs::path& folder) {
        EXPECT_EQ(platform::readFileText(folder / "x.mes"), "old x");
        EXPECT_EQ(fs::status(folder / "x.mes").permissions(), readOnly);
        EXPECT_EQ(platform::readFileText(folder / "y.mes"), "new y");
        EXPECT_EQ(fs::status(folder / "y.mes").permissions(), own);
        EXPECT_EQ(filesBelow(folder), (std::vector<fs::path>{"x.mes", "y.mes"}));
    };

    prepare(tmp / "many/data");
    std::vector<std::string> errors;
    DatCallbacks cb;
    cb.onError = [&](const std::string& e) { errors.push_back(e); };
    ExtractDatFiles(dat, {x, y}, tmp / "many", true, cb);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("x.mes\": the file is read-only"), std::string::npos) << errors[0];
    EXPECT_EQ(dat.entries[x].extracted, 0);
    EXPECT_EQ(dat.entries[y].extracted, 1);
    check(tmp / "many/data");

    prepare(tmp / "one/data");
    EXPECT_THROW(ExtractDatFileWithPath(dat, x, tmp / "one"), platform::IoError);
    ExtractDatFileWithPath(dat, y, tmp / "one");
    check(tmp / "one/data");

    prepare(tmp / "bare");
    EXPECT_THROW(ExtractDatFile(dat, x, tmp / "bare"), platform::IoError);
    ExtractDatFile(dat, y, tmp / "bare");
    check(tmp / "bare");
}

// A link in the target folder is treated as the save routine treats it, by every way of
// extracting: the file it names is written and the link stays a link (a link that names no file
// yet gets that file), and a link to a read-only file leaves both as they are.
TEST(DatExtract, ALinkInTheTargetFolderStaysALinkAndItsFileIsWritten)
{
    TempDir tmp;
    const fs::path archive = tmp / "x.dat";
    testsupport::writeArchive(archive, {{"data\\x.mes", "new x"}});
    datfileheader dat;
    OpenDatDirectory(dat, archive.string());
    const std::size_t x = FindDatEntry(dat, "data\\x.mes");
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

    struct Case {
        const char* what;
        bool fileThere;    // the file the link names exists before extracting
        bool readOnly;     // and is read-only
    };
    const Case cases[] = {
        {"a link to a writable file elsewhere", true, false},
        {"a dangling link", false, false},
        {"a link to a read-only file", true, true},
    };
    const std::function<void(const fs::path&)> ways[] = {
        [&](const fs::path& out) {
            DatCallbacks cb;
            std::vector<std::string> errors;
            cb.onError = [&](const std::string& e) { errors.push_back(e); };
            ExtractDatFiles(dat, {x}, out, true, cb);
            if (!errors.empty()) throw platform::IoError(errors.front());
        },
        [&](const fs::path& out) { ExtractDatFileWithPath(dat, x, out); },
        [&](const fs::path& out) { ExtractDatFile(dat, x, out / "data"); },
    };
    int n = 0;
    for (const Case& c : cases) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(c.what) + ", way " + std::to_string(n % 3));
            const fs::path root = tmp / ("t" + std::to_string(n++));
            const fs::path elsewhere = root / "elsewhere/x.mes";
            fs::create_directories(root / "out/data");
            fs::create_directories(elsewhere.parent_path());
            if (c.fileThere) testsupport::writeFile(elsewhere, std::string("old x"));
            if (c.readOnly) fs::permissions(elsewhere, readOnly);
            fs::create_symlink("../../elsewhere/x.mes", root / "out/data/x.mes");

            bool refused = false;
            try {
                way(root / "out");
            } catch (const platform::IoError&) {
                refused = true;
            }
            EXPECT_EQ(refused, c.readOnly);
            EXPECT_TRUE(fs::is_symlink(root / "out/data/x.mes"));
            EXPECT_EQ(platform::readFileText(elsewhere), c.readOnly ? "old x" : "new x");
            if (c.readOnly) {
                EXPECT_EQ(fs::status(elsewhere).permissions(), readOnly);
            }
            // No temporary file is left in either folder.
            EXPECT_EQ(std::distance(fs::directory_iterator(root / "out/data"), fs::directory_iterator()), 1);
            EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.parent_path()), fs::directory_iterator()), 1);
        }
    }
}

// Extracting into a folder the user may not write writes nothing there, and the failure names
// the member's file and why, not the library's temporary file.
TEST(DatExtract, AFolderTheUserMayNotWriteIsNamedInTheFailure)
{
    TempDir tmp;
    const fs::path archive = tmp / "x.dat";
    testsupport::writeArchive(archive, {{"data\\x.mes", "new x"}});
    const fs::path locked = tmp / "out/data";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    testsupport::runUnprivileged({tmp.path()}, [&] {
        datfileheader dat;
        OpenDatDirectory(dat, archive.string());
        std::vector<std::string> errors;
        DatCallbacks cb;
        cb.onError = [&](const std::string& e) { errors.push_back(e); };
        ExtractDatFiles(dat, {static_cast<std::size_t>(FindDatEntry(dat, "data\\x.mes"))}, tmp / "out", true, cb);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("data/x.mes\": the folder"), std::string::npos) << errors[0];
        EXPECT_EQ(errors[0].find(".part"), std::string::npos) << errors[0];
    });
    fs::permissions(locked, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_TRUE(fs::is_empty(locked));
}

// On a full disk an extraction fails, leaves the file already there whole and no temporary file.
TEST(DatExtract, AFullDiskLeavesTheFileThereWhole)
{
    TempDir tmp;
    const fs::path archive = tmp / "x.dat";
    const std::string big(64 * 1024, 'n');
    testsupport::writeArchive(archive, {{"data\\x.mes", big}});
    datfileheader dat;
    OpenDatDirectory(dat, archive.string());
    const std::size_t x = static_cast<std::size_t>(FindDatEntry(dat, "data\\x.mes"));
    testsupport::writeFile(tmp / "out/data/x.mes", std::string("old x"));
    EXPECT_TRUE(failsOnAFullDisk(16 * 1024, [&] { ExtractDatFileWithPath(dat, x, tmp / "out"); }));
    EXPECT_TRUE(failsOnAFullDisk(16 * 1024, [&] { ExtractDatFile(dat, x, tmp / "out/data"); }));
    EXPECT_EQ(platform::readFileText(tmp / "out/data/x.mes"), "old x");
    EXPECT_EQ(filesBelow(tmp / "out"), std::vector<fs::path>{"data/x.mes"});
}

// A whole new archive made of files (the suite's packer) is written under the save routine's
// rules: the file a link names is written and the link stays, permissions are kept, a read-only
// archive is refused before any work, a file named like a temporary file is not touched, and the
// trailer's path checksum covers the path as given.
TEST(DatPack, ANewArchiveIsWrittenUnderTheSaveRules)
{
    TempDir tmp;
    const fs::path folder = tmp / "pack";
    testsupport::writeFile(folder / "mes/a.mes", std::string("{1}{a}\r\n"));
    testsupport::writeFile(folder / "b.mes", std::string("{2}{b}\r\n"));
    const std::vector<DatAddItem> items{DatAddItemFor("mes\\a.mes", folder), DatAddItemFor("b.mes", folder)};
    auto expectPacked = [&](const fs::path& file, const std::string& givenPath) {
        const dattest::ReadArchive back = dattest::readArchive(file);
        dattest::expectWellFormed(back);
        EXPECT_EQ(back.names(), (std::vector<std::string>{"mes", "mes\\a.mes", "b.mes"}));
        EXPECT_EQ(back.member("b.mes"), "{2}{b}\r\n");
        EXPECT_EQ(back.guid[1], DatPathChecksum(givenPath));
        EXPECT_EQ(back.entries[1].offset, 0u);
    };

    // A relative path, and a user's file named like the old temporary file beside it.
    testsupport::writeFile(folder / "m.dat", std::string("an older module"));
    testsupport::writeFile(folder / "m.dat.partial", std::string("the user's notes"));
    fs::permissions(folder / "m.dat", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    datfileheader made = PackDatFile("m.dat", folder, items);
    EXPECT_EQ(made.archivePath, "m.dat");
    expectPacked(folder / "m.dat", "m.dat");
    EXPECT_EQ(fs::status(folder / "m.dat").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(platform::readFileText(folder / "m.dat.partial"), "the user's notes");

    // A link: the real file is written and the link stays a link.
    testsupport::writeFile(tmp / "real.dat", std::string("stale"));
    fs::create_symlink("../real.dat", folder / "link.dat");
    PackDatFile((folder / "link.dat").string(), folder, items);
    ASSERT_TRUE(fs::is_symlink(folder / "link.dat"));
    expectPacked(tmp / "real.dat", (folder / "link.dat").string());

    // A read-only archive is refused before any file is read, and left as it was.
    testsupport::writeFile(folder / "ro.dat", std::string("read-only module"));
    fs::permissions(folder / "ro.dat", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    int read = 0;
    DatCallbacks cb;
    cb.onAdding = [&](const std::string&) { ++read; };
    EXPECT_THROW(PackDatFile("ro.dat", folder, items, cb), platform::IoError);
    EXPECT_EQ(read, 0);
    EXPECT_EQ(platform::readFileText(folder / "ro.dat"), "read-only module");
    EXPECT_EQ(fs::status(folder / "ro.dat").permissions(),
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    // A file that cannot be read, with an onError that stops the work: the old archive stays.
    const platform::Bytes before = platform::readFile(folder / "m.dat");
    DatCallbacks stop;
    stop.onError = [](const std::string& text) { throw platform::IoError(text); };
    std::vector<DatAddItem> withMissing = items;
    withMissing.push_back(DatAddItemFor("gone.mes", folder));
    EXPECT_THROW(PackDatFile("m.dat", folder, withMissing, stop), platform::IoError);
    EXPECT_EQ(platform::readFile(folder / "m.dat"), before);
    std::vector<std::string> left;
    for (const auto& d : fs::recursive_directory_iterator(folder))
        if (!d.is_directory()) left.push_back(d.path().lexically_relative(folder).generic_string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"b.mes", "link.dat", "m.dat", "m.dat.partial", "mes/a.mes", "ro.dat"}));
}

// The entries a directory needs count the folder entries too: a pack of 80,001 files at the root
// is written whole, one of 80,002 (or of 80,001 in a folder) is refused before any work.
TEST(DatPack, TheEntryLimitCountsFolderEntries)
{
    TempDir tmp;
    testsupport::writeFile(tmp / "src/empty.mes", std::string());
    auto items = [&](std::size_t n, const std::string& folder) {
        std::vector<DatAddItem> out;
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(DatAddItem{folder + "f" + std::to_string(i) + ".mes", tmp / "src/empty.mes", tmp / "src"});
        return out;
    };
    EXPECT_EQ(DatEntriesWithFolders(items(80001, "")), 80001u);
    EXPECT_EQ(DatEntriesWithFolders(items(80001, "a\\")), 80002u);
    EXPECT_EQ(DatEntriesWithFolders(std::vector<std::string>{"a\\b\\x.mes", "a\\b\\y.mes", "a\\z.mes", "r.mes"}), 6u);

    testsupport::writeFile(tmp / "old.dat", std::string("old"));
    for (const auto& [n, folder] : {std::pair<std::size_t, std::string>{80002, ""}, {80001, "a\\"}}) {
        int added = 0;
        DatCallbacks cb;
        cb.onAdding = [&](const std::string&) { ++added; };
        try {
            PackDatFile("old.dat", tmp.path(), items(n, folder), cb);
            ADD_FAILURE() << n << " files in \"" << folder << "\" were packed";
        } catch (const platform::IoError& ex) {
            EXPECT_NE(std::string(ex.what()).find("would hold 80002 entries"), std::string::npos) << ex.what();
        }
        EXPECT_EQ(added, 0);
        EXPECT_EQ(platform::readFileText(tmp / "old.dat"), "old");
    }
    PackDatFile("old.dat", tmp.path(), items(80001, ""));
    const dattest::ReadArchive back = dattest::readArchive(tmp / "old.dat");
    EXPECT_EQ(back.entries.size(), 80001u);
    EXPECT_EQ(back.entries.back().name, "f80000.mes");
    EXPECT_EQ(filesBelow(tmp.path()), (std::vector<fs::path>{"old.dat", "src/empty.mes"}));
}
