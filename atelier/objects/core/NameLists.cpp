// Name-list rows from message-file lines.
#include "atelier/objects/core/NameLists.h"

#include <charconv>

#include "atelier/shell/core/Helpers.h"

namespace atelier {

namespace {

// Turns message-file lines into display rows and finds a row again from its entry number, or the
// number from a row. buildNameRows formats each line that has both braces in the chosen style,
// then parses the text in front of the first "- " and files the row's index under that number. The
// lookups of NameRows use those indices, so the rows must not be reordered or removed afterwards.
std::string nameRow(const std::string& line)
{
    std::string out;
    out.reserve(line.size() + 1);
    int closing = 0;
    for (char c : line) {
        if (c == '{') continue;
        // From the third closing brace on the character is kept as text.
        if (c == '}' && closing < 2) {
            if (closing++ == 0) out += "- ";
            continue;
        }
        out += c;
    }
    return out;
}

// Later braces stay: "{12}{Bonus}" becomes "12- {Bonus}".
std::string effectRow(const std::string& line)
{
    std::string out = line;
    std::size_t open = out.find('{');
    if (open != std::string::npos) out.erase(open, 1);
    std::size_t close = out.find('}');
    if (close != std::string::npos) out.replace(close, 1, "- ");
    return out;
}

// The whole trimmed text must be a number. On "12x" the result is false although n already holds
// 12.
bool parseInt(std::string_view s, std::int32_t& n)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    return ec == std::errc() && end == s.data() + s.size();
}

} // namespace

std::string NameRows::textFor(std::int32_t n) const
{
    auto it = firstRowOf.find(n);
    return it == firstRowOf.end() ? std::to_string(n) : rows[it->second];
}

std::string NameRows::lastTextFor(std::int32_t n) const
{
    auto it = lastRowOf.find(n);
    return it == lastRowOf.end() ? std::string() : rows[it->second];
}

NameRows buildNameRows(const std::vector<std::string>& lines, NameRowStyle style)
{
    NameRows out;
    out.rows.reserve(lines.size());
    for (const std::string& line : lines) {
        if (line.find('{') == std::string::npos || line.find('}') == std::string::npos) continue;
        out.rows.push_back(style == NameRowStyle::Names ? nameRow(line) : effectRow(line));
        std::int32_t n = 0;
        std::size_t dash = out.rows.back().find("- ");
        if (dash != std::string::npos && parseInt(std::string_view(out.rows.back()).substr(0, dash), n))
        {
            // emplace keeps the first row of a repeated number, while the assignment below moves
            // on to the latest.
            out.firstRowOf.emplace(n, out.rows.size() - 1);
            out.lastRowOf[n] = out.rows.size() - 1;
        }
    }
    return out;
}

bool numberOfRow(const std::string& row, std::int32_t& n)
{
    std::vector<std::string> parts;
    SplitDelimited('-', row, parts);
    // A row of a negative entry starts with the separator, so it has no number here, though
    // buildNameRows does index it.
    if (parts.empty() || parts[0].empty()) return false;
    return parseInt(parts[0], n);
}

} // namespace atelier
