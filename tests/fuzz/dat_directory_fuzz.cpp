// Fuzz target for the archive directory reader and the writers that give back what it read. The
// input is taken as an archive file (and as a ".inf" cache file). Nothing may crash, hang or
// allocate without bound, and where the reader accepts the file:
// - writing the directory again (Bundlesmith's finalizing Write DirTree of an opened archive)
//   leaves every byte of the file as it was and appends the directory it read, byte for byte,
//   except where the format's rules make it differ: a name is the bytes before its first NUL (a
//   name holding an earlier NUL is written cut there, its length following); bytes between the
//   last entry and the trailer belong to no entry and are not written; the start word, GUID words
//   0 to 2, the magic, the names total and the directory size are the words the write computes
//   (0, the checksum of the archive's path, the identity word GUID word 3 held, 0x44415431, and
//   the sums of what is written);
// - the rebuild gives back every member the reader can unpack, in order, under its name, with its
//   bytes (a compressed member's stream copied unchanged, a stored one compressed, as members
//   written by the suite always are), and leaves out only the members it reported as unreadable;
//   folder entries are made anew for the folders that directly hold a member.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>

#include "archive/core/DatFormat.h"
#include "archive/core/DatLib.h"
#include "archive/core/DatPack.h"
#include "platform/Bytes.h"
#include "platform/Files.h"
#include "tests/fuzz/fuzz_work_folder.h"

namespace {

void fail(const char* what)
{
    std::fprintf(stderr, "dat_directory_fuzz: %s\n", what);
    std::abort();
}

std::uint32_t le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void put32(platform::Bytes& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The directory the write must append for an input whose directory the reader accepted, made
// from the input's own bytes by the rules named above.
platform::Bytes expectedDirectory(const std::uint8_t* data, std::size_t size, std::uint32_t startWord,
                                  std::uint32_t checksum)
{
    const std::size_t countAt = size - le32(data + size - 4);
    const std::uint32_t count = le32(data + countAt);
    platform::Bytes out;
    put32(out, startWord);
    put32(out, count);
    std::size_t at = countAt + 4;
    std::uint32_t namesTotal = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t nameLen = le32(data + at);
        const std::uint8_t* name = data + at + 4;
        const auto kept = static_cast<std::uint32_t>(
            static_cast<const std::uint8_t*>(std::memchr(name, 0, nameLen)) - name + 1);  // the rule: cut at the NUL
        put32(out, kept);
        out.insert(out.end(), name, name + kept);
        out.insert(out.end(), name + nameLen, name + nameLen + 20);  // check word, flags, sizes, offset as read
        namesTotal += kept;
        at += 4 + nameLen + 20;
    }
    put32(out, 0);
    put32(out, checksum);
    const std::uint32_t identity = le32(data + size - 16);
    put32(out, identity);
    put32(out, identity);
    put32(out, vordat::kDatMagic);
    put32(out, namesTotal);
    put32(out, static_cast<std::uint32_t>(out.size()));  // from the count word to the end
    return out;
}

// Finalizing write of an opened archive: the file as read, then its directory again.
void checkDirectoryWrite(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path file = fuzzwork::put("input.dat", data, size);
    vordat::datfileheader dat;
    try {
        vordat::OpenDatDirectory(dat, file.string());
    } catch (const std::exception&) {
        return;
    }
    try {
        vordat::WriteDatDirectory(dat);
    } catch (const std::exception&) {
        fail("a directory the reader accepted was not written back");
    }
    const platform::Bytes written = platform::readFile(file);
    if (written.size() < size || std::memcmp(written.data(), data, size) != 0)
        fail("the directory write changed bytes of the file it appended to");
    const platform::Bytes want =
        expectedDirectory(data, size, static_cast<std::uint32_t>(size + 4), vordat::DatPathChecksum(file.string()));
    if (platform::Bytes(written.begin() + static_cast<std::ptrdiff_t>(size), written.end()) != want)
        fail("the directory written back differs from the one read beyond the format's rules");
}

// The rebuild of an opened archive gives back every member the reader can unpack.
void checkRebuild(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path file = fuzzwork::put("rebuilt.dat", data, size);
    vordat::datfileheader dat;
    try {
        vordat::OpenDatDirectory(dat, file.string());
    } catch (const std::exception&) {
        return;
    }
    std::vector<std::size_t> readable;
    std::vector<platform::Bytes> contents;
    std::size_t members = 0;
    std::uint64_t unpacked = 0;
    for (std::size_t i = 0; i < dat.entries.size(); ++i) {
        if (dat.entries[i].isFolder()) continue;
        ++members;
        unpacked += dat.entries[i].unpackedSize;
        if (unpacked > (8u << 20)) return;  // keeps one input quick
        try {
            contents.push_back(vordat::ExtractDatMember(dat, i));
            readable.push_back(i);
        } catch (const std::exception&) {
        }
    }
    std::size_t reported = 0;
    vordat::DatCallbacks cb;
    cb.onError = [&](const std::string&) { ++reported; };
    vordat::datfileheader rebuilt;
    try {
        rebuilt = vordat::RebuildDat(dat, cb);
    } catch (const std::exception&) {
        // Refused as a whole before any work: more folder entries than a directory holds.
        if (vordat::DatEntriesWithFolders([&] {
                std::vector<std::string> names;
                for (const auto& e : dat.entries)
                    if (!e.isFolder()) names.push_back(e.name);
                return names;
            }()) <= vordat::kDatMaxEntries)
            fail("the rebuild failed on an archive the reader accepted");
        return;
    }
    if (reported + readable.size() != members) fail("the rebuild left out a member it did not report");
    const platform::Bytes out = platform::readFile(file);
    std::size_t k = 0;
    for (std::size_t i = 0; i < rebuilt.entries.size(); ++i) {
        const vordat::datfilerec& e = rebuilt.entries[i];
        if (e.isFolder()) continue;
        if (k == readable.size()) fail("the rebuild gave a member the reader could not unpack");
        const vordat::datfilerec& was = dat.entries[readable[k]];
        if (e.name != was.name || e.flags != vordat::kDatFlagCompressed || e.unpackedSize != was.unpackedSize)
            fail("a rebuilt entry differs from the member it was made from");
        if (vordat::ExtractDatMember(rebuilt, i) != contents[k]) fail("a rebuilt member unpacks to other bytes");
        if (was.flags == vordat::kDatFlagCompressed &&
            (e.packedSize != was.packedSize ||
             std::memcmp(out.data() + e.offset, data + was.offset, was.packedSize) != 0))
            fail("a compressed member's stream was not copied unchanged");
        ++k;
    }
    if (k != readable.size()) fail("the rebuild lost a member the reader could unpack");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::Bytes input(data, data + size);
    try {
        vordat::DatDirectoryImage img = vordat::ParseDatTail(input, input.size());
        for (const vordat::datfilerec& e : img.entries) {
            (void)vordat::DatNameCheckWord(e.name);
            if (e.nameLen != e.name.size() + 1) __builtin_trap();  // the length always follows the name
            if (!e.isMember() || std::uint64_t(e.offset) + e.blobSize() > img.dataEnd) continue;
            if (e.unpackedSize > (1u << 20)) continue;
            try {
                if (e.flags == vordat::kDatFlagCompressed)
                    (void)vordat::InflateExact(data + e.offset, e.packedSize, e.unpackedSize, e.name);
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception&) {
    }
    try {
        (void)vordat::ParseDatCache(input);
    } catch (const std::exception&) {
    }
    checkDirectoryWrite(data, size);
    checkRebuild(data, size);
    return 0;
}
