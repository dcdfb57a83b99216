// The rows of the ateliers' name lists, built from a message file's lines in one pass: every
// line holding both "{" and "}" becomes a row ("{8018}{Leather Armor}" gives "8018- Leather
// Armor"), and the first and the last row of each entry number are remembered to show a stored
// number.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace atelier {

enum class NameRowStyle {
    Names,    // every "{" removed, the first "}" becomes "- ", the next "}" removed
    Effects,  // only the first "{" removed and the first "}" becomes "- "
};

struct NameRows {
    std::vector<std::string> rows;
    std::unordered_map<std::int32_t, std::size_t> firstRowOf;  // entry number -> row
    std::unordered_map<std::int32_t, std::size_t> lastRowOf;

    // The first row of entry n, or n as text when the file has none (the armor and weapon lists).
    std::string textFor(std::int32_t n) const;
    // The last row of entry n, or nothing when the file has none (the item atelier's lists).
    std::string lastTextFor(std::int32_t n) const;
};

NameRows buildNameRows(const std::vector<std::string>& lines, NameRowStyle style);

// The number in front of a chosen row's first "-"; false when that part is empty or no number.
bool numberOfRow(const std::string& row, std::int32_t& n);

} // namespace atelier
