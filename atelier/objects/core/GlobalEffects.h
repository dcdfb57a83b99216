// The effect entries of "Conf\effect.mes": one line "{N}{change, change, ...} //comment" per
// effect, read as rows for the global-effects editor and written back line by line.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace atelier {

// The statistic and skill names of the "Select Stat" list; the row of dashes between the
// statistics and the skills cannot be added.
inline constexpr std::size_t kEffectStatCount = 60;
extern const std::array<const char*, kEffectStatCount> kEffectStatNames;
inline constexpr const char* kEffectStatSeparator = "--------------";
inline constexpr std::array<const char*, 6> kEffectOperators = {"+", "-", "*", "/", "min ", "max "};

struct EffectListRow {
    std::string row;      // "0120: st +1, dx -1"
    std::string comment;  // the whole text after the first "//", trimmed
    // False when the editor cannot show the entry in its parts and write it back with the same
    // meaning (see EffectLineIsWhole): the row then shows the whole text, has no comment of its
    // own, and the editor leaves the entry's lines as they are.
    bool whole = true;
};

// Whether the line of entry n is one the editor can rewrite from its change list and comment with
// the same meaning: "{n}{changes}" from the line's start, closed on that line, followed by nothing
// or by blanks and a "//" comment; the changes hold no brace and no "//" and do not begin with a
// double quote; nothing behind them holds a brace (no second entry, no braces in the comment).
bool EffectLineIsWhole(const std::string& line, std::int32_t n);

// The entries 50..last of the effect file in file order (a sequential pass: entries out of
// increasing order are passed over, as in every other effect list of the program). The entry
// text is taken whole ("#" included), since the editor writes it back. A missing file gives no
// rows.
std::vector<EffectListRow> LoadEffectRows(const std::filesystem::path& file, std::int32_t last);

// The row of effect n for the entry text as ReadMesEntry returns it (comment included). A
// comment holding "/" is kept whole, so saving it unchanged loses nothing.
EffectListRow MakeEffectRow(std::int32_t n, const std::string& entryText);

// The changes a row shows: all the text after its first ":", split at ",", each part without
// its leading blank; none when that text is blank.
std::vector<std::string> EffectRowChanges(const std::string& row);

// One change row: the name in lower case, a blank, the operator, the value and "%" for percent.
std::string EffectChangeText(const std::string& statName, const std::string& op, const std::string& value,
                             bool percent);

// The row after a save: the row's first four characters, ": " and the changes joined by ", ".
std::string EffectRowAfterSave(const std::string& row, const std::vector<std::string>& changes);

// The entry line "{N}{changes} //comment", "{N}{ } //comment" without changes.
std::string EffectEntryLine(std::int32_t n, const std::vector<std::string>& changes, const std::string& comment);

// Replaces every line of effect n in the file; false when the file has no line of n (nothing
// is added then). Throws platform::IoError when the file is missing or cannot be written.
bool SaveEffectEntry(const std::filesystem::path& file, std::int32_t n, const std::vector<std::string>& changes,
                     const std::string& comment);

} // namespace atelier
