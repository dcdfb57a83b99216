// Hand-made archive images for the archive tests: entries and trailers laid out byte by byte,
// so a test can build a crafted or damaged archive without going through the library.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/core/DatFormat.h"
#include "archive/core/DatLib.h"
#include "platform/Bytes.h"
#include "platform/Files.h"

namespace dattest {

struct RawEntry {
    std::string name;              // written as it stands, then a NUL unless noNul
    std::uint32_t flags = vordat::kDatFlagCompressed;
    std::uint32_t unpacked = 0;
    std::uint32_t packed = 0;
    std::uint32_t offset = 0;
    std::int64_t nameLenOverride = -1;  // >= 0: this name length instead of the real one
    bool noNul = false;
};

// Data area, start word, count, entries and a trailer whose directory size is computed
// (or `dirSizeOverride` when >= 0) and whose count is entries.size() (or `countOverride`).
inline platform::Bytes archiveImage(const platform::Bytes& data, const std::vector<RawEntry>& entries,
                                    std::int64_t dirSizeOverride = -1, std::int64_t countOverride = -1)
{
    platform::ByteWriter w;
    w.bytes(data);
    w.u32(static_cast<std::uint32_t>(data.size() + 4));
    std::size_t countAt = w.size();
    w.u32(static_cast<std::uint32_t>(countOverride >= 0 ? countOverride : entries.size()));
    std::uint32_t names = 0;
    for (const RawEntry& e : entries) {
        std::uint32_t len = static_cast<std::uint32_t>(e.name.size() + (e.noNul ? 0 : 1));
        if (e.nameLenOverride >= 0) len = static_cast<std::uint32_t>(e.nameLenOverride);
        w.u32(len);
        w.bytes(e.name);
        if (!e.noNul) w.u8(0);
        w.u32(vordat::DatNameCheckWord(e.name));
        w.u32(e.flags);
        w.u32(e.unpacked);
        w.u32(e.packed);
        w.u32(e.offset);
        names += len;
    }
    std::uint32_t dirSize = static_cast<std::uint32_t>(w.size() - countAt + 28);
    w.u32(0);
    w.u32(0);
    w.u32(0x1234);
    w.u32(0x1234);
    w.u32(vordat::kDatMagic);
    w.u32(names);
    w.u32(dirSizeOverride >= 0 ? static_cast<std::uint32_t>(dirSizeOverride) : dirSize);
    return w.take();
}

// An archive of `count` compressed members named <folder>m<number>.mes, all sharing one small
// blob, laid out byte by byte so that one of any size is made quickly.
inline void writeManyMemberArchive(const std::filesystem::path& archive, std::size_t count, const std::string& folder)
{
    const platform::Bytes blob = {0x78, 0xDA, 0xAB, 0x00, 0x00, 0x00, 0x79, 0x00, 0x79};  // zlib stream of "x"
    std::vector<RawEntry> entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        entries.push_back({folder + "m" + std::to_string(i) + ".mes", vordat::kDatFlagCompressed, 1,
                           static_cast<std::uint32_t>(blob.size()), 0});
    platform::writeFileAtomic(archive, archiveImage(blob, entries));
}

inline platform::Bytes patternBytes(std::size_t n, unsigned seed = 1)
{
    platform::Bytes b(n);
    std::uint32_t x = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        // Half-compressible: runs of repeated bytes mixed with noise.
        b[i] = (i / 64) % 2 ? static_cast<std::uint8_t>(x >> 24) : static_cast<std::uint8_t>(i / 64);
    }
    return b;
}

// The names of the directory's entries, in order.
inline std::vector<std::string> entryNames(const vordat::datfileheader& dat)
{
    std::vector<std::string> names;
    for (const vordat::datfilerec& e : dat.entries) names.push_back(e.name);
    return names;
}

// The ".inf" cache of an archive file: its directory's count word and entries, without the
// start word and the trailer.
inline platform::Bytes cacheOf(const std::filesystem::path& archive)
{
    const platform::Bytes file = platform::readFile(archive);
    const std::uint32_t span = platform::getU32(file, file.size() - 4, "directory size");
    return platform::Bytes(file.end() - span, file.end() - vordat::kDatTrailerSize);
}

} // namespace dattest
