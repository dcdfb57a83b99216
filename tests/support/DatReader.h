// A small archive reader of the tests' own, written from the layout and not from the library:
// it finds the directory through the last word of the file, reads every entry field by field
// and unpacks a member with zlib directly. Tests read back what the program wrote with it, so a
// fault shared by the library's writer and reader cannot hide.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

namespace dattest {

struct ReadEntry {
    std::string name;
    std::uint32_t nameCheck = 0;
    std::uint32_t flags = 0;
    std::uint32_t unpacked = 0;
    std::uint32_t packed = 0;
    std::uint32_t offset = 0;
};

struct ReadArchive {
    std::vector<std::uint8_t> file;   // the whole file
    std::uint32_t startWord = 0;      // the directory start word
    std::vector<ReadEntry> entries;
    std::uint32_t guid[4] = {};
    std::uint32_t magic = 0, namesTotal = 0, dirSize = 0;

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const ReadEntry& e : entries) out.push_back(e.name);
        return out;
    }
    // The member's file data: a stored blob as it is, a compressed one through zlib.
    std::string member(const std::string& name) const
    {
        for (const ReadEntry& e : entries) {
            if (e.name != name) continue;
            if (e.flags == 1) return std::string(file.begin() + e.offset, file.begin() + e.offset + e.unpacked);
            if (e.flags != 2) throw std::runtime_error("not a member: " + name);
            if (std::uint64_t(e.offset) + e.packed > file.size()) throw std::runtime_error("blob past the end");
            std::string out(e.unpacked, '\0');
            uLongf outLen = e.unpacked;
            int rc = ::uncompress(reinterpret_cast<Bytef*>(out.data()), &outLen, file.data() + e.offset, e.packed);
            if (rc != Z_OK || outLen != e.unpacked) throw std::runtime_error("bad stream: " + name);
            return out;
        }
        throw std::runtime_error("no entry " + name);
    }
    // Every member's file data by its stored name (folder entries left out).
    std::map<std::string, std::string> memberFiles() const
    {
        std::map<std::string, std::string> out;
        for (const ReadEntry& e : entries)
            if (e.flags != 0x400) out[e.name] = member(e.name);
        return out;
    }
    // The blob bytes of a member as they lie in the file.
    std::vector<std::uint8_t> blob(const ReadEntry& e) const
    {
        std::uint32_t n = e.flags == 1 ? e.unpacked : e.packed;
        return std::vector<std::uint8_t>(file.begin() + e.offset, file.begin() + e.offset + n);
    }
};

inline std::uint32_t readU32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    if (at + 4 > b.size()) throw std::runtime_error("read past the end of the archive");
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

// Reads the archive; throws std::runtime_error when its tail does not describe a directory.
inline ReadArchive readArchive(const std::filesystem::path& path)
{
    ReadArchive a;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    a.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const std::vector<std::uint8_t>& b = a.file;
    if (b.size() < 36) throw std::runtime_error("too short for an archive");
    const std::size_t end = b.size();
    for (int i = 0; i < 4; ++i) a.guid[i] = readU32(b, end - 28 + 4 * i);
    a.magic = readU32(b, end - 12);
    a.namesTotal = readU32(b, end - 8);
    a.dirSize = readU32(b, end - 4);
    if (a.dirSize > end || end - a.dirSize < 4) throw std::runtime_error("directory size outside the file");
    std::size_t at = end - a.dirSize;
    a.startWord = readU32(b, at - 4);
    std::uint32_t count = readU32(b, at);
    at += 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        ReadEntry e;
        std::uint32_t len = readU32(b, at);
        at += 4;
        if (len == 0 || at + len > end) throw std::runtime_error("bad name length");
        e.name.assign(reinterpret_cast<const char*>(&b[at]), len - 1);
        if (b[at + len - 1] != 0) throw std::runtime_error("name without its NUL");
        at += len;
        e.nameCheck = readU32(b, at);
        e.flags = readU32(b, at + 4);
        e.unpacked = readU32(b, at + 8);
        e.packed = readU32(b, at + 12);
        e.offset = readU32(b, at + 16);
        at += 20;
        a.entries.push_back(std::move(e));
    }
    if (at != end - 28) throw std::runtime_error("the entries do not end at the trailer");
    return a;
}

// Adler-32 of the base name (no folders, cut before its last dot) with the first sum from 4.
inline std::uint32_t nameCheckWord(const std::string& name)
{
    std::string base = name.substr(name.find_last_of('\\') + 1);
    if (auto dot = base.rfind('.'); dot != std::string::npos) base = base.substr(0, dot);
    return static_cast<std::uint32_t>(
        adler32(4, reinterpret_cast<const Bytef*>(base.data()), static_cast<uInt>(base.size())));
}

// The rules of the layout a written archive keeps, each a test failure when broken: the magic
// "1TAD", the directory start word, the names total, each member's name check and kind, and
// folder entries with every number zero.
inline void expectWellFormed(const ReadArchive& a)
{
    EXPECT_EQ(a.magic, 0x44415431u) << "magic";
    EXPECT_EQ(a.startWord, a.file.size() - a.dirSize) << "directory start word";
    std::uint32_t names = 0;
    for (const ReadEntry& e : a.entries) {
        names += static_cast<std::uint32_t>(e.name.size()) + 1;
        if (e.flags == 0x400) {
            EXPECT_EQ(e.nameCheck + e.unpacked + e.packed + e.offset, 0u) << e.name;
            continue;
        }
        EXPECT_EQ(e.nameCheck, nameCheckWord(e.name)) << e.name;
        EXPECT_TRUE(e.flags == 1 || e.flags == 2) << e.name;
    }
    EXPECT_EQ(names, a.namesTotal);
}

} // namespace dattest
