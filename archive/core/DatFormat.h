// The game's data archive (DAT) on disk: the directory entry, the trailer, the two check words
// and the reader and writer of a directory image (archive tail or ".inf" cache file).
//
// An archive is: the member blobs from offset 0, the directory start word, the entry count,
// the entries, and a 28-byte trailer whose last word is the size of everything from the count
// word to the end of the file. All numbers are little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bytes.h"

namespace vordat {

constexpr std::uint32_t kDatFlagStored = 1;       // blob holds the file as it is
constexpr std::uint32_t kDatFlagCompressed = 2;   // blob holds one complete zlib stream
constexpr std::uint32_t kDatFlagFolder = 0x400;   // folder entry, no blob
constexpr std::uint32_t kDatMagic = 0x44415431;   // bytes "1TAD" on disk
constexpr std::size_t kDatMaxEntries = 80001;     // entries in one directory
constexpr std::size_t kDatMaxNameBytes = 256;     // name bytes including the terminating NUL
constexpr std::size_t kDatTrailerSize = 28;
constexpr std::size_t kDatEntryFixedBytes = 24;   // an entry's bytes besides its name
// Sizes and offsets are held as signed 32-bit values by the game's tools.
constexpr std::uint64_t kDatMaxArchiveSize = 0x7FFFFFFF;

// One directory entry.
struct datfilerec {
    std::uint32_t nameLen = 1;      // bytes of name + 1 (its NUL); kept equal whenever name changes
    std::uint8_t deleted = 0;       // marked for deletion; dropped by the next rebuild
    std::string name;               // relative path with backslashes, no drive
    std::uint8_t extracted = 0;     // extracted since the mark was last cleared
    std::uint32_t nameCheck = 0;    // DatNameCheckWord of the name; 0 for a folder
    std::uint32_t flags = 0;        // kDatFlagStored, kDatFlagCompressed or kDatFlagFolder
    std::uint32_t unpackedSize = 0;
    std::uint32_t packedSize = 0;
    std::uint32_t offset = 0;

    bool isFolder() const { return flags == kDatFlagFolder; }
    bool isMember() const { return flags == kDatFlagStored || flags == kDatFlagCompressed; }
    // Bytes the blob takes in the archive.
    std::uint32_t blobSize() const { return flags == kDatFlagStored ? unpackedSize : packedSize; }
    void setName(std::string n)
    {
        name = std::move(n);
        nameLen = static_cast<std::uint32_t>(name.size() + 1);
    }
};

// The last 28 bytes of an archive.
struct DatTrailer {
    std::uint32_t guid0 = 0;
    std::uint32_t guid1 = 0;        // DatPathChecksum of the archive's path
    std::uint32_t guid2 = 0;        // identity word
    std::uint32_t guid3 = 0;        // identity word again; repeated by the next directory write
    std::uint32_t magic = kDatMagic;
    std::uint32_t namesTotal = 0;   // sum of the entries' name lengths
    std::uint32_t dirSize = 0;      // bytes from the count word to the end of the file

    static DatTrailer read(const std::uint8_t* bytes28);
    void write(platform::ByteWriter& out) const;
};

// Checksum of an archive's path (trailer word 1): the most-significant-bit-first CRC with
// polynomial 0x04C11DB7, register from 0xFFFFFFFF, four zero bytes fed after the data and no
// final inversion. "abc" gives 0xAD13F0CA.
std::uint32_t DatPathChecksum(std::string_view path);

// The base name of a member, which the name check word covers: the text after the last backslash
// or drive colon (a "/" does not separate), cut before its last dot ("art\item\sword.art" ->
// "sword", "a/../b.txt" -> "a/../b", ".hidden" -> "").
std::string DatBaseName(std::string_view name);
// The last component of a name, for the file it is written to and the list that shows it: the
// text after the last backslash, slash or drive colon ("art\item\sword.art" -> "sword.art").
std::string DatBareName(std::string_view name);
// The folder part of a name without the trailing backslash ("" at the archive root).
std::string DatFolderPart(std::string_view name);

// Name check word: Adler-32 of the base name with the first sum started at 4 ("abc" gives
// 0x0256012A, an empty base name 4).
std::uint32_t DatNameCheckWord(std::string_view name);

// A parsed directory image.
struct DatDirectoryImage {
    std::vector<datfilerec> entries;
    DatTrailer trailer;             // zero for a cache file
    std::uint64_t dataEnd = 0;      // offset of the count word: every blob must end before it
};

// Reads the count word and the entries that fill `size` bytes (or fewer), checking every length
// against the bounds and the limits; throws platform::FormatError naming the fault. A name
// holding a NUL before its end is cut there and its name length follows the cut name.
std::vector<datfilerec> ParseDatEntries(const std::uint8_t* bytes, std::size_t size);

// Parses the directory of an archive from its tail. `tail` holds the last `tail.size()` bytes
// of a file of `fileSize` bytes; it must cover the whole directory (DatDirectorySpan tells how
// much). Throws platform::FormatError for a file whose tail does not describe a directory.
DatDirectoryImage ParseDatTail(const platform::Bytes& tail, std::uint64_t fileSize);

// The number of bytes at the end of the file that hold the directory (count word to the end),
// from the file's size and its last four bytes. Throws platform::FormatError when they do not
// describe a directory inside the file.
std::uint64_t DatDirectorySpan(std::uint64_t fileSize, std::uint32_t lastWord);

// Parses a ".inf" cache file (count and entries, no trailer).
std::vector<datfilerec> ParseDatCache(const platform::Bytes& bytes);

// The directory image appended to an archive: start word, count, entries, trailer.
platform::Bytes BuildDatDirectory(const std::vector<datfilerec>& entries, std::uint32_t startWord,
                                  std::uint32_t pathChecksum, std::uint32_t identity);

} // namespace vordat
