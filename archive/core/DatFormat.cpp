// Directory entries, trailer, check words and the directory image reader and writer.
#include "archive/core/DatFormat.h"

#include <array>
#include <cstring>

#include <zlib.h>

#include "platform/Errors.h"

namespace vordat {

namespace {

// Builds the table that lets DatPathChecksum handle a whole byte per step: entry i is what remains
// after byte i, placed in the top eight bits, is shifted out through eight one-bit steps. Entry 0
// is 0 and entry 1 is 0x04C11DB7.
std::array<std::uint32_t, 256> makeCrcTable()
{
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t r = i << 24;
        for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : (r << 1);
        t[i] = r;
    }
    return t;
}

// Assembles the value byte by byte, so host byte order and alignment do not matter. Nothing is
// bounds-checked: the caller must have made sure that four bytes are there.
std::uint32_t le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// Separators for DatBareName only. DatBaseName and DatFolderPart each use a different set, so the
// three searches cannot be merged.
std::size_t lastSeparator(std::string_view name)
{
    return name.find_last_of("\\/:");
}

} // namespace

// Reads 28 bytes unchecked; ParseDatTail tests the tail's length before calling.
DatTrailer DatTrailer::read(const std::uint8_t* b)
{
    DatTrailer t;
    t.guid0 = le32(b);
    t.guid1 = le32(b + 4);
    t.guid2 = le32(b + 8);
    t.guid3 = le32(b + 12);
    t.magic = le32(b + 16);
    t.namesTotal = le32(b + 20);
    t.dirSize = le32(b + 24);
    return t;
}

// The field order is the disk format. dirSize has to come last, because a reader finds the
// directory from the last four bytes of the file.
void DatTrailer::write(platform::ByteWriter& out) const
{
    out.u32(guid0);
    out.u32(guid1);
    out.u32(guid2);
    out.u32(guid3);
    out.u32(magic);
    out.u32(namesTotal);
    out.u32(dirSize);
}

std::uint32_t DatPathChecksum(std::string_view path)
{
    static const std::array<std::uint32_t, 256> table = makeCrcTable();
    std::uint32_t r = 0xFFFFFFFFu;
    // The new byte enters at the low end while the top byte picks the table entry, so a byte takes
    // four more steps to reach the table.
    auto feed = [&](std::uint8_t b) { r = table[r >> 24] ^ (r << 8) ^ b; };
    for (char c : path) feed(static_cast<std::uint8_t>(c));
    // Pushes the last four path bytes through the table; without these steps they would only be
    // XORed into the result.
    for (int i = 0; i < 4; ++i) feed(0);
    return r;
}

// A name without a separator comes back whole, and one ending in a separator gives an empty
// string.
std::string DatBareName(std::string_view name)
{
    std::size_t cut = lastSeparator(name);
    return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

std::string DatBaseName(std::string_view name)
{
    // Only a backslash or a drive colon ends a folder here: a "/" is a letter of the name, as
    // the game's tools take it when they compute the check word.
    std::size_t cut = name.find_last_of("\\:");
    std::string bare(cut == std::string_view::npos ? name : name.substr(cut + 1));
    // The dot is sought after the folder is cut off, so "v1.2\readme" gives "readme". Only the
    // last extension goes: "a.tar.gz" gives "a.tar".
    std::size_t dot = bare.rfind('.');
    if (dot != std::string::npos) bare.resize(dot);
    return bare;
}

std::string DatFolderPart(std::string_view name)
{
    // A colon does not count here. A separator at position 0 also gives "", the same as no
    // separator at all.
    std::size_t cut = name.find_last_of("\\/");
    return cut == std::string_view::npos ? std::string() : std::string(name.substr(0, cut));
}

std::uint32_t DatNameCheckWord(std::string_view name)
{
    std::string base = DatBaseName(name);
    // For "abc" the low sum is 4+97+98+99 = 298 and the high sum 101+199+298 = 598. An empty base
    // name still passes a non-null pointer, which matters because zlib returns 1 for a null buffer
    // instead of the start value.
    return static_cast<std::uint32_t>(
        adler32(4, reinterpret_cast<const Bytef*>(base.data()), static_cast<uInt>(base.size())));
}

std::vector<datfilerec> ParseDatEntries(const std::uint8_t* bytes, std::size_t size)
{
    if (size < 4) throw platform::FormatError("the directory is truncated (no entry count)");
    std::uint32_t count = le32(bytes);
    if (count > kDatMaxEntries)
        throw platform::FormatError("the directory claims " + std::to_string(count) +
                                    " entries; at most " + std::to_string(kDatMaxEntries) +
                                    " are allowed");
    // Every entry takes at least 25 bytes, so a count the bytes cannot hold is refused before
    // anything is allocated for it.
    if (std::uint64_t(count) * (kDatEntryFixedBytes + 1) > size - 4)
        throw platform::FormatError("the directory claims " + std::to_string(count) +
                                    " entries but is too short to hold them");
    std::vector<datfilerec> out;
    out.reserve(count);
    // pos never passes size, so the size - pos subtractions below cannot wrap around.
    std::size_t pos = 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string where = "entry " + std::to_string(i);
        // Still needed after the check on the count, which assumed the shortest possible names;
        // longer ones can use up the bytes early.
        if (size - pos < 4) throw platform::FormatError("the directory is truncated at " + where);
        std::uint32_t nameLen = le32(bytes + pos);
        pos += 4;
        if (nameLen == 0 || nameLen > kDatMaxNameBytes)
            throw platform::FormatError(where + " has a name length of " + std::to_string(nameLen) +
                                        " (1 to " + std::to_string(kDatMaxNameBytes) + " allowed)");
        // Covers the name and the five words after it, so the reads below need no checks of their
        // own.
        if (size - pos < std::size_t(nameLen) + 20)
            throw platform::FormatError("the directory is truncated at " + where);
        const char* nameBytes = reinterpret_cast<const char*>(bytes + pos);
        const void* nul = std::memchr(nameBytes, 0, nameLen);
        if (!nul) throw platform::FormatError(where + " has a name without its terminating NUL");
        datfilerec rec;
        rec.setName(std::string(nameBytes, static_cast<const char*>(nul) - nameBytes));
        // Steps by the stored length, not the cut one: a stored length of 10 with a NUL at index 5
        // gives a five-character name, but the words still start 10 bytes on.
        pos += nameLen;
        rec.nameCheck = le32(bytes + pos);
        rec.flags = le32(bytes + pos + 4);
        rec.unpackedSize = le32(bytes + pos + 8);
        rec.packedSize = le32(bytes + pos + 12);
        rec.offset = le32(bytes + pos + 16);
        pos += 20;
        out.push_back(std::move(rec));
    }
    return out;
}

std::uint64_t DatDirectorySpan(std::uint64_t fileSize, std::uint32_t lastWord)
{
    if (fileSize < 4 + kDatTrailerSize)
        throw platform::FormatError("the file is too short (" + std::to_string(fileSize) +
                                    " bytes) to be a DAT archive");
    // The smallest directory is 32 bytes: a count word of zero and the trailer.
    if (lastWord < 4 + kDatTrailerSize)
        throw platform::FormatError("the directory size in the trailer (" + std::to_string(lastWord) +
                                    ") is too small");
    // Keeps fileSize - span in ParseDatTail from wrapping. Equality passes and means there is
    // nothing before the count word.
    if (lastWord > fileSize)
        throw platform::FormatError("the directory size in the trailer (" + std::to_string(lastWord) +
                                    " bytes) is larger than the file (" + std::to_string(fileSize) +
                                    " bytes)");
    return lastWord;
}

DatDirectoryImage ParseDatTail(const platform::Bytes& tail, std::uint64_t fileSize)
{
    if (tail.size() < 4 + kDatTrailerSize || tail.size() > fileSize)
        throw platform::FormatError("the file is too short to be a DAT archive");
    std::uint64_t span = DatDirectorySpan(fileSize, le32(tail.data() + tail.size() - 4));
    if (span > tail.size()) throw platform::FormatError("the directory is truncated");
    // The tail may hold more than the directory, so the start is measured back from its end: with
    // 1000 bytes and a span of 200, the count word is at 800.
    const std::uint8_t* dir = tail.data() + (tail.size() - span);
    DatDirectoryImage img;
    img.trailer = DatTrailer::read(tail.data() + tail.size() - kDatTrailerSize);
    // The trailer is left out of the size, so an entry cannot run into it.
    img.entries = ParseDatEntries(dir, static_cast<std::size_t>(span - kDatTrailerSize));
    img.dataEnd = fileSize - span;
    return img;
}

// A cache file starts directly at the count word, so the archive's entry parser serves it
// unchanged.
std::vector<datfilerec> ParseDatCache(const platform::Bytes& bytes)
{
    return ParseDatEntries(bytes.data(), bytes.size());
}

platform::Bytes BuildDatDirectory(const std::vector<datfilerec>& entries, std::uint32_t startWord,
                                  std::uint32_t pathChecksum, std::uint32_t identity)
{
    platform::ByteWriter out;
    // Lies before the count word and is not part of dirSize; writeDirectoryTo passes the file
    // offset of the count word.
    out.u32(startWord);
    out.u32(static_cast<std::uint32_t>(entries.size()));
    std::uint64_t namesTotal = 0;
    for (const datfilerec& e : entries) {
        // Taken from the name itself rather than the record's nameLen, so the length always
        // matches the bytes that follow.
        std::uint32_t nameLen = static_cast<std::uint32_t>(e.name.size() + 1);
        out.u32(nameLen);
        out.bytes(e.name);
        out.u8(0);
        out.u32(e.nameCheck);
        out.u32(e.flags);
        out.u32(e.unpackedSize);
        out.u32(e.packedSize);
        out.u32(e.offset);
        namesTotal += nameLen;
    }
    DatTrailer t;
    t.guid1 = pathChecksum;
    t.guid2 = identity;
    t.guid3 = identity;
    t.magic = kDatMagic;
    t.namesTotal = static_cast<std::uint32_t>(namesTotal);
    // Must be worked out before the trailer is written, since it adds the trailer's size itself
    // and takes off the start word. One entry named "a" makes 34 bytes so far, so dirSize is 34 -
    // 4 + 28 = 58.
    t.dirSize = static_cast<std::uint32_t>(out.size() - 4 + kDatTrailerSize);
    t.write(out);
    return out.take();
}

} // namespace vordat
