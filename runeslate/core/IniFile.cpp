// Ini files and comma text.
#include "runeslate/core/IniFile.h"

#include <algorithm>
#include <system_error>

#include "platform/Files.h"
#include "runeslate/core/Words.h"

namespace runeslate {

namespace fs = std::filesystem;

namespace {

// Only spaces and tabs count as blanks here. A text made up of nothing else leaves the two ends
// meeting, so the result is empty.
std::string trim(std::string_view s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return std::string(s.substr(a, b - a));
}

// The section name of a heading line, or nothing.
std::optional<std::string> sectionOf(const std::string& line)
{
    // Blanks before the bracket and inside it are dropped, and whatever follows the first "]" is
    // ignored: " [ a ] x" names section "a". An empty "[]" still counts as a heading, with an
    // empty name.
    std::string t = trim(line);
    if (t.size() < 2 || t.front() != '[') return std::nullopt;
    std::size_t close = t.find(']');
    if (close == std::string::npos) return std::nullopt;
    return trim(std::string_view(t).substr(1, close - 1));
}

// The key of a "key=value" line, or nothing (comments and other lines).
std::optional<std::string> keyOf(const std::string& line)
{
    // The first "=" ends the key, so "a=b=c" has the key "a". A line starting with "=" gives an
    // empty key, not nothing.
    std::string t = trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
    std::size_t eq = t.find('=');
    if (eq == std::string::npos) return std::nullopt;
    return trim(std::string_view(t).substr(0, eq));
}

// A value the reader would change (blanks at its ends trimmed, a pair of enclosing quotes taken
// away) is written inside one more pair of double quotes: the reader trims the line and takes
// exactly that pair away.
std::string storedForm(std::string_view value)
{
    // A value of one quote character is not a pair, so it is stored bare, and the reader's own
    // length test leaves it alone too. The value "a" with its quotes is stored as ""a"", from
    // which the reader takes the outer pair.
    const bool blankEnd = !value.empty() && (value.front() == ' ' || value.front() == '\t' ||
                                             value.back() == ' ' || value.back() == '\t');
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    if (!blankEnd && !quoted) return std::string(value);
    return "\"" + std::string(value) + "\"";
}

} // namespace

IniFile IniFile::parse(std::string_view text)
{
    IniFile ini;
    ini.lines_ = platform::splitLines(text);
    return ini;
}

IniFile IniFile::load(const fs::path& path)
{
    std::error_code ec;
    fs::path p = platform::resolveCase(path);
    if (!fs::is_regular_file(p, ec)) return IniFile{};
    return parse(platform::readFileText(p));
}

// The first matching key wins. A section whose heading appears twice is searched in both places,
// because each heading sets the flag anew; lines above the first heading belong to no section.
std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const
{
    bool inSection = false;
    for (const std::string& line : lines_) {
        if (auto s = sectionOf(line)) {
            inSection = EqualsIgnoringCase(*s, section);
            continue;
        }
        if (!inSection) continue;
        auto k = keyOf(line);
        if (!k || !EqualsIgnoringCase(*k, key)) continue;
        // Trimming removes blanks only, so the first "=" of the raw line is the same one at which
        // keyOf cut the key.
        std::string v = trim(std::string_view(line).substr(line.find('=') + 1));
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return v;
    }
    // Nothing is returned only for a missing key. A line "k=" gives an empty text, so readString
    // then returns that and not its fallback.
    return std::nullopt;
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    auto v = value(section, key);
    return v ? *v : std::string(fallback);
}

int IniFile::readInteger(std::string_view section, std::string_view key, int fallback) const
{
    auto v = value(section, key);
    if (!v) return fallback;
    try {
        return ToNumber(*v);
    } catch (const NumberError&) {
        return fallback;
    }
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool fallback) const
{
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

// Replaces the line that value() would find first, so a later read sees the new value; otherwise
// the entry goes into an existing section or under a new heading at the end.
void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    std::string entry = std::string(key) + "=" + storedForm(value);
    bool inSection = false;
    std::optional<std::size_t> sectionEnd;   // index after the section's last key line
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (auto s = sectionOf(lines_[i])) {
            inSection = EqualsIgnoringCase(*s, section);
            if (inSection) sectionEnd = i + 1;
            continue;
        }
        if (!inSection) continue;
        // Comments move the insertion point as keys do, but blank lines don't. With "[a]", "x=1",
        // "", "[b]", a new key of "a" goes in at index 2, above the blank line that sets "[b]"
        // apart.
        if (!trim(lines_[i]).empty()) sectionEnd = i + 1;
        auto k = keyOf(lines_[i]);
        if (k && EqualsIgnoringCase(*k, key)) {
            lines_[i] = entry;
            return;
        }
    }
    if (sectionEnd) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*sectionEnd), entry);
        return;
    }
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(entry);
}

bool IniFile::readsBack(std::string_view value)
{
    // Written and read by this class itself, so the answer follows the writer and the reader.
    IniFile ini;
    ini.writeString("s", "k", value);
    const IniFile back = parse(ini.text());
    // A line break in the value makes parse count more lines than were written, which shows up
    // even before the values are compared.
    return back.lines_.size() == ini.lines_.size() && back.value("s", "k") == std::string(value);
}

void IniFile::writeInteger(std::string_view section, std::string_view key, int value)
{
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value)
{
    writeString(section, key, value ? "1" : "0");
}

std::string IniFile::text() const
{
    std::string out;
    for (const auto& l : lines_) out += l + "\r\n";
    return out;
}

void IniFile::save(const fs::path& path) const
{
    platform::writeLines(path, lines_);
}

std::vector<std::string> SplitCommaText(std::string_view text)
{
    std::vector<std::string> fields;
    auto isBlank = [](char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; };
    // The text ends at a NUL, as a character string does.
    std::size_t p = 0, n = std::min(text.size(), text.find('\0'));
    while (p < n && isBlank(text[p])) ++p;
    while (p < n) {
        std::string field;
        // Inside quotes a doubled quote stands for one and any other quote ends the field; without
        // an end quote the field runs to the end of the text.
        if (text[p] == '"') {
            ++p;
            while (p < n) {
                if (text[p] == '"') {
                    if (p + 1 < n && text[p + 1] == '"') {
                        field += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                field += text[p++];
            }
        } else {
            // A quote further inside a bare field is an ordinary character. When a comma stands
            // here the field is empty, so "a,,b" gives "a", "" and "b"; the comma is then consumed
            // below, which keeps the loop moving.
            std::size_t start = p;
            while (p < n && static_cast<unsigned char>(text[p]) > ' ' && text[p] != ',') ++p;
            field.assign(text.substr(start, p - start));
        }
        fields.push_back(std::move(field));
        while (p < n && isBlank(text[p])) ++p;
        if (p < n && text[p] == ',') {
            // Only a comma that is the last character adds the empty field: "a," gives two fields,
            // while "a, " gives one.
            if (p + 1 == n) fields.emplace_back();
            do {
                ++p;
            } while (p < n && isBlank(text[p]));
        }
    }
    return fields;
}

} // namespace runeslate
