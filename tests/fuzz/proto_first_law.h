// The first law of the prototype editors, for the prototype fuzz targets: what the reader accepts,
// the writer writes back as the same bytes, or the difference is one the format's rule makes. Here
// are the pieces of that rule the targets check against, written from the format's description and
// not taken from the writer: the canonical script array and the dense kind-block arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Bytes.h"

namespace protolaw {

inline std::uint32_t u32(const platform::Bytes& b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

// Fails the run, naming the law that was broken.
inline void require(bool holds, const char* law)
{
    if (holds) return;
    std::fprintf(stderr, "first law broken: %s\n", law);
    std::abort();
}

inline constexpr std::size_t kPresence = 0x164;
inline constexpr std::size_t kScripts = 0x165;
inline constexpr std::size_t kScriptsSize = 456;  // 12 header, 36 x 12 entries, 12 bitset
inline constexpr std::size_t kKind = 0x39A;
inline constexpr std::size_t kArraySize = 45;     // presence, 12 header, 5 x 4 values, 12 bitset

// The script array as every writer puts it: presence byte 1, element size 12, 36 entries, tag 108,
// two bitset words with every attach point present.
inline bool canonicalScripts(const platform::Bytes& b)
{
    if (b.size() < kScripts + kScriptsSize || b[kPresence] != 1) return false;
    const std::size_t trailer = kScripts + 12 + 36 * 12;
    return u32(b, kScripts) == 12 && u32(b, kScripts + 4) == 36 && u32(b, kScripts + 8) == 108 &&
           u32(b, trailer) == 2 && u32(b, trailer + 4) == 0xFFFFFFFFu && u32(b, trailer + 8) == 0xFu;
}

// A kind-block array as the writers put it: present, element size 4, five values, its tag, two
// bitset words naming the five columns.
inline bool denseArray(const platform::Bytes& b, std::size_t at, std::uint32_t tag)
{
    if (b.size() < at + kArraySize || b[at] != 1) return false;
    return u32(b, at + 1) == 4 && u32(b, at + 5) == 5 && u32(b, at + 9) == tag && u32(b, at + 33) == 2 &&
           u32(b, at + 37) == 0x1Fu && u32(b, at + 41) == 0;
}

// The canonical armor and weapon layouts: the script array, then the item block, then the arrays
// of the kind block at their fixed offsets (armor: resistances with tags 4 and 3; weapons: damage
// with tags 4, 3 and 0).
inline bool canonicalArmor(const platform::Bytes& b)
{
    return canonicalScripts(b) && denseArray(b, kKind, 4) && denseArray(b, kKind + kArraySize, 3);
}
inline bool canonicalWeapon(const platform::Bytes& b)
{
    return canonicalScripts(b) && denseArray(b, kKind, 4) && denseArray(b, kKind + kArraySize, 3) &&
           denseArray(b, kKind + 2 * kArraySize, 0);
}

// The canonical script array of the given entries (12 bytes each), as the format describes it.
inline platform::Bytes scriptArray(const platform::Bytes& entries)
{
    platform::Bytes a;
    auto put = [&a](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) a.push_back(std::uint8_t(v >> (8 * i)));
    };
    put(12);
    put(36);
    put(108);
    a.insert(a.end(), entries.begin(), entries.end());
    put(2);
    put(0xFFFFFFFFu);
    put(0xFu);
    return a;
}

// The elements an array of the file holds, each with the index its bitset gives it (the i-th set
// bit, counted from bit 0 of the first word; -1 when none is left), read here from the bytes as
// the format describes them. Nothing when the array runs past the file (the reader refuses such).
struct StoredArray {
    bool present = false;
    std::uint32_t elementSize = 0;
    std::vector<std::pair<std::size_t, int>> elements;  // offset of the element, its index
    std::size_t end = 0;                                 // behind the array
};

inline std::optional<StoredArray> storedArray(const platform::Bytes& b, std::size_t at, bool presenceByte)
{
    StoredArray a;
    if (presenceByte) {
        if (at >= b.size()) return std::nullopt;
        a.present = b[at] == 1;
        ++at;
        if (!a.present) {
            a.end = at;
            return a;
        }
    } else {
        a.present = true;
    }
    if (at + 12 > b.size()) return std::nullopt;
    a.elementSize = u32(b, at);
    const std::uint64_t count = u32(b, at + 4);
    const std::uint64_t payload = count * a.elementSize;
    if (payload > b.size() || at + 12 + payload + 4 > b.size()) return std::nullopt;
    const std::size_t words = at + 12 + static_cast<std::size_t>(payload);
    const std::uint64_t wordCount = u32(b, words);
    if (words + 4 + 4 * wordCount > b.size()) return std::nullopt;
    std::size_t bit = 0;
    for (std::size_t i = 0; i < count; ++i) {
        int index = -1;
        for (; bit < 32 * wordCount; ++bit)
            if (u32(b, words + 4 + 4 * (bit / 32)) & (1u << (bit % 32))) {
                index = static_cast<int>(bit++);
                break;
            }
        a.elements.emplace_back(at + 12 + i * a.elementSize, index);
    }
    a.end = words + 4 + 4 * static_cast<std::size_t>(wordCount);
    return a;
}

// Every element the file's array holds is written at the place its index gives, as the same value
// (an element of fewer than four bytes as the same number): no value the file holds is dropped.
// `place(index)` is the offset of that index's element in the written file, 0 when it has none.
template <typename Place>
inline void requireEveryElementKept(const platform::Bytes& in, const StoredArray& a, const platform::Bytes& out,
                                    std::size_t written, Place place, const char* law)
{
    for (const auto& [offset, index] : a.elements) {
        const std::size_t to = index < 0 ? 0 : place(index);
        require(to != 0, law);
        for (std::size_t k = 0; k < written; ++k) {
            const std::uint8_t was = k < a.elementSize ? in[offset + k] : 0;
            require(out[to + k] == was, law);
        }
    }
}

} // namespace protolaw
