// The save image as the editor sees it: the whole file as bytes, the byte patterns that locate
// a character's record, and the fixed places of the record relative to its statistics header.
// Positions are 0-based indexes into the image; places are given relative to P, the index of the
// first byte of the statistics header.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Bytes.h"

namespace voredit {

using platform::Bytes;

// 01 04 00 00 00 1C: the first bytes of every character's statistics block.
inline constexpr std::array<std::uint8_t, 6> kStatsHeader{0x01, 0x04, 0x00, 0x00, 0x00, 0x1C};
// 01 04 00 00: the start of an array block (the schematics of the main character use one).
inline constexpr std::array<std::uint8_t, 4> kArrayBlock{0x01, 0x04, 0x00, 0x00};
// 30 60: the marker before a character whose health adjustment sits 12 bytes after it.
inline constexpr std::array<std::uint8_t, 2> kHealthMarker{0x30, 0x60};

// How far after a companion's pattern its statistics header may start (both ends included).
inline constexpr std::size_t kMemberWindow = 60;
// The last place of a record the editor touches is P+406, so a record needs 407 bytes.
inline constexpr std::size_t kRecordSpan = 407;

// The statistics in the order of the character sheet.
enum Stat { Strength, Constitution, Dexterity, Beauty, Intelligence, Perception, Willpower, Charisma };
inline constexpr int kStatCount = 8;

// Places of the record relative to P.
namespace place {
inline constexpr std::array<std::size_t, kStatCount> stat{13, 21, 17, 25, 29, 33, 37, 41};
inline constexpr std::size_t level = 81;
inline constexpr std::size_t alignment = 89;  // 4 bytes, signed 32-bit little-endian
inline constexpr std::size_t fatePoints = 93;
inline constexpr std::size_t characterPoints = 97;
inline constexpr std::size_t magickPoints = 101;
inline constexpr std::size_t techPoints = 105;
inline constexpr std::size_t age = 113;
inline constexpr std::size_t gender = 117;
inline constexpr std::size_t race = 121;
inline constexpr std::size_t fatigueAdjustment = 376;
inline constexpr std::size_t backgroundMale = 401;    // low byte, high byte at +1
inline constexpr std::size_t backgroundFemale = 405;  // low byte, high byte at +1
// Skill rows 1..16: twelve skills from P+150, four tech skills from P+223.
inline constexpr std::size_t skill(int row) { return row <= 12 ? 150 + 4 * (row - 1) : 223 + 4 * (row - 13); }
// Spell colleges 1..16 and tech disciplines 1..8.
inline constexpr std::size_t college(int k) { return 264 + 4 * (k - 1); }
inline constexpr std::size_t discipline(int k) { return 332 + 4 * (k - 1); }
} // namespace place

// The health adjustment lies this far after the health marker.
inline constexpr std::size_t kHealthAdjustmentOffset = 12;

// Reads a save file whole; throws platform::IoError when it cannot be read.
Bytes readSaveFile(const std::filesystem::path& path);
// Writes the image whole through a temporary file renamed over the target.
void writeSaveFile(const std::filesystem::path& path, const Bytes& image);

// First index at or after `from` and at most `last` where the pattern matches completely.
std::optional<std::size_t> findForward(const Bytes& image, const std::uint8_t* pattern, std::size_t n,
                                       std::size_t from, std::size_t last);
// First index scanning down from `from` to `downTo` (both included) where the pattern matches
// completely; candidates whose pattern would run past the end do not match.
std::optional<std::size_t> findBackward(const Bytes& image, const std::uint8_t* pattern, std::size_t n,
                                        std::size_t from, std::size_t downTo);

// The first occurrence of the name's bytes (the name as the game's single-byte text); nothing
// for an empty name.
std::optional<std::size_t> findName(const Bytes& image, std::string_view nameBytes);
// The statistics header nearest before the name (scanning down from one past the name's start).
std::optional<std::size_t> findStatsBefore(const Bytes& image, std::size_t namePos);
// The health marker nearest before P; the adjustment place is the result + 12.
std::optional<std::size_t> findHealthMarker(const Bytes& image, std::size_t p);
// A companion's pattern, first occurrence from the start.
std::optional<std::size_t> findPattern(const Bytes& image, const Bytes& pattern);
// The statistics header within kMemberWindow bytes after a companion's pattern.
std::optional<std::size_t> findMemberStats(const Bytes& image, std::size_t patternPos);
// Whether every place of a record at P lies inside the image.
bool recordFits(const Bytes& image, std::size_t p);

// The main character's found schematics: a block starting at S, the element count's low byte
// at S+5 and element i's 16-bit id at S+13+4i (low) and S+14+4i (high).
struct SchematicArray {
    std::size_t s = 0;
    std::size_t count = 0;  // as stored, cut down to the elements the image holds
};
// The second 01 04 00 00 block scanning down from one past the name's start (the first is the
// character's own statistics header); nothing when there are fewer than two.
std::optional<SchematicArray> findSchematicArray(const Bytes& image, std::size_t namePos);
int schematicIdAt(const Bytes& image, const SchematicArray& array, std::size_t element);

// Turns pattern text of two hexadecimal digits a byte ("3B07000002") into bytes.
Bytes patternBytes(std::string_view hex);

} // namespace voredit
