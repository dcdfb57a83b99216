// A small reader of the game's data archives, written from the archive layout for the tests
// (not the archive library): the directory is found through the trailer's last word, each entry
// is read field by field, and compressed members are inflated with zlib.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/Files.h"

namespace archivetest {

struct Entry {
    std::uint32_t nameCheck = 0;
    std::uint32_t flags = 0;
    std::uint32_t unpacked = 0;
    std::uint32_t packed = 0;
    std::uint32_t offset = 0;
    std::string data;  // the member's file, inflated
};

struct Archive {
    std::map<std::string, Entry> members;  // by stored name
    std::map<std::string, Entry> folders;
};

inline std::uint32_t u32(const std::string& b, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// Adler-32 of the base name (no folders, cut before its last dot) with the first sum from 4.
inline std::uint32_t nameCheckWord(const std::string& name)
{
    std::string base = name.substr(name.find_last_of("\\") + 1);
    if (auto dot = base.rfind('.'); dot != std::string::npos) base = base.substr(0, dot);
    return static_cast<std::uint32_t>(
        adler32(4, reinterpret_cast<const Bytef*>(base.data()), static_cast<uInt>(base.size())));
}

// Reads the whole archive; every fault of the layout is a test failure.
inline Archive readArchive(const std::filesystem::path& file)
{
    Archive out;
    const std::string b = platform::readFileText(file);
    EXPECT_GE(b.size(), 36u) << file;
    if (b.size() < 36) return out;
    // Trailer: GUID words, the magic "1TAD", the names total and the directory size.
    EXPECT_EQ(b.substr(b.size() - 12, 4), "1TAD");
    const std::uint32_t namesTotal = u32(b, b.size() - 8);
    const std::uint32_t dirSize = u32(b, b.size() - 4);
    EXPECT_LE(dirSize + 4u, b.size());
    if (dirSize + 4u > b.size()) return out;
    std::size_t at = b.size() - dirSize;
    EXPECT_EQ(u32(b, at - 4), at) << "directory start word";
    const std::uint32_t count = u32(b, at);
    at += 4;
    std::uint32_t names = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t nameLen = u32(b, at);
        EXPECT_GE(nameLen, 1u);
        EXPECT_EQ(b[at + 4 + nameLen - 1], '\0');
        std::string name = b.substr(at + 4, nameLen - 1);
        names += nameLen;
        at += 4 + nameLen;
        Entry e{u32(b, at), u32(b, at + 4), u32(b, at + 8), u32(b, at + 12), u32(b, at + 16), {}};
        at += 20;
        if (e.flags == 0x400) {
            EXPECT_EQ(e.nameCheck + e.unpacked + e.packed + e.offset, 0u) << name;
            out.folders[name] = e;
            continue;
        }
        EXPECT_EQ(e.nameCheck, nameCheckWord(name)) << name;
        if (e.flags == 1) {
            e.data = b.substr(e.offset, e.unpacked);
        } else {
            EXPECT_EQ(e.flags, 2u) << name;
            EXPECT_LE(std::size_t(e.offset) + e.packed, b.size()) << name;
            std::string data(e.unpacked, '\0');
            uLongf size = e.unpacked;
            EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(data.data()), &size,
                                 reinterpret_cast<const Bytef*>(b.data() + e.offset), e.packed),
                      Z_OK)
                << name;
            EXPECT_EQ(size, e.unpacked) << name;
            e.data = data;
        }
        out.members[name] = e;
    }
    EXPECT_EQ(at, b.size() - 28) << "entries fill the directory";
    EXPECT_EQ(names, namesTotal);
    return out;
}

// The member names of an archive.
inline std::vector<std::string> memberNames(const Archive& a)
{
    std::vector<std::string> out;
    for (const auto& [name, e] : a.members) out.push_back(name);
    return out;
}

} // namespace archivetest
