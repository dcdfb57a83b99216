// Skills, spell colleges, tech disciplines and schematics: the skill byte codec, the point
// counter rule and the names of the tech schematics.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voredit {

// A skill byte is level 0..5 plus a rank code.
inline constexpr std::array<std::string_view, 4> kRankNames{"None", "Apprentice", "Expert", "Master"};
inline constexpr std::array<int, 4> kRankCodes{0, 64, 128, 192};
inline constexpr int kSkillRows = 16;
inline constexpr int kColleges = 16;
inline constexpr int kDisciplines = 8;

struct SkillValue {
    int level;
    int rank;  // index into kRankNames
};
// Decodes a byte in one of the four bands (0..5, 65..69, 129..133, 193..197); nothing outside them.
std::optional<SkillValue> decodeSkill(int byte);
// A byte outside the bands, read the way it is written: its low six bits as the level and its
// top two bits as the rank (a step over a blank row starts from these).
SkillValue storedSkill(int byte);
// level + the rank code of the rank text; an unknown rank text counts as "None".
int encodeSkill(int level, std::string_view rankText);

// A magick or tech point counter moved by a level change: a counter at 0 stays at 0 when the
// level changes; otherwise it moves by the same amount, kept within a byte.
int moveCounter(int counter, int delta);

struct SchematicName {
    int id;
    std::string_view name;
};
// The 62 tech schematics in id order.
const std::vector<SchematicName>& schematicNames();
std::optional<std::string_view> schematicName(int id);
std::optional<int> schematicId(std::string_view name);

} // namespace voredit
