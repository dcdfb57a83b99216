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
    // False when saving the row unchanged would not give back the entry's bytes (several lines,
    // its number on another line too, another entry on its line, a tab, a quote, a lone CR, "//"
    // or braces where the row cannot keep them): the row then shows the whole text, has no
    // comment of its own, and the editor leaves the entry as it is.
    bool whole = true;
};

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

// What the editor writes between the braces of an entry: the changes joined by ", ", a single
// blank for none.
std::string EffectEntryBody(const std::vector<std::string>& changes);
// What it writes behind the closing brace: the entry's own tail with its comment replaced (the
// blanks around the comment and before "//" kept), or " //comment" for an entry without one.
std::string EffectEntryTail(const std::string& tail, const std::string& comment);

// Rewrites the line of effect n, and nothing else; false when the file has no line of n (nothing
// is added then). Saving what the entry already holds writes nothing. Throws MesEntryLocked,
// writing nothing, when the entry as the file holds it now cannot be written back as it stands,
// and platform::IoError when the file is missing or cannot be written.
bool SaveEffectEntry(const std::filesystem::path& file, std::int32_t n, const std::vector<std::string>& changes,
                     const std::string& comment);

} // namespace atelier
